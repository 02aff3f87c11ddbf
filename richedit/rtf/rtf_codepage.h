// Windows code pages for RTF: decoding \'xx and raw 8-bit text to UTF-8 and encoding characters back
// for the writer. All conversion goes through iconv; tables are built from iconv at first use.
#pragma once

#include "base/utf8.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtf {

inline constexpr std::uint32_t kSymbolCodePage = 42; // what \fcharset2 maps to

// The code page of an RTF \fcharset. ANSI (0) and DEFAULT (1) give the document's code page; an
// unknown charset gives it too. Symbol (2) gives kSymbolCodePage, whose bytes decode as Windows-1252
// (the symbol glyph positions have no Unicode meaning of their own outside the private-use area).
std::uint32_t charsetToCodePage(std::uint8_t charset, std::uint32_t ansiCodePage = 1252);

// True when iconv can convert the code page.
bool isKnownCodePage(std::uint32_t codePage);

// True when the byte starts a two-byte character in the code page (932, 936, 949, 950, 1361...).
bool isLeadByte(std::uint32_t codePage, std::uint8_t byte);

// Decodes a complete byte string; bytes that do not form a character become U+FFFD. An unknown code
// page decodes as Windows-1252.
std::string decodeToUtf8(std::uint32_t codePage, std::string_view bytes);

// Appends the code page's bytes for one character; false (nothing appended) when the code page
// cannot represent it exactly.
bool encodeChar(std::uint32_t codePage, char32_t ch, std::string& outBytes);

// Appends the UTF-8 form of a code point (invalid ones as U+FFFD): the shared helper, named here
// too because the reader and writer build their text with it throughout.
using base::appendUtf8;

// Decodes a byte stream that arrives in pieces: a lead byte at the end of one piece waits for its
// trail byte in the next. Single-byte code pages go through a 256-entry table, not through iconv.
class ByteDecoder {
public:
    ByteDecoder();
    void setCodePage(std::uint32_t codePage);
    std::uint32_t codePage() const { return m_codePage; }
    void decode(std::string_view bytes, std::string& out);
    void decodeByte(std::uint8_t byte, std::string& out);
    // A lead byte still waiting for its trail is written as U+FFFD.
    void flush(std::string& out);
    bool hasPendingLead() const { return m_hasLead; }

private:
    const struct CodePageTable* m_table = nullptr;
    std::uint32_t m_codePage = 0;
    bool m_hasLead = false;
    std::uint8_t m_lead = 0;
};

} // namespace rtf
