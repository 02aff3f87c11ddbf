#include "base/utf8.h"

#include <cassert>

namespace base {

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
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[start]));
    if (length == 0 || isContinuation(static_cast<unsigned char>(text[start])))
        return maxBytes; // not UTF-8 here: bytes count as characters
    const std::size_t cut = start + length > maxBytes ? start : maxBytes;
    assert(cut <= maxBytes && maxBytes - cut <= 3);
    return cut;
}

std::string_view utf8Cut(std::string_view text, std::size_t maxBytes) {
    return text.substr(0, utf8CutLength(text, maxBytes));
}

void utf8Truncate(std::string& text, std::size_t maxBytes) {
    text.resize(utf8CutLength(text, maxBytes));
}

char32_t decodeUtf8(const char*& p, const char* end) {
    assert(p < end);
    const auto b0 = static_cast<unsigned char>(*p);
    if (b0 < 0x80) {
        ++p;
        return b0;
    }
    const int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0 || b0 > 0xF4 || end - p < len) {
        ++p;
        return 0xFFFD;
    }
    char32_t ch = b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (!isContinuation(b)) {
            ++p;
            return 0xFFFD;
        }
        ch = (ch << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not characters.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < kMin[len] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++p;
        return 0xFFFD;
    }
    p += len;
    return ch;
}

void appendUtf8(std::string& out, char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
    if (ch < 0x80) {
        out.push_back(char(ch));
    } else if (ch < 0x800) {
        out.push_back(char(0xC0 | (ch >> 6)));
        out.push_back(char(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(char(0xE0 | (ch >> 12)));
        out.push_back(char(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(char(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (ch >> 18)));
        out.push_back(char(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(char(0x80 | (ch & 0x3F)));
    }
}

std::u32string toU32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end)
        out.push_back(decodeUtf8(p, end));
    return out;
}

} // namespace base
