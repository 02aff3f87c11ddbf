// The desktop's applications for a MIME type: the default one first, then every other one the
// desktop registers, read from the XDG mimeapps.list files and .desktop entries. Only a program a
// .desktop entry names is ever started, with an argument list (no shell), so nothing a document
// holds can choose what runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DesktopApp {
    std::string id;   // the desktop file id, e.g. "org.example.Viewer.desktop"
    std::string name; // Name=
    std::string exec; // Exec=, with its field codes
    bool operator==(const DesktopApp&) const = default;
};

// A well-formed MIME type ("type/subtype" of token characters, at most 127 bytes). A type that is
// not one is never looked up.
bool isMimeTypeName(std::string_view type);

// The program and arguments an Exec line gives for one local file; empty when the line is
// malformed or names no program. %f and %F become the file, %u and %U its file URL, %% a percent;
// the other field codes are dropped. When the line has no file code the file goes last.
std::vector<std::string> commandLine(std::string_view exec, const std::string& file);

class DesktopApps {
public:
    virtual ~DesktopApps() = default;
    // The default application first; empty when none is registered.
    virtual std::vector<DesktopApp> applicationsFor(std::string_view mimeType) const = 0;
    // Starts the program without a shell and leaves it running; false when it could not start.
    virtual bool start(const DesktopApp& app, const std::string& file) const;
};

// Where the XDG files are looked for; fromEnvironment() follows the base-directory rules.
struct XdgDirs {
    std::vector<std::string> config; // most important first: mimeapps.list in each
    std::vector<std::string> data;   // applications/ below each: mimeapps.list and .desktop files
    static XdgDirs fromEnvironment();
};

class XdgDesktopApps final : public DesktopApps {
public:
    explicit XdgDesktopApps(XdgDirs dirs = XdgDirs::fromEnvironment());
    std::vector<DesktopApp> applicationsFor(std::string_view mimeType) const override;

private:
    XdgDirs m_dirs;
};

// The registry the program asks; tests put in their own (null restores the desktop's).
DesktopApps& desktopApps();
void setDesktopApps(std::shared_ptr<DesktopApps> apps);

} // namespace platform
