/*
 * Finds which installed applications can open a MIME type, following the desktop-entry and
 * mimeapps.list layouts of the XDG folders, and launches one with a file. readKeyFile parses both
 * kinds of file into groups of keys. installedApps indexes entries across data folders by id.
 * applicationsFor merges default, added and removed associations from every mimeapps.list with
 * each entry's own MimeType list. commandLine expands an Exec line into arguments for start, and a
 * process-wide slot guarded by a mutex holds the DesktopApps in use.
 */
#include "platform/desktop_apps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace platform {
namespace {

// A .desktop or mimeapps.list file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxKeyFileBytes = 1024 * 1024;

using Group = std::map<std::string, std::string>;
using KeyFile = std::map<std::string, Group>;

// A missing or oversized file yields an empty map. Lines before any group header, lines without
// '=' and lines starting with '=' are skipped, and a header seen twice reopens the same group.
// Lines are read in chunks of about 64 KiB, so the tail of a longer line is parsed as a line of
// its own.
KeyFile readKeyFile(const QString& path) {
    KeyFile groups;
    QFile file(path);
    if (file.size() > kMaxKeyFileBytes || !file.open(QIODevice::ReadOnly)) return groups;
    Group* group = nullptr;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(64 * 1024).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = &groups[line.mid(1, line.size() - 2).toStdString()];
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!group || eq <= 0) continue;
        const std::string key = line.left(eq).trimmed().toStdString();
        // The first of a repeated key counts, as readers of these files do.
        group->emplace(key, line.mid(eq + 1).trimmed().toStdString());
    }
    return groups;
}

std::string valueOf(const Group& group, const std::string& key) {
    const auto it = group.find(key);
    return it == group.end() ? std::string() : it->second;
}

// A string value's escapes: \s \n \t \r and \\.
std::string unescapeString(const std::string& value) {
    // A backslash at the very end is kept as is. An unknown escape just drops the backslash, so
    // "\x" gives "x".
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::vector<std::string> splitList(const std::string& value) {
    // Empty items are dropped, so "a;;b;" gives {a, b} and an empty value gives none.
    std::vector<std::string> items;
    std::string item;
    for (char c : value) {
        if (c == ';') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) items.push_back(item);
    return items;
}

struct Installed {
    QString path;
    DesktopApp app;
    std::vector<std::string> mimeTypes;
};

// Every usable application entry by desktop file id; a higher-priority folder hides a lower one's
// entry of the same id.
std::map<std::string, Installed> installedApps(const XdgDirs& dirs) {
    // Data folders are walked highest priority first, so the first entry seen for an id wins. The
    // id is the path relative to applications with '/' turned into '-', so kde/foo.desktop becomes
    // "kde-foo.desktop". A file without a Desktop Entry group is still stored, with an empty app.
    std::map<std::string, Installed> apps;
    for (const std::string& data : dirs.data) {
        const QString root = QString::fromStdString(data) + "/applications";
        QDirIterator it(root, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            std::string id = QDir(root).relativeFilePath(path).replace('/', '-').toStdString();
            if (apps.count(id)) continue;
            const KeyFile keys = readKeyFile(path);
            const auto entry = keys.find("Desktop Entry");
            Installed installed;
            installed.path = path;
            if (entry != keys.end()) {
                const Group& g = entry->second;
                installed.app = {id, unescapeString(valueOf(g, "Name")), unescapeString(valueOf(g, "Exec"))};
                installed.mimeTypes = splitList(valueOf(g, "MimeType"));
                // An entry counts only with Type=Application, Hidden not "true" and a non-empty
                // Exec. Otherwise its exec is cleared, and take() in applicationsFor treats an
                // empty exec as not installed.
                const bool usable = valueOf(g, "Type") == "Application" && valueOf(g, "Hidden") != "true" &&
                                    !installed.app.exec.empty();
                if (!usable) installed.app.exec.clear();
            }
            apps.emplace(std::move(id), std::move(installed)); // an unusable entry still hides others
        }
    }
    return apps;
}

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$&^_.+-").find(c) != std::string_view::npos;
}

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<DesktopApps>& registrySlot() {
    static std::shared_ptr<DesktopApps> apps;
    return apps;
}

} // namespace

// A name passes only with a non-empty part on each side of the first slash, every other character
// accepted by isTokenChar, and at most 127 characters. So "text/plain" passes, while "text/"
// fails, and so does "a/b/c", because '/' is not a token character.
bool isMimeTypeName(std::string_view type) {
    if (type.empty() || type.size() > 127) return false;
    const std::size_t slash = type.find('/');
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == type.size()) return false;
    for (std::size_t i = 0; i < type.size(); ++i)
        if (i != slash && !isTokenChar(type[i])) return false;
    return true;
}

// Splits on unquoted spaces and tabs. Double quotes group characters, and a backslash takes the
// next character literally both inside and outside quotes. %f/%F insert the path, %u/%U its file
// URL and %% a percent sign; other codes add nothing, and a trailing '%' stays. For example, "app
// --open=%f" with /tmp/a.txt gives {app, --open=/tmp/a.txt}, and "app" alone gives {app,
// /tmp/a.txt}.
std::vector<std::string> commandLine(std::string_view exec, const std::string& file) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false, quoted = false, usedFile = false;
    const std::string url = QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString();
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inArg) args.push_back(std::move(current));
            current.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == '%' && i + 1 < exec.size()) {
            const char code = exec[++i];
            if (code == '%') {
                current += '%';
            } else if (code == 'f' || code == 'F') {
                current += file;
                usedFile = true;
            } else if (code == 'u' || code == 'U') {
                current += url;
                usedFile = true;
            }
            // %i, %c, %k and the deprecated codes stand for nothing here.
        } else {
            current += c;
        }
    }
    // An unterminated quote rejects the whole line, and start then reports failure.
    if (quoted) return {};
    if (inArg) args.push_back(std::move(current));
    // Arguments left empty, such as "" or a lone %i, are removed before the file is appended.
    args.erase(std::remove(args.begin(), args.end(), std::string()), args.end());
    if (args.empty()) return {};
    if (!usedFile) args.push_back(file);
    return args;
}

// The first argument is the program and the rest are passed as they are, with no shell. This
// returns false when Exec yields nothing or the process cannot be started.
bool DesktopApps::start(const DesktopApp& app, const std::string& file) const {
    const std::vector<std::string> args = commandLine(app.exec, file);
    if (args.empty()) return false;
    QStringList rest;
    for (std::size_t i = 1; i < args.size(); ++i)
        rest << QString::fromStdString(args[i]);
    return QProcess::startDetached(QString::fromStdString(args.front()), rest);
}

// Folders are listed highest priority first: the user's home folder for each kind, then the system
// list split on ':'. An unset or empty system variable falls back to /etc/xdg or
// /usr/local/share:/usr/share, and relative entries in those lists are dropped.
XdgDirs XdgDirs::fromEnvironment() {
    XdgDirs dirs;
    const auto split = [](const QByteArray& value, const char* fallback) {
        std::vector<std::string> out;
        const QString text = value.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(value);
        for (const QString& part : text.split(':', Qt::SkipEmptyParts))
            if (QDir::isAbsolutePath(part)) out.push_back(part.toStdString());
        return out;
    };
    const QString home = QDir::homePath();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    dirs.config.push_back(configHome.isEmpty() ? (home + "/.config").toStdString()
                                               : configHome.toStdString());
    for (std::string& d : split(qgetenv("XDG_CONFIG_DIRS"), "/etc/xdg"))
        dirs.config.push_back(std::move(d));
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    dirs.data.push_back(dataHome.isEmpty() ? (home + "/.local/share").toStdString() : dataHome.toStdString());
    for (std::string& d : split(qgetenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
        dirs.data.push_back(std::move(d));
    return dirs;
}

XdgDesktopApps::XdgDesktopApps(XdgDirs dirs) : m_dirs(std::move(dirs)) {}

std::vector<DesktopApp> XdgDesktopApps::applicationsFor(std::string_view mimeType) const {
    if (!isMimeTypeName(mimeType)) return {};
    const std::string type(mimeType);
    // The index and every mimeapps.list are reread on each call, so results follow changes on
    // disk.
    const std::map<std::string, Installed> installed = installedApps(m_dirs);
    std::vector<QString> lists;
    // User and system config folders come first, then each data folder's applications folder, all
    // in priority order.
    for (const std::string& c : m_dirs.config)
        lists.push_back(QString::fromStdString(c) + "/mimeapps.list");
    for (const std::string& d : m_dirs.data)
        lists.push_back(QString::fromStdString(d) + "/applications/mimeapps.list");

    std::vector<KeyFile> files;
    std::set<std::string> removed;
    // Removed Associations from every list are gathered into one set that bars those ids
    // everywhere below.
    for (const QString& path : lists) {
        files.push_back(readKeyFile(path));
        const auto group = files.back().find("Removed Associations");
        if (group != files.back().end())
            for (const std::string& id : splitList(valueOf(group->second, type)))
                removed.insert(id);
    }
    std::vector<DesktopApp> result;
    std::set<std::string> taken;
    // An id is accepted once, and only if it is installed, usable and not removed.
    const auto take = [&](const std::string& id) {
        const auto it = installed.find(id);
        if (it == installed.end() || it->second.app.exec.empty() || removed.count(id) || taken.count(id))
            return false;
        taken.insert(id);
        result.push_back(it->second.app);
        return true;
    };
    // Only one default is taken: the first file whose Default Applications list holds an
    // acceptable id, and within it the first such id. For example, "gone.desktop;b.desktop" with
    // gone not installed puts b first.
    bool haveDefault = false;
    for (const KeyFile& file : files) {
        const auto group = file.find("Default Applications");
        if (group == file.end()) continue;
        for (const std::string& id : splitList(valueOf(group->second, type)))
            if (take(id)) {
                haveDefault = true;
                break;
            }
        if (haveDefault) break;
    }
    // Added associations from every file follow, in priority order.
    for (const KeyFile& file : files) {
        const auto group = file.find("Added Associations");
        if (group == file.end()) continue;
        for (const std::string& id : splitList(valueOf(group->second, type)))
            take(id);
    }
    // Last come the remaining applications whose own MimeType lists the type, in id order.
    for (const auto& [id, app] : installed)
        if (std::find(app.mimeTypes.begin(), app.mimeTypes.end(), type) != app.mimeTypes.end()) take(id);
    return result;
}

// The first call creates a default-constructed XdgDesktopApps under the lock.
DesktopApps& desktopApps() {
    std::lock_guard<std::mutex> lock(registryMutex());
    std::shared_ptr<DesktopApps>& slot = registrySlot();
    if (!slot) slot = std::make_shared<XdgDesktopApps>();
    return *slot;
}

// Passing null makes the next desktopApps() call create a fresh default.
void setDesktopApps(std::shared_ptr<DesktopApps> apps) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registrySlot() = std::move(apps);
}

} // namespace platform
