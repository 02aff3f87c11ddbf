/*
 * Reads and writes settings files in the INI layout by loading the whole file, splitting it into
 * lines that keep their own line ends, and scanning those lines again for each lookup with
 * parseLine. A missing or unreadable file is handled on reading as having no lines, so callers get
 * nullopt, an empty list or the default. Writes go through writePrivateProfileEntries. It checks
 * every name and value first, then under one mutex reads the bytes and applies each change with
 * applyWrite. Only when some line changed does it rebuild the bytes and swap them in through a
 * temporary file and a rename.
 */
#include "platform/private_profile.h"

#include "base/ascii.h"
#include "base/utf8.h"
#include "platform/fixed_text.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Only space and tab count as blanks; a carriage return or other whitespace stays part of the
// text.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Narrows the view without copying, so the result points into the caller's buffer and must not
// outlive it.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}


// Used to refuse names and values that would not stay on a single line of the file.
bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// One line of the file: its text and the line end that followed it ("" for a last line without).
struct Line {
    std::string text;
    std::string eol;
};

// Other covers blank lines, ';' comments and text without '='; such lines are kept untouched but
// never matched.
enum class LineKind { Other, Section, Entry };

// The views point into the text handed to parseLine, so a ParsedLine is valid only while that
// Line's text is unchanged.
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
        // A header missing its ']' takes the rest of the line as the name: "[Main" gives "Main",
        // and "[ Main ] x" also gives "Main".
        name = name.substr(0, std::min(name.find(']'), name.size()));
        parsed.kind = LineKind::Section;
        parsed.name = trim(name);
        return parsed;
    }
    // Only the first '=' splits, so "path=a=b" has name "path" and value "a=b", while " = v" gives
    // an empty name.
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

// Cuts at each "\n", and a "\r" just before it goes into the line's eol; a lone "\r" elsewhere
// stays in the text. Example: "a\r\nb" gives {"a","\r\n"} and {"b",""}, with style CRLF. Empty
// input gives no lines and keeps the CRLF default.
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
            // The first terminated line decides the style, so lines added later match the file
            // even when it mixes line ends.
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

// Missing means nothing exists at the path, which a write may create; Failed covers any other
// status error, a path that is not a regular file or a failed read, and it stops a write.
ReadResult readBytes(const std::string& file, std::string& bytes) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status))
        return ec && ec != std::errc::no_such_file_or_directory ? ReadResult::Failed : ReadResult::Missing;
    if (!std::filesystem::is_regular_file(status)) return ReadResult::Failed;
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadResult::Failed;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return ReadResult::Failed;
    bytes = out.str();
    return ReadResult::Ok;
}

// Reading treats Missing and Failed alike: the result has no lines, so every lookup falls through
// to its default.
ProfileText loadForReading(const std::string& file) {
    std::string bytes;
    if (readBytes(file, bytes) != ReadResult::Ok) return {};
    return splitLines(bytes);
}

// Index of the first header line of `section`, or lines.size().
std::size_t findSection(const ProfileText& profile, std::string_view section) {
    for (std::size_t i = 0; i < profile.lines.size(); ++i) {
        // Only index 0 is parsed with first set, so a byte-order mark is stripped there alone;
        // with duplicate headers the first one wins.
        ParsedLine p = parseLine(profile.lines[i].text, i == 0);
        if (p.kind == LineKind::Section && base::equalNoCase(p.name, section)) return i;
    }
    return profile.lines.size();
}

// One past the last line of the section whose header is at `header`.
std::size_t sectionEnd(const ProfileText& profile, std::size_t header) {
    std::size_t i = header + 1;
    // Stops at the next header of any name, so blank and comment lines before it count as part of
    // this section.
    while (i < profile.lines.size() && parseLine(profile.lines[i].text, false).kind != LineKind::Section)
        ++i;
    return i;
}

// Quotes are stripped only when both ends match: "'abc'" gives abc, while a value that opens with
// one kind of quote and closes with the other is kept whole, and so is a lone quote character. The
// result then goes through base::utf8Cut with kProfileValueMax.
std::string valueAsRead(std::string_view raw) {
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    return std::string(base::utf8Cut(raw, kProfileValueMax));
}

// Each line goes back with its own end, so untouched lines keep their bytes and a missing final
// newline stays missing.
std::string joinLines(const ProfileText& profile) {
    std::string out;
    for (const Line& line : profile.lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

// write() may take fewer bytes than asked, so the loop advances by what was taken; EINTR retries,
// and any other error fails.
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
    // A symlink is resolved first, so the rename replaces the file it points at and leaves the
    // link itself in place.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (ec) return false;
        target = resolved;
    }
    // The temporary file goes in the target's own directory because rename() replaces atomically
    // only within one file system.
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    struct stat existing {};
    bool hadFile = ::stat(target.c_str(), &existing) == 0;

    static thread_local std::mt19937 random{std::random_device{}()};
    std::string tempName;
    int fd = -1;
    // O_EXCL makes open fail with EEXIST on a name already taken, so no existing file is
    // overwritten; up to 50 random names are tried, and any other error gives up at once.
    for (int attempt = 0; attempt < 50 && fd < 0; ++attempt) {
        tempName =
            (dir / ("." + target.filename().string() + "." + std::to_string(random() % 1000000) + ".tmp"))
                .string();
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    // The new file is created as 0666 filtered by the umask, so an existing file's permission bits
    // are copied onto it before it takes the old file's place.
    if (ok && hadFile) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    // Syncing before the rename means that after a crash the name holds either the old contents or
    // the full new ones.
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tempName.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed and the original is left as it was.
    if (!ok) ::unlink(tempName.c_str());
    return ok;
}

// Serializes the read-modify-write cycles of threads in this process only; other processes writing
// the same file are not held back.
std::mutex& writeMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

// Example: " -42abc" gives -42, while "+" or "abc" gives nullopt.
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
        // Once the value reaches LLONG_MAX / 100, further digits are read but no longer added, so
        // the value stays below LLONG_MAX and negating it cannot overflow.
        if (value < LLONG_MAX / 100) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::optional<std::string> readPrivateProfileValue(std::string_view section, std::string_view key,
                                                   const std::string& file) {
    section = trim(section);
    key = trim(key);
    // A section or key made only of blanks trims to empty and matches nothing.
    if (section.empty() || key.empty() || file.empty()) return std::nullopt;
    ProfileText profile = loadForReading(file);
    std::size_t header = findSection(profile, section);
    if (header >= profile.lines.size()) return std::nullopt;
    std::size_t end = sectionEnd(profile, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        ParsedLine p = parseLine(profile.lines[i].text, false);
        // Only the first matching key in the section counts; later duplicates are ignored.
        if (p.kind == LineKind::Entry && base::equalNoCase(p.name, key)) return valueAsRead(p.value);
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> readPrivateProfileSection(std::string_view section,
                                                                           const std::string& file) {
    std::vector<std::pair<std::string, std::string>> entries;
    section = trim(section);
    if (section.empty() || file.empty()) return entries;
    ProfileText profile = loadForReading(file);
    std::size_t header = findSection(profile, section);
    if (header >= profile.lines.size()) return entries;
    std::size_t end = sectionEnd(profile, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        ParsedLine p = parseLine(profile.lines[i].text, false);
        // Lines such as "=x" with an empty key are skipped; duplicate keys are all returned in
        // file order.
        if (p.kind == LineKind::Entry && !p.name.empty())
            entries.emplace_back(std::string(p.name), valueAsRead(p.value));
    }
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
    // A value without leading digits reads as 0, not as def: "abc" gives 0, while a missing key
    // gives def; "3000000000" clamps to INT_MAX.
    long long n = parseLeadingNumber(*value).value_or(0);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return int(n);
}

namespace {

// Receives names already trimmed. Example: a key "[x" would read back as a section header, ";x" as
// a comment, and "a=b" as key "a".
bool validNames(std::string_view section, std::string_view key) {
    // A name that would break the line layout would damage other entries: refuse it.
    return !section.empty() && !key.empty() && !hasLineBreak(section) && !hasLineBreak(key) &&
           section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';';
}

// Applies one write to the lines; true when they changed.
bool applyWrite(ProfileText& profile, std::string_view section, std::string_view key,
                std::optional<std::string_view> value) {
    // New lines take the file's own line-end style.
    auto newLine = [&](std::string text) { return Line{std::move(text), profile.eol}; };
    // A last line without an end must get one before anything is appended after it, or the two
    // would join into one line on disk.
    auto terminateLine = [&](std::size_t index) {
        if (index < profile.lines.size() && profile.lines[index].eol.empty())
            profile.lines[index].eol = profile.eol;
    };

    std::size_t header = findSection(profile, section);
    if (header >= profile.lines.size()) {
        if (!value) return false; // nothing to delete
        if (!profile.lines.empty()) terminateLine(profile.lines.size() - 1);
        profile.lines.push_back(newLine("[" + std::string(section) + "]"));
        profile.lines.push_back(newLine(std::string(key) + "=" + std::string(*value)));
        return true;
    }

    std::size_t end = sectionEnd(profile, header);
    if (!value) {
        bool removed = false;
        // Walks backward so that erasing a line does not shift indices still to be visited; every
        // matching key in the section is removed.
        for (std::size_t i = end; i-- > header + 1;) {
            ParsedLine p = parseLine(profile.lines[i].text, false);
            if (p.kind == LineKind::Entry && base::equalNoCase(p.name, key)) {
                profile.lines.erase(profile.lines.begin() + std::ptrdiff_t(i));
                removed = true;
            }
        }
        return removed;
    }

    for (std::size_t i = header + 1; i < end; ++i) {
        ParsedLine p = parseLine(profile.lines[i].text, false);
        if (p.kind == LineKind::Entry && base::equalNoCase(p.name, key)) {
            // The key keeps the spelling found in the file, and blanks around "=" are dropped.
            // When the text is unchanged, returning false lets a write of the same value skip
            // rewriting the file.
            std::string text = std::string(p.name) + "=" + std::string(*value);
            if (text == profile.lines[i].text) return false;
            profile.lines[i].text = std::move(text);
            return true;
        }
    }
    // A new key goes after the section's last non-blank line, before blank lines that set the next
    // section apart.
    std::size_t at = end;
    // Example: "[A]","x=1","","[B]" has end 3; at moves back to 2, so "y=2" lands after "x=1" and
    // the blank line stays before "[B]".
    while (at > header + 1 && trim(profile.lines[at - 1].text).empty())
        --at;
    // at - 1 is at least header, so the line just before the insertion always ends with a line
    // end.
    terminateLine(at - 1);
    profile.lines.insert(profile.lines.begin() + std::ptrdiff_t(at),
                         newLine(std::string(key) + "=" + std::string(*value)));
    return true;
}

} // namespace

bool writePrivateProfileEntries(std::string_view section, const std::vector<ProfileWrite>& writes,
                                const std::string& file) {
    section = trim(section);
    if (file.empty() || section.empty()) return false;
    // Every write is checked before the lock is taken and the file is read, so one refused entry
    // applies none and leaves the file untouched.
    for (const auto& [key, value] : writes)
        if (!validNames(section, trim(key)) || (value && hasLineBreak(*value))) return false;

    std::lock_guard lock(writeMutex());
    std::string bytes;
    // Missing goes on with empty bytes, which creates the file.
    if (readBytes(file, bytes) == ReadResult::Failed)
        return false; // never replace a file we could not read: its lines would be lost
    ProfileText profile = splitLines(bytes);
    bool changed = false;
    for (const auto& [key, value] : writes) {
        std::optional<std::string_view> v;
        if (value) v = *value;
        // applyWrite is called first so that it runs for every write, even after changed is
        // already true.
        changed = applyWrite(profile, section, trim(key), v) || changed;
    }
    // When nothing changed, the file is not rewritten and the call still reports success.
    return changed ? replaceFile(file, joinLines(profile)) : true;
}

bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value, const std::string& file) {
    std::optional<std::string> v;
    if (value) v = std::string(*value);
    // A single write is a one-element batch, so it gets the same checks, locking and replacement.
    return writePrivateProfileEntries(section, {ProfileWrite(std::string(key), std::move(v))}, file);
}

} // namespace platform
