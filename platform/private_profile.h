// The private-profile functions: one value per call read from or written to a settings file in the
// INI layout ("[Section]" lines, "key=value" lines). Writes change only the line concerned and
// replace the file atomically; every failure reads as the default or is reported as false. What is
// not a regular file (a folder, a FIFO, a device) reads as missing and is never written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Values read are cut to this many bytes (a 1024-byte buffer with its terminating zero).
inline constexpr std::size_t kProfileValueMax = 1023;
// A larger file is read but never rewritten: no settings file of ours grows that large, and
// rewriting it at every write would cost in proportion.
inline constexpr std::size_t kProfileRewriteMax = 10 * 1024 * 1024;

// The value of `key` in `section`, or `def` (without its trailing blanks) when the file, the
// section or the key is missing. Names are compared without regard to ASCII letter case and
// without surrounding blanks; a value enclosed in matching quotes loses them.
std::string getPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::string& file);

// The same lookup, telling a missing key (nullopt) from an empty value.
std::optional<std::string> readPrivateProfileValue(std::string_view section, std::string_view key,
                                                   const std::string& file);

// Every key line of the first section named `section`, in file order (values as read above).
std::vector<std::pair<std::string, std::string>> readPrivateProfileSection(std::string_view section,
                                                                           const std::string& file);

// The leading decimal number of the value (optional sign, digits), 0 when it has no digits, clamped
// to the int range; `def` when the key is missing.
int getPrivateProfileInt(std::string_view section, std::string_view key, int def, const std::string& file);

// Writes `key=value` into `section`, creating the file, section or key as needed; nullopt deletes
// the key. Other lines stay byte for byte. Names holding line breaks, "=" in a key, "]" in a
// section, or a value holding a line break are refused. A file that is not a regular file, that
// the user may not write (read-only), or that is larger than kProfileRewriteMax is never
// replaced. False when nothing could be written (the file is then untouched).
bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value, const std::string& file);

// Several writes into one section, applied in order as single writes would be, but read and
// replaced once. False when any was refused or the file could not be written.
using ProfileWrite = std::pair<std::string, std::optional<std::string>>;
bool writePrivateProfileEntries(std::string_view section, const std::vector<ProfileWrite>& writes,
                                const std::string& file);

// Parses a number the way the settings store reads one: blanks, an optional sign, then digits up to
// the first other character. nullopt when there are no digits.
std::optional<long long> parseLeadingNumber(std::string_view text);

} // namespace platform
