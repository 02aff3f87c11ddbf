/*
 * Answers the program's questions about its own process and desktop: its path and quoted argument
 * tail, the kernel version from uname, an ordered list of top-level widgets, opening files or
 * addresses through QDesktopServices, debug text sent to a logging category, and the text for an
 * error number. Four hooks (open, execute, debug output, window provider) live in function-local
 * statics guarded by one mutex. Each service copies its hook under the lock, calls the copy
 * outside it, and falls back to the default behaviour when the hook is empty. An event filter
 * installed at application start numbers each window's first show; topLevelWindows sorts by that
 * number, and ActiveWidgetPosition uses the order to pick a fallback window.
 */
#include "platform/os_facts.h"

#include "platform/dialog_units.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <sys/utsname.h>

namespace platform {

Q_LOGGING_CATEGORY(lcScrivletDebug, "scrivlet.debug", QtInfoMsg)

namespace {

// One lock for all four hooks; setters replace a hook under it and callers copy it under it, so a
// hook can be replaced while another thread still runs its old copy.
std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<bool(const QString&)>& openHandler() {
    static std::function<bool(const QString&)> handler;
    return handler;
}

std::function<int(const ShellRequest&)>& executeHandler() {
    static std::function<int(const ShellRequest&)> handler;
    return handler;
}

std::function<void(const std::string&)>& debugHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

std::function<WindowPositionAccess*()>& windowProvider() {
    static std::function<WindowPositionAccess*()> provider;
    return provider;
}

// True only when the application object is a QApplication; with a QCoreApplication or none at all,
// the widget functions below return empty results.
bool haveWidgetApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

std::string quoteArgument(const std::string& arg) {
    // A non-empty argument without blank, tab or quote is kept as it is; otherwise it is wrapped
    // in quotes with a backslash before each inner quote, so an empty argument becomes a pair of
    // quotes and still counts as one.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::vector<std::string> processArguments() {
    std::vector<std::string> args;
    // With a Qt application its argument list is used; before one exists, the kernel's
    // NUL-separated command line is split instead.
    if (QCoreApplication::instance()) {
        for (const QString& arg : QCoreApplication::arguments())
            args.push_back(arg.toStdString());
        return args;
    }
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pos = 0;
    // Each NUL ends one argument, and the final NUL leaves pos at the end so no empty argument is
    // added: "app\0-v\0" gives app and -v. An unreadable file gives no arguments.
    while (pos < all.size()) {
        std::size_t end = all.find('\0', pos);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(pos, end - pos));
        pos = end + 1;
    }
    return args;
}

// Both forms of strerror_r: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] std::string fromStrerror(int rc, const char* buffer) {
    return rc == 0 ? std::string(buffer) : std::string();
}
[[maybe_unused]] std::string fromStrerror(const char* text, const char*) {
    return text ? std::string(text) : std::string();
}

// The active window (or the first visible one) in dialog units of its font, with a pixel mode
// of its own, since a plain widget has none.
class ActiveWidgetPosition : public WindowPositionAccess {
public:
    // Rebinds on every call to the active window, else to the first visible window in shown order;
    // moving to another widget resets pixel mode to dialog units, while staying on the same widget
    // keeps the mode a caller set.
    bool bind() {
        QWidget* w = haveWidgetApplication() ? QApplication::activeWindow() : nullptr;
        if (!w) {
            for (const TopWindowInfo& info : topLevelWindows())
                if (info.visible) {
                    w = widgetFromHandle(info.handle);
                    break;
                }
        }
        if (w != m_widget) {
            m_widget = w;
            m_pixels = false;
        }
        return m_widget != nullptr;
    }
    // Geometry is read in pixels and converted per axis with the dialog base units of the widget's
    // font, unless pixel mode is on.
    int x() const override { return m_pixels ? rect().x() : pixelsToDluX(rect().x(), units()); }
    int y() const override { return m_pixels ? rect().y() : pixelsToDluY(rect().y(), units()); }
    int width() const override { return m_pixels ? rect().width() : pixelsToDluX(rect().width(), units()); }
    int height() const override {
        return m_pixels ? rect().height() : pixelsToDluY(rect().height(), units());
    }
    bool pixelMode() const override { return m_pixels; }
    void setPixelMode(bool on) override { m_pixels = on; }

private:
    // The QPointer becomes null when the widget is destroyed, so the geometry then reads as an
    // empty rect instead of touching a deleted widget.
    QRect rect() const { return m_widget ? m_widget->geometry() : QRect(); }
    DialogBaseUnits units() const { return m_widget ? dialogBaseUnits(m_widget->font()) : DialogBaseUnits(); }

    QPointer<QWidget> m_widget;
    bool m_pixels = false;
};

// Numbers each top-level window the first time it is shown, so that the window search has a
// stable order (the widget list itself is unordered).
constexpr const char* kShownOrderProperty = "_scrivlet_shown_order";

class ShownOrderRecorder : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            // Only a window's first show is numbered; later shows keep the number, so hiding and
            // showing a window again does not move it in the order.
            if (widget->isWindow() && !widget->property(kShownOrderProperty).isValid())
                widget->setProperty(kShownOrderProperty, QVariant::fromValue<qulonglong>(++m_next));
        }
        // Returning false lets the show event still reach its target.
        return false;
    }

private:
    qulonglong m_next = 0;
};

void installShownOrderRecorder() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new ShownOrderRecorder(app));
}

} // namespace

// Runs installShownOrderRecorder when the QCoreApplication is constructed, so windows shown from
// then on get numbers.
Q_COREAPP_STARTUP_FUNCTION(installShownOrderRecorder)

std::string programPath() {
    // Qt's path when an application exists and reports one; otherwise the target of
    // /proc/self/exe, or empty when that link cannot be read.
    if (QCoreApplication::instance()) {
        QString path = QCoreApplication::applicationFilePath();
        if (!path.isEmpty()) return path.toStdString();
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string commandLineTail() {
    std::vector<std::string> args = processArguments();
    std::string tail;
    // Starts at 1 to skip the program name. Example: app, "a b", c gives the two-argument text "a
    // b" c, with the first argument quoted.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (i > 1) tail += ' ';
        tail += quoteArgument(args[i]);
    }
    return tail;
}

OsVersion osVersionFromRelease(std::string_view release) {
    OsVersion version;
    int* parts[3] = {&version.major, &version.minor, &version.build};
    std::size_t pos = 0;
    // Reads up to three dot-separated digit runs, stopping at a part without digits or one not
    // followed by a dot: "6.1.0-18-amd64" gives 6, 1, 0 (the '-' ends it), and "5.15" gives 5, 15,
    // 0.
    for (int i = 0; i < 3; ++i) {
        long long value = 0;
        std::size_t start = pos;
        while (pos < release.size() && release[pos] >= '0' && release[pos] <= '9') {
            // Digits stop adding once value reaches INT_MAX/10, so the largest possible value is
            // 2147483639 and fits an int; the remaining digits are still skipped.
            if (value < INT_MAX / 10) value = value * 10 + (release[pos] - '0');
            ++pos;
        }
        if (pos == start) break;
        *parts[i] = int(value);
        if (pos >= release.size() || release[pos] != '.') break;
        ++pos;
    }
    return version;
}

OsVersion osVersion() {
    utsname info{};
    // A failing uname gives the all-zero version.
    if (::uname(&info) != 0) return OsVersion();
    return osVersionFromRelease(info.release);
}

std::vector<TopWindowInfo> topLevelWindows() {
    std::vector<TopWindowInfo> windows;
    if (!haveWidgetApplication()) return windows;
    std::vector<std::pair<qulonglong, QWidget*>> ordered;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isWindow() || w->windowType() == Qt::Desktop) continue;
        QVariant shown = w->property(kShownOrderProperty);
        // Windows never shown get the largest rank and so sort after every shown one.
        ordered.emplace_back(shown.isValid() ? shown.toULongLong() : std::numeric_limits<qulonglong>::max(),
                             w);
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        // Shown windows each have a distinct number, so only unshown windows tie; their order
        // comes from their addresses, which is consistent within one call but carries no meaning.
        return a.first != b.first ? a.first < b.first : std::less<QWidget*>()(a.second, b.second);
    });
    for (const auto& [rank, w] : ordered) {
        TopWindowInfo info;
        info.handle = handleOf(w);
        info.title = w->windowTitle();
        info.geometry = w->geometry();
        info.visible = w->isVisible();
        info.flags = int(w->windowFlags());
        info.states = int(w->windowState());
        windows.push_back(info);
    }
    return windows;
}

WindowHandle handleOf(const QWidget* widget) {
    // The handle is the widget's address as an integer; it turns back into a widget only through
    // widgetFromHandle, which looks it up among the live top-level widgets.
    return reinterpret_cast<WindowHandle>(widget);
}

QWidget* widgetFromHandle(WindowHandle handle) {
    // Compares with the current top-level widgets instead of casting, so the handle of a destroyed
    // window gives nullptr.
    if (!handle || !haveWidgetApplication()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (handleOf(w) == handle) return w;
    return nullptr;
}

bool shellOpen(const QString& target) {
    std::function<bool(const QString&)> handler;
    {
        std::lock_guard lock(hookMutex());
        handler = openHandler();
    }
    // Blank targets fail even when a hook is set; the hook receives the target untrimmed.
    if (target.trimmed().isEmpty()) return false;
    if (handler) return handler(target);
    QUrl url(target, QUrl::TolerantMode);
    // Text without a scheme, such as a plain path, becomes a file URL.
    if (url.isRelative()) url = QUrl::fromLocalFile(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void setShellOpenHandler(std::function<bool(const QString&)> handler) {
    std::lock_guard lock(hookMutex());
    openHandler() = std::move(handler);
}

int shellExecute(const ShellRequest& request) {
    std::function<int(const ShellRequest&)> handler;
    {
        std::lock_guard lock(hookMutex());
        handler = executeHandler();
    }
    if (handler) return handler(request);
    QString operation = QString::fromStdString(request.operation).trimmed().toLower();
    // The operation is trimmed and lowercased, so " Open " counts as open; empty means the
    // default, and any other verb reports no association.
    if (!operation.isEmpty() && operation != QLatin1String("open") && operation != QLatin1String("explore"))
        return kShellNoAssociation;
    QString file = QString::fromStdString(request.file);
    if (file.trimmed().isEmpty()) return kShellFileNotFound;
    // A scheme of two letters or more makes an address; "C:" and plain paths are files.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // Addresses are not checked for existence; a failed open is reported as no association.
    if (scheme.match(file).hasMatch()) return shellOpen(file) ? kShellOk : kShellNoAssociation;
    QFileInfo info(file);
    // Only a relative name is resolved against the request's directory; with no directory it stays
    // relative to the process's working directory.
    if (info.isRelative() && !request.directory.empty())
        info = QFileInfo(QDir(QString::fromStdString(request.directory)), file);
    if (!info.exists()) return kShellFileNotFound;
    // Passed as an absolute file URL, so shellOpen does not read a file name containing a colon as
    // an address.
    return shellOpen(QUrl::fromLocalFile(info.absoluteFilePath()).toString()) ? kShellOk
                                                                              : kShellNoAssociation;
}

void setShellExecuteHandler(std::function<int(const ShellRequest&)> handler) {
    std::lock_guard lock(hookMutex());
    executeHandler() = std::move(handler);
}

void debugOutput(const std::string& text) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(hookMutex());
        handler = debugHandler();
    }
    // The hook gets the text in addition to the logging category, not instead of it.
    if (handler) handler(text);
    qCDebug(lcScrivletDebug).noquote() << QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void setDebugOutputHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(hookMutex());
    debugHandler() = std::move(handler);
}

std::string lastErrorText(int errnoValue) {
    char buffer[256] = {};
    // Overload resolution on strerror_r's return type picks the matching fromStrerror; an empty
    // result becomes "Unknown error" followed by the number.
    std::string text = fromStrerror(strerror_r(errnoValue, buffer, sizeof buffer), buffer);
    return text.empty() ? "Unknown error " + std::to_string(errnoValue) : text;
}

WindowPositionAccess* currentWindowPosition() {
    std::function<WindowPositionAccess*()> provider;
    {
        std::lock_guard lock(hookMutex());
        provider = windowProvider();
    }
    // A provider's result is returned as it is, null included.
    if (provider) return provider();
    // Without a provider, one static object is rebound on each call and returned, so all callers
    // share it and its pixel mode.
    static ActiveWidgetPosition active;
    return active.bind() ? &active : nullptr;
}

void setCurrentWindowProvider(std::function<WindowPositionAccess*()> provider) {
    std::lock_guard lock(hookMutex());
    windowProvider() = std::move(provider);
}

} // namespace platform
