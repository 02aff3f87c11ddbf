/*
 * Binds the settings store to one file under the user's config directory, saves and restores
 * window placements as six keys per section, and holds the "Sectors" bookkeeping list in memory
 * between init and shutdown. init resolves the path and loads the list, the placement calls read
 * or rewrite one section, and shutdown writes the list back and empties it. Every public member
 * takes m_mutex, and the private write and ensureDirectory run with it already held. When the name
 * is blank, the path is empty: file operations do nothing, update returns false and fetch returns
 * the trimmed default.
 */
#include "platform/ini_manager.h"

#include "base/ascii.h"
#include "base/utf8.h"
#include "platform/fixed_text.h"
#include "platform/private_profile.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// The section that holds the list's count and its Sectors_1 … Sectors_n entries; shutdown rewrites
// it in one write.
constexpr std::string_view kBookkeepingSection = "__Dont_Touch_Me__";
constexpr std::string_view kSectorsKey = "Sectors";
// Takes the place of a missing Sectors_i value, so the count read stays true: the entry becomes
// family "---Unknown---" with an empty item and type.
constexpr std::string_view kUnknownEntry = "---Unknown---";

using Entries = std::vector<std::pair<std::string, std::string>>;


// The first entry named `key`, as a single read of the file would find it.
const std::string* lookup(const Entries& entries, std::string_view key) {
    // A linear, case-insensitive scan. The pointer returned points into `entries`, so it is only
    // good while that vector lives.
    for (const auto& [name, value] : entries)
        if (base::equalNoCase(name, key)) return &value;
    return nullptr;
}

int clampToInt(long long n) {
    // A number too large for int is clamped, not dropped: "5000000000" reads back as INT_MAX.
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : int(n);
}

// A coordinate as read back: not stored when the key is missing or holds no number.
int readCoordinate(const Entries& entries, std::string_view key) {
    const std::string* value = lookup(entries, key);
    if (!value) return kNotStored;
    auto n = parseLeadingNumber(*value);
    return n ? clampToInt(*n) : kNotStored;
}

// Each field is cut to kSectorFieldMax, the limit SectorEntry promises.
std::string sectorField(std::string_view field) {
    return std::string(base::utf8Cut(field, kSectorFieldMax));
}

// Splits on the first two commas only. "A,B,C,D" gives A, B and C, and the text after the third
// comma is dropped. "A" gives A and two empty fields.
SectorEntry splitSector(std::string_view value) {
    std::string_view fields[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t comma = value.find(',');
        fields[i] = value.substr(0, comma);
        if (comma == std::string_view::npos) {
            value = {};
            break;
        }
        value.remove_prefix(comma + 1);
    }
    return SectorEntry{sectorField(fields[0]), sectorField(fields[1]), sectorField(fields[2])};
}

// Uses $XDG_CONFIG_HOME when it is absolute, otherwise $HOME/.config. When HOME is unset or empty
// it falls back to the password database's home, and it returns empty when neither is found.
std::string configHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the base-directory rules say.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    if (!home || !home[0]) return {};
    return std::string(home) + "/.config";
}

} // namespace

// Example: "app.ini " is trimmed to "app.ini" and becomes "$HOME/.config/app.ini". "conf/app.ini"
// is returned unchanged, relative to the working directory, and so is a bare name when no config
// home exists.
std::string resolveSettingsPath(std::string_view fileName) {
    fileName = trimTrailingBlanks(fileName);
    if (fileName.empty()) return {};
    if (fileName.find('/') != std::string_view::npos) return std::string(fileName);
    std::string dir = configHome();
    return dir.empty() ? std::string(fileName) : dir + "/" + std::string(fileName);
}

void IniManager::init(std::string_view fileName, StorageKind kind, std::string_view /*root*/) {
    std::lock_guard lock(m_mutex);
    // Not cut to the classic 260 bytes: a cut path would name a different file.
    m_fileName = std::string(trimTrailingBlanks(fileName));
    m_kind = kind;
    m_path = resolveSettingsPath(m_fileName);
    // Cleared before the early return, so re-binding to a blank name also drops the list an
    // earlier init read.
    m_sectors.clear();
    if (m_path.empty()) return;
    Entries entries = readPrivateProfileSection(kBookkeepingSection, m_path);
    // A missing or non-numeric count gives 0. A negative count gives no entries, because the loop
    // starts at 1.
    long long count = 0;
    if (const std::string* value = lookup(entries, kSectorsKey))
        count = parseLeadingNumber(*value).value_or(0);
    count = std::min<long long>(count, kSectorCountMax);
    for (long long i = 1; i <= count; ++i) {
        const std::string* value = lookup(entries, std::string(kSectorsKey) + "_" + std::to_string(i));
        m_sectors.push_back(splitSector(value ? std::string_view(*value) : kUnknownEntry));
    }
}

void IniManager::restorePlacement(std::string_view section, WindowPlacementAccess& window) {
    std::lock_guard lock(m_mutex);
    if (m_path.empty()) return;
    Entries entries = readPrivateProfileSection(section, m_path);
    const std::string* maximize = lookup(entries, "Maximize");
    bool savedMaximized;
    if (maximize && *maximize == "No")
        savedMaximized = false;
    else if (maximize && *maximize == "Yes")
        savedMaximized = true;
    else
        return; // the window keeps its designed placement

    // Read as a number, so the "Yes"/"No" that save writes count as 0: never restored minimised.
    bool minimized = false;
    if (const std::string* value = lookup(entries, "Minimize"))
        minimized = static_cast<unsigned char>(parseLeadingNumber(*value).value_or(0)) != 0;
    int x = readCoordinate(entries, "XPos");
    int y = readCoordinate(entries, "YPos");
    int width = readCoordinate(entries, "Width");
    int height = readCoordinate(entries, "Height");
    // A size of nothing would leave an unusable window; such a value is not believed.
    if (width != kNotStored && width < 1) width = kNotStored;
    if (height != kNotStored && height < 1) height = kNotStored;

    // The window leaves the maximised state before position and size are set and enters it only
    // afterwards, so those values are applied while it is not maximised.
    if (window.isMaximized() && !savedMaximized) window.setMaximized(false);
    window.setPosition(x, y);
    if (window.isResizable()) {
        if (width != kNotStored) window.setWidth(width);
        if (height != kNotStored) window.setHeight(height);
    }
    if (savedMaximized && !window.isMaximized()) window.setMaximized(true);
    // Called in every case, so a saved "not minimised" also clears a current minimised state.
    window.setMinimized(minimized);
}

void IniManager::savePlacement(std::string_view section, WindowPlacementAccess& window) {
    std::lock_guard lock(m_mutex);
    if (m_path.empty()) return;
    bool maximized = window.isMaximized();
    bool minimized = window.isMinimized();
    int values[4] = {kNotStored, kNotStored, kNotStored, kNotStored};
    // A maximised or minimised window writes no geometry. Its four keys are deleted (nullopt), so
    // restore later reads them as not stored.
    if (!maximized && !minimized) {
        values[0] = window.x();
        values[1] = window.y();
        if (window.isResizable()) {
            values[2] = window.width();
            values[3] = window.height();
        }
    }
    std::vector<ProfileWrite> writes;
    writes.emplace_back("Maximize", maximized ? "Yes" : "No");
    writes.emplace_back("Minimize", minimized ? "Yes" : "No");
    static constexpr const char* keys[4] = {"XPos", "YPos", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        if (values[i] == kNotStored)
            writes.emplace_back(keys[i], std::nullopt);
        else
            writes.emplace_back(keys[i], std::to_string(values[i]));
    }
    // One file replacement for the six keys; the result is that of six single writes.
    write(section, writes);
}

// Writes the count and then Sectors_1..n, each as "family,item,type" with trailing blanks cut from
// each field. The list is cleared and its memory released even when no file is bound.
void IniManager::shutdown() {
    std::lock_guard lock(m_mutex);
    if (!m_path.empty()) {
        std::vector<ProfileWrite> writes;
        writes.emplace_back(std::string(kSectorsKey), std::to_string(m_sectors.size()));
        for (std::size_t i = 0; i < m_sectors.size(); ++i) {
            const SectorEntry& e = m_sectors[i];
            std::string value = std::string(trimTrailingBlanks(e.family)) + "," +
                                std::string(trimTrailingBlanks(e.item)) + "," +
                                std::string(trimTrailingBlanks(e.type));
            writes.emplace_back(std::string(kSectorsKey) + "_" + std::to_string(i + 1), std::move(value));
        }
        write(kBookkeepingSection, writes);
    }
    m_sectors.clear();
    m_sectors.shrink_to_fit();
}

std::string IniManager::fetch(std::string_view section, std::string_view key, std::string_view def) {
    std::lock_guard lock(m_mutex);
    if (m_path.empty()) return std::string(trimTrailingBlanks(def));
    return getPrivateProfileString(section, key, def, m_path);
}

bool IniManager::update(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value) {
    std::lock_guard lock(m_mutex);
    if (m_path.empty()) return false;
    std::optional<std::string> v;
    if (value) v = std::string(*value);
    // Only the key is trimmed here; write trims the section.
    return write(section, {ProfileWrite(std::string(trimTrailingBlanks(key)), std::move(v))});
}

// Returned as a copy taken under the lock, so the caller gets a snapshot.
std::string IniManager::filePath() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

std::vector<SectorEntry> IniManager::sectors() const {
    std::lock_guard lock(m_mutex);
    return m_sectors;
}

// Requires m_mutex to be held; every caller shown takes it first.
bool IniManager::write(std::string_view section, const std::vector<ProfileWrite>& writes) {
    ensureDirectory();
    // Section and key names are used without trailing blanks, as the store has always done.
    return writePrivateProfileEntries(trimTrailingBlanks(section), writes, m_path);
}

void IniManager::ensureDirectory() {
    // A bare relative name has an empty parent path, so no directory is created for it.
    std::filesystem::path dir = std::filesystem::path(m_path).parent_path();
    std::error_code ec;
    if (!dir.empty() && !std::filesystem::exists(dir, ec))
        std::filesystem::create_directories(dir, ec); // a failure shows as a failed, ignored write
}

// A function-local static, built on first use; C++ makes that first construction thread-safe.
IniManager& iniManager() {
    static IniManager manager;
    return manager;
}

} // namespace platform
