// Copying texts into callers' fixed buffers, as every text-returning operation of the host does:
// zero-terminated (at most size-1 bytes and a terminator) or space-padded (at most size bytes, the
// rest blanks). A cut never splits a UTF-8 character.
#pragma once

#include "base/utf8.h"

#include <cstring>
#include <string_view>

namespace richtext {

// Returns the bytes copied; nothing for a null buffer or a size below 1.
inline int copyTerminated(char* buffer, int size, std::string_view text) {
    if (!buffer || size < 1) return 0;
    const std::size_t n = base::utf8CutLength(text, std::size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

// Returns the bytes copied; nothing for a null buffer or a size below 1.
inline int copyPadded(char* buffer, int size, std::string_view text) {
    if (!buffer || size < 1) return 0;
    const std::size_t n = base::utf8CutLength(text, std::size_t(size));
    std::memcpy(buffer, text.data(), n);
    std::memset(buffer + n, ' ', std::size_t(size) - n);
    return int(n);
}

} // namespace richtext
