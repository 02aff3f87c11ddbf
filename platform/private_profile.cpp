#include "platform/private_profile.h"
#include "base/ascii.h"
#include "base/utf8.h"

#include "platform/fixed_text.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <list>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// One line of the file: its text and the line end that followed it ("" for a last line without).
struct Line {
    std::string text;
    std::string eol;
};

enum class LineKind { Other, Section, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // entry value, trimmed
};

ParsedLine parseLine(std::string_view text, bool first) {
    // A byte-order mark belongs to the bytes of the file, not to the first line's meaning.
    if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string_view t = trim(text);
    ParsedLine parsed;
    if (t.empty() || t.front() == ';') return parsed;
    if (t.front() == '[') {
        std::string_view name = t.substr(1);
        name = name.substr(0, std::min(name.find(']'), name.size()));
        parsed.kind = LineKind::Section;
        parsed.name = trim(name);
        return parsed;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return parsed;
    parsed.kind = LineKind::Entry;
    parsed.name = trim(t.substr(0, eq));
    parsed.value = trim(t.substr(eq + 1));
    return parsed;
}

struct ProfileText {
    std::vector<Line> lines;
    std::string eol = "\r\n"; // the file's own line-end style; a new file gets CRLF
};

ProfileText splitLines(const std::string& bytes) {
    ProfileText profile;
    bool styleSeen = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t nl = bytes.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            std::size_t end = nl;
            if (end > pos && bytes[end - 1] == '\r') {
                --end;
                line.eol = "\r\n";
            } else {
                line.eol = "\n";
            }
            line.text = bytes.substr(pos, end - pos);
            pos = nl + 1;
            if (!styleSeen) {
                profile.eol = line.eol;
                styleSeen = true;
            }
        }
        profile.lines.push_back(std::move(line));
    }
    return profile;
}

enum class ReadResult { Ok, Missing, Failed };

// What a read learnt of the file besides its bytes.
struct FileFacts {
    bool exists = false;
    bool writable = false; // the user may write it: a read-only file is left as it is
};

// Opened without blocking and checked on the open descriptor, so that a FIFO or a device put in
// the file's place can neither hang the program nor feed it without end: those read as failed.
ReadResult readBytes(const std::string& file, std::string& bytes, FileFacts* facts = nullptr) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    if (facts) {
        facts->exists = true;
        // The superuser passes every access check, so a file with no write bit at all counts as
        // read-only too.
        facts->writable = (st.st_mode & 0222) != 0 && ::access(file.c_str(), W_OK) == 0;
    }
    bytes.clear();
    if (st.st_size > 0) bytes.reserve(std::size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Reading needs no copy of the lines: `take(name, value)` sees each entry of the first section named
// `section`, in file order, until it answers false. Lines split as splitLines splits them.
template <class Take> void visitSection(const std::string& file, std::string_view section, Take take) {
    std::string bytes;
    if (readBytes(file, bytes) != ReadResult::Ok) return;
    const std::string_view all(bytes);
    bool inSection = false;
    bool first = true;
    for (std::size_t pos = 0; pos < all.size();) {
        std::size_t nl = all.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? all.size() : nl;
        if (nl != std::string_view::npos && end > pos && all[end - 1] == '\r') --end;
        ParsedLine p = parseLine(all.substr(pos, end - pos), first);
        first = false;
        pos = nl == std::string_view::npos ? all.size() : nl + 1;
        if (p.kind == LineKind::Section) {
            if (inSection) return; // the section ended
            inSection = base::equalNoCase(p.name, section);
        } else if (inSection && p.kind == LineKind::Entry && !take(p.name, p.value)) {
            return;
        }
    }
}

// Index of the first header line of `section`, or lines.size().
std::size_t findSection(const ProfileText& profile, std::string_view section) {
    for (std::size_t i = 0; i < profile.lines.size(); ++i) {
        ParsedLine p = parseLine(profile.lines[i].text, i == 0);
        if (p.kind == LineKind::Section && base::equalNoCase(p.name, section)) return i;
    }
    return profile.lines.size();
}

// One past the last line of the section whose header is at `header`.
std::size_t sectionEnd(const ProfileText& profile, std::size_t header) {
    std::size_t i = header + 1;
    while (i < profile.lines.size() && parseLine(profile.lines[i].text, false).kind != LineKind::Section)
        ++i;
    return i;
}

std::string valueAsRead(std::string_view raw) {
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    return std::string(base::utf8Cut(raw, kProfileValueMax));
}

std::string joinLines(const ProfileText& profile) {
    std::string out;
    for (const Line& line : profile.lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// Writes the whole file beside itself and renames it into place, so that a reader (or a crash)
// never sees half a file. The existing file's permissions carry over.
bool replaceFile(const std::string& file, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(file);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (ec) return false;
        target = resolved;
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    struct stat existing {};
    bool hadFile = ::stat(target.c_str(), &existing) == 0;

    static thread_local std::mt19937 random{std::random_device{}()};
    std::string tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 50 && fd < 0; ++attempt) {
        tempName =
            (dir / ("." + target.filename().string() + "." + std::to_string(random() % 1000000) + ".tmp"))
                .string();
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    if (ok && hadFile) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tempName.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(tempName.c_str());
    return ok;
}

std::mutex& writeMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::optional<long long> parseLeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < LLONG_MAX / 100) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::optional<std::string> readPrivateProfileValue(std::string_view section, std::string_view key,
                                                   const std::string& file) {
    section = trim(section);
    key = trim(key);
    if (section.empty() || key.empty() || file.empty()) return std::nullopt;
    std::optional<std::string> found;
    visitSection(file, section, [&](std::string_view name, std::string_view value) {
        if (!base::equalNoCase(name, key)) return true;
        found = valueAsRead(value);
        return false;
    });
    return found;
}

std::vector<std::pair<std::string, std::string>> readPrivateProfileSection(std::string_view section,
                                                                           const std::string& file) {
    std::vector<std::pair<std::string, std::string>> entries;
    section = trim(section);
    if (section.empty() || file.empty()) return entries;
    visitSection(file, section, [&](std::string_view name, std::string_view value) {
        if (!name.empty()) entries.emplace_back(std::string(name), valueAsRead(value));
        return true;
    });
    return entries;
}

std::string getPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::string& file) {
    if (auto value = readPrivateProfileValue(section, key, file)) return *value;
    return std::string(base::utf8Cut(trimTrailingBlanks(def), kProfileValueMax));
}

int getPrivateProfileInt(std::string_view section, std::string_view key, int def, const std::string& file) {
    auto value = readPrivateProfileValue(section, key, file);
    if (!value) return def;
    long long n = parseLeadingNumber(*value).value_or(0);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return int(n);
}

namespace {

bool validNames(std::string_view section, std::string_view key) {
    // A name that would break the line layout would damage other entries: refuse it.
    return !section.empty() && !key.empty() && !hasLineBreak(section) && !hasLineBreak(key) &&
           section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';';
}

bool isBlankLine(const Line& line) {
    return trim(line.text).empty();
}

std::string lowerKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        c = base::lowerAscii(c);
    return key;
}

// Applies writes to one section with the result of single writes applied in order, at a cost that
// does not grow with the number of writes: keys are found through an index, and lines are inserted
// and removed in a list. (A settings file can hold thousands of bookkeeping entries, all written at
// shut-down.) The section's lines move into the editor and go back with finish().
class SectionEditor {
public:
    SectionEditor(ProfileText& profile, std::string_view section) : m_profile(profile), m_section(section) {
        m_header = findSection(profile, section);
        if (m_header >= profile.lines.size()) return;
        m_end = sectionEnd(profile, m_header);
        for (std::size_t i = m_header + 1; i < m_end; ++i) {
            auto it = m_body.insert(m_body.end(), std::move(profile.lines[i]));
            ParsedLine p = parseLine(it->text, false);
            if (p.kind == LineKind::Entry) m_index[lowerKey(p.name)].push_back(it);
        }
        m_insertAt = m_body.end();
        while (m_insertAt != m_body.begin() && isBlankLine(*std::prev(m_insertAt)))
            --m_insertAt;
    }

    // True when the lines changed.
    bool apply(std::string_view key, std::optional<std::string_view> value) {
        if (!exists()) {
            if (!value) return false; // nothing to delete
            create();
        }
        auto found = m_index.find(lowerKey(key));
        if (!value) {
            if (found == m_index.end()) return false;
            // Every line of the key goes, the last first.
            for (auto line = found->second.rbegin(); line != found->second.rend(); ++line)
                remove(*line);
            m_index.erase(found);
            return true;
        }
        if (found != m_index.end()) {
            Line& line = *found->second.front();
            std::string text = std::string(parseLine(line.text, false).name) + "=" + std::string(*value);
            if (text == line.text) return false;
            line.text = std::move(text);
            return true;
        }
        // A new key goes after the section's last non-blank line, before blank lines that set the
        // next section apart.
        terminate(m_insertAt == m_body.begin() ? headerLine() : *std::prev(m_insertAt));
        auto it =
            m_body.insert(m_insertAt, Line{std::string(key) + "=" + std::string(*value), m_profile.eol});
        m_index[lowerKey(key)].push_back(it);
        return true;
    }

    // Puts the section's lines back into the profile.
    void finish() {
        if (!exists()) return;
        std::vector<Line> lines;
        lines.reserve(m_profile.lines.size() + m_body.size() + 1);
        auto take = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                lines.push_back(std::move(m_profile.lines[i]));
        };
        if (m_created) {
            take(0, m_profile.lines.size());
            lines.push_back(std::move(m_createdHeader));
        } else {
            take(0, m_header + 1);
        }
        for (Line& line : m_body)
            lines.push_back(std::move(line));
        if (!m_created) take(m_end, m_profile.lines.size());
        m_profile.lines = std::move(lines);
        m_body.clear();
        m_index.clear();
        m_header = m_end = m_profile.lines.size();
        m_created = false;
    }

private:
    using Body = std::list<Line>;

    bool exists() const { return m_created || m_header < m_profile.lines.size(); }
    Line& headerLine() { return m_created ? m_createdHeader : m_profile.lines[m_header]; }
    void terminate(Line& line) {
        if (line.eol.empty()) line.eol = m_profile.eol;
    }

    // The section goes at the end of the file.
    void create() {
        if (!m_profile.lines.empty()) terminate(m_profile.lines.back());
        m_createdHeader = Line{"[" + std::string(m_section) + "]", m_profile.eol};
        m_created = true;
        m_insertAt = m_body.end();
    }

    void remove(Body::iterator line) {
        Body::iterator after = m_body.erase(line);
        if (after != m_insertAt) return;
        // It was the last non-blank line: new keys now go after the last one before it. Blank
        // lines passed here stay behind the insertion point, so each is passed once.
        while (m_insertAt != m_body.begin() && isBlankLine(*std::prev(m_insertAt)))
            --m_insertAt;
    }

    ProfileText& m_profile;
    std::string_view m_section;
    std::size_t m_header = 0;
    std::size_t m_end = 0;
    Body m_body;
    Body::iterator m_insertAt;
    std::unordered_map<std::string, std::vector<Body::iterator>> m_index;
    bool m_created = false;
    Line m_createdHeader;
};

} // namespace

bool writePrivateProfileEntries(std::string_view section, const std::vector<ProfileWrite>& writes,
                                const std::string& file) {
    section = trim(section);
    if (file.empty() || section.empty()) return false;
    for (const auto& [key, value] : writes)
        if (!validNames(section, trim(key)) || (value && hasLineBreak(*value))) return false;

    std::lock_guard lock(writeMutex());
    std::string bytes;
    FileFacts facts;
    if (readBytes(file, bytes, &facts) == ReadResult::Failed)
        return false; // never replace a file we could not read: its lines would be lost
    // A file the user made read-only, or one too large to be ours, is left as it is.
    if (facts.exists && (!facts.writable || bytes.size() > kProfileRewriteMax)) return false;
    ProfileText profile = splitLines(bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    SectionEditor editor(profile, section);
    bool changed = false;
    for (const auto& [key, value] : writes) {
        std::optional<std::string_view> v;
        if (value) v = *value;
        changed = editor.apply(trim(key), v) || changed;
    }
    if (!changed) return true;
    editor.finish();
    return replaceFile(file, joinLines(profile));
}

bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value, const std::string& file) {
    std::optional<std::string> v;
    if (value) v = std::string(*value);
    return writePrivateProfileEntries(section, {ProfileWrite(std::string(key), std::move(v))}, file);
}

} // namespace platform
