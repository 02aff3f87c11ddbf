// The settings store: remembers window placements in the settings file and carries the file's
// bookkeeping list from start-up to shut-down. One process-wide object; every operation is locked.
// A file the user made read-only, one larger than kProfileRewriteMax, or something that is not a
// file at all is never rewritten (private_profile.h); the window keeps a restored placement on a
// screen (Window). Start-up and shut-down cost in proportion to the file's size.
#pragma once

#include "platform/private_profile.h"
#include "platform/window_placement.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One entry of the bookkeeping list; each field at most kSectorFieldMax bytes.
struct SectorEntry {
    std::string family;
    std::string item;
    std::string type;
};

inline constexpr std::size_t kSectorFieldMax = 99;
// A hand-edited count beyond this is not believed: each entry costs a line at shut-down.
inline constexpr int kSectorCountMax = 4096;

// Where a bare settings-file name lives: $XDG_CONFIG_HOME (absolute) or ~/.config. A name with a
// "/" is used as given.
std::string resolveSettingsPath(std::string_view fileName);

class IniManager {
public:
    // The registry has no counterpart here; both kinds use the file.
    enum class StorageKind { IniFile, Registry };

    // Binds the store to `fileName` and reads the bookkeeping list.
    void init(std::string_view fileName, StorageKind kind = StorageKind::IniFile, std::string_view root = {});
    // Restores the window's placement saved under `section`; a malformed or missing "Maximize" leaves
    // the window as designed.
    void restorePlacement(std::string_view section, WindowPlacementAccess& window);
    // Saves the window's placement under `section`.
    void savePlacement(std::string_view section, WindowPlacementAccess& window);
    // Writes the bookkeeping list back and releases it.
    void shutdown();

    // Any value of the file (the default when missing) and writing one (nullopt deletes).
    std::string fetch(std::string_view section, std::string_view key, std::string_view def = {});
    bool update(std::string_view section, std::string_view key, std::optional<std::string_view> value);

    std::string filePath() const;
    std::vector<SectorEntry> sectors() const;

private:
    bool write(std::string_view section, const std::vector<ProfileWrite>& writes);
    void ensureDirectory();

    mutable std::mutex m_mutex;
    std::string m_fileName;
    std::string m_path;
    StorageKind m_kind = StorageKind::IniFile;
    std::vector<SectorEntry> m_sectors;
};

// The process-wide store that the windows use.
IniManager& iniManager();

} // namespace platform
