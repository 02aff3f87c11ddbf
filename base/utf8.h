// UTF-8 as every layer handles it: cutting to a byte budget without splitting a character, decoding
// one character at a time (malformed input reads as U+FFFD, one byte at a time, so decoding always
// moves on) and encoding a code point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Length of the longest prefix of `text` of at most `maxBytes` bytes that ends on a character
// boundary. Bytes that are not valid UTF-8 are treated as single characters.
std::size_t utf8CutLength(std::string_view text, std::size_t maxBytes);
// `text` cut to at most `maxBytes` bytes at a character boundary.
std::string_view utf8Cut(std::string_view text, std::size_t maxBytes);
// Cuts `text` in place to at most `maxBytes` bytes at a character boundary.
void utf8Truncate(std::string& text, std::size_t maxBytes);

// Decodes the character at p (p < end) and moves p past it. A byte that does not start a complete,
// shortest-form sequence of a Unicode scalar value gives U+FFFD and moves p by that one byte.
char32_t decodeUtf8(const char*& p, const char* end);
// Appends the UTF-8 form of a code point; surrogates and values past U+10FFFF go out as U+FFFD.
void appendUtf8(std::string& out, char32_t ch);
// Every character of `utf8`, decoded as decodeUtf8 does.
std::u32string toU32(std::string_view utf8);

} // namespace base
