/*
 * Writes and reads the three fixed-length layouts in caller-owned buffers of `size` bytes. Each
 * writer cuts the value with utf8CutLength to the room left and then fills every remaining byte,
 * so the whole buffer is rewritten. Each reader returns a view into the buffer itself, valid only
 * as long as the buffer is.
 */
#include "platform/fixed_text.h"

#include "base/utf8.h"

#include <algorithm>
#include <cstring>

namespace platform {

void assignPadded(char* buffer, std::size_t size, std::string_view value) {
    if (!buffer || size == 0) return;
    std::size_t n = base::utf8CutLength(value, size);
    // memmove rather than memcpy lets the value overlap the buffer, as when a buffer's own value
    // is assigned back.
    std::memmove(buffer, value.data(), n);
    std::memset(buffer + n, ' ', size - n);
}

std::string_view trimTrailingBlanks(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.substr(0, n);
}

std::string_view paddedValue(const char* buffer, std::size_t size) {
    if (!buffer) return {};
    return trimTrailingBlanks(std::string_view(buffer, size));
}

void assignCString(char* buffer, std::size_t size, std::string_view value) {
    if (!buffer || size == 0) return;
    // A value with an embedded zero ends there, as the reader would see it.
    value = value.substr(0, std::min(value.find('\0'), value.size()));
    // size - 1 keeps room for the terminator, so a 1-byte buffer holds an empty value and one zero
    // byte.
    std::size_t n = base::utf8CutLength(value, size - 1);
    std::memmove(buffer, value.data(), n);
    std::memset(buffer + n, 0, size - n);
}

std::string_view cstringValue(const char* buffer, std::size_t size) {
    if (!buffer) return {};
    const void* zero = std::memchr(buffer, 0, size);
    return std::string_view(buffer, zero ? static_cast<const char*>(zero) - buffer : size);
}

void assignPString(char* buffer, std::size_t size, std::string_view value) {
    if (!buffer || size == 0) return;
    // With size 300 and a 400-byte value, at most 255 bytes are kept; the bytes after them, up to
    // byte 299, are zeroed.
    std::size_t n = base::utf8CutLength(value, std::min<std::size_t>(size - 1, 255));
    std::memmove(buffer + 1, value.data(), n);
    buffer[0] = static_cast<char>(static_cast<unsigned char>(n));
    std::memset(buffer + 1 + n, 0, size - 1 - n);
}

std::string_view pstringValue(const char* buffer, std::size_t size) {
    if (!buffer || size == 0) return {};
    std::size_t n = static_cast<unsigned char>(buffer[0]);
    // A length byte larger than the buffer is clipped to size - 1.
    return std::string_view(buffer + 1, std::min(n, size - 1));
}

} // namespace platform
