#include "platform/fixed_text.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Bytes a lead byte announces, 0 when it is no lead byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

} // namespace

std::size_t utf8CutLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // Walk back over at most three continuation bytes to the lead byte of the character that
    // straddles the cut; drop that character only when its sequence really runs past the cut.
    std::size_t start = maxBytes;
    std::size_t back = 0;
    while (start > 0 && back < 3 && isContinuation(static_cast<unsigned char>(text[start]))) {
        --start;
        ++back;
    }
    if (start == maxBytes) return maxBytes; // the byte after the cut starts a character
    std::size_t length = sequenceLength(static_cast<unsigned char>(text[start]));
    if (length == 0 || isContinuation(static_cast<unsigned char>(text[start])))
        return maxBytes; // not UTF-8 here: bytes count as characters
    return start + length > maxBytes ? start : maxBytes;
}

std::string_view utf8Cut(std::string_view text, std::size_t maxBytes) {
    return text.substr(0, utf8CutLength(text, maxBytes));
}

void assignPadded(char* buffer, std::size_t size, std::string_view value) {
    if (!buffer || size == 0) return;
    std::size_t n = utf8CutLength(value, size);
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
    std::size_t n = utf8CutLength(value, size - 1);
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
    std::size_t n = utf8CutLength(value, std::min<std::size_t>(size - 1, 255));
    std::memmove(buffer + 1, value.data(), n);
    buffer[0] = static_cast<char>(static_cast<unsigned char>(n));
    std::memset(buffer + 1 + n, 0, size - 1 - n);
}

std::string_view pstringValue(const char* buffer, std::size_t size) {
    if (!buffer || size == 0) return {};
    std::size_t n = static_cast<unsigned char>(buffer[0]);
    return std::string_view(buffer + 1, std::min(n, size - 1));
}

} // namespace platform
