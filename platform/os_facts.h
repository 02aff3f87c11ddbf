// The few facts and services of the operating system that the program asks for: its own path and
// command line, the OS version, its top-level windows, opening a document or web address through
// the desktop, the debugger-output channel and the system's text for an error number.
#pragma once

#include <QLoggingCategory>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcScrivletDebug)

// Full path of the program file.
std::string programPath();
// The command line after the program's name: the arguments joined by blanks, an argument holding
// a blank or a quote written in double quotes.
std::string commandLineTail();

inline constexpr int kPlatformFamilyNt = 2;

struct OsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    int platformId = kPlatformFamilyNt;
    std::string servicePack; // none on this platform
};

// The running kernel's version: major.minor from its release, the patch level as build number.
OsVersion osVersion();
// The same from a release text such as "6.1.0-18-amd64"; missing parts read as 0.
OsVersion osVersionFromRelease(std::string_view release);

// A top-level window as the window search sees it. The handle stays valid for the widget's life
// and is never dereferenced without checking that the widget still exists.
using WindowHandle = std::intptr_t;

struct TopWindowInfo {
    WindowHandle handle = 0;
    QString title;
    QRect geometry;
    bool visible = false;
    int flags = 0;  // the window's kind and decoration flags
    int states = 0; // minimised, maximised, full screen, active
};

// The program's top-level windows: those that have been shown first, in the order they were
// first shown, then the others.
std::vector<TopWindowInfo> topLevelWindows();
// The window of a handle, or nullptr when it is no longer a top-level window.
QWidget* widgetFromHandle(WindowHandle handle);
WindowHandle handleOf(const QWidget* widget);

// Opens a web address or document with the desktop's handler for it. Never blocks; false when
// the target is empty or the desktop refuses it.
bool shellOpen(const QString& target);
// Tests replace the desktop with a handler; an empty function restores it.
void setShellOpenHandler(std::function<bool(const QString&)> handler);

// A request to the desktop shell: an operation ("open", "explore" or empty for the default) on a
// file or address.
struct ShellRequest {
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand = 1;
};

inline constexpr int kShellOk = 42;            // results above 32 mean success
inline constexpr int kShellFileNotFound = 2;   // a local file that does not exist
inline constexpr int kShellNoAssociation = 31; // no handler for the operation or the target

// Carries out the request; a relative file is taken relative to `directory`. Parameters are not
// passed on: documents and addresses take none.
int shellExecute(const ShellRequest& request);
void setShellExecuteHandler(std::function<int(const ShellRequest&)> handler);

// Debugger output: goes to the logging category "scrivlet.debug", silent unless enabled with
// QT_LOGGING_RULES="scrivlet.debug.debug=true". No line end is added to the text.
void debugOutput(const std::string& text);
// Tests can capture the channel; an empty function restores the default.
void setDebugOutputHandler(std::function<void(const std::string&)> handler);

// The system's text for an error number.
std::string lastErrorText(int errnoValue);

// The runtime's current window as the diagnostics read it: its position and size in the window's
// present unit, and the pixel mode that switches that unit between dialog units and pixels.
class WindowPositionAccess {
public:
    virtual ~WindowPositionAccess() = default;
    virtual int x() const = 0;
    virtual int y() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool pixelMode() const = 0;
    virtual void setPixelMode(bool on) = 0;
};

// The current window, or nullptr when there is none. By default the active top-level window,
// measured in dialog units of its font; the window layer can provide its own.
WindowPositionAccess* currentWindowPosition();
void setCurrentWindowProvider(std::function<WindowPositionAccess*()> provider);

} // namespace platform
