// Case-insensitive comparison of ASCII letters, as settings keys, format names and control words
// need it. Bytes outside A-Z compare as they are, so a UTF-8 sequence is never changed or matched
// against another one.
#pragma once

#include <cstddef>
#include <string_view>

namespace base {

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

} // namespace base
