// Case-insensitive comparison of ASCII letters, as the settings file and the text utilities use it
// (bytes outside A-Z compare as they are, so UTF-8 sequences are never changed).
#pragma once

#include <string_view>

namespace platform {

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

} // namespace platform
