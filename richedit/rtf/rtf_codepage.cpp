/*
 * Converts between Windows code pages and UTF-8 through iconv, using per-page tables that
 * tableFor() builds once per thread. Building a table runs each of the 256 byte values through
 * iconv alone: a result gives the byte's UTF-8 and code point, and an incomplete-input error marks
 * it as a lead byte. ByteDecoder and decodeToUtf8() decode from the tables and call iconv only for
 * two-byte pairs. encodeChar() uses a reverse map for single-byte pages and a UTF-32LE converter
 * for the others. Tables live until their thread ends, so a table pointer is only good on the
 * thread that got it.
 */
#include "richedit/rtf/rtf_codepage.h"

#include "richedit/rtf/byte_scan.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <memory>
#include <unordered_map>

namespace rtf {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string iconvName(std::uint32_t codePage) {
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 1361:
        return "JOHAB";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 28605:
        return "ISO-8859-15";
    default:
        break;
    }
    // 28591 to 28599 become ISO-8859-1 to ISO-8859-9, so 28595 gives ISO-8859-5. Any other page is
    // CP plus the number, so 1252 gives CP1252.
    if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

// Converts one piece of input; returns false on any failure. Resets the converter first so that a
// failed call never leaves shift state behind.
bool convert(iconv_t cd, std::string_view in, char* out, std::size_t outCapacity, std::size_t& outLength,
             int& error) {
    // Called with null input, iconv returns to its initial state. The later null-input call writes
    // out any bytes needed to close a shift state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = outCapacity;
    error = 0;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) {
        error = errno;
        return false;
    }
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == std::size_t(-1)) {
        error = errno;
        return false;
    }
    outLength = outCapacity - outLeft;
    // True only when every input byte was converted; outLength is set only when both iconv calls
    // succeed.
    return inLeft == 0;
}

} // namespace

// Everything learnt about one code page, built once per thread from iconv.
struct CodePageTable {
    std::uint32_t codePage = 0;
    bool valid = false;
    bool doubleByte = false;
    // For each byte value these hold its UTF-8 (at most 4 bytes, utf8Length of them) and its code
    // point. A lead byte holds U+FFFD in both, which keeps it out of the reverse map.
    std::array<std::array<char, 4>, 256> utf8{};
    std::array<std::uint8_t, 256> utf8Length{};
    std::array<char32_t, 256> codePoint{};
    std::array<bool, 256> lead{};
    iconv_t toUtf8 = kNoConverter;
    iconv_t fromUtf32 = kNoConverter;
    std::unordered_map<char32_t, std::uint8_t> reverse; // single-byte pages, filled on first encode

    ~CodePageTable() {
        if (toUtf8 != kNoConverter) iconv_close(toUtf8);
        if (fromUtf32 != kNoConverter) iconv_close(fromUtf32);
    }

    void setByte(int b, char32_t ch) {
        std::string s;
        base::appendUtf8(s, ch);
        utf8Length[b] = std::uint8_t(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            utf8[b][i] = s[i];
        codePoint[b] = ch;
    }

    void build(std::uint32_t cp) {
        codePage = cp;
        const std::string name = iconvName(cp);
        toUtf8 = iconv_open("UTF-8", name.c_str());
        valid = toUtf8 != kNoConverter;
        for (int b = 0; b < 256; ++b) {
            if (!valid) {
                // With no converter, ASCII keeps its value and every other byte is U+FFFD;
                // tableFor() then discards this table for Windows-1252 unless the page is 1252
                // itself.
                setByte(b, b < 0x80 ? char32_t(b) : 0xFFFD);
                continue;
            }
            const char in = char(b);
            char out[8];
            std::size_t outLength = 0;
            int error = 0;
            // A result of 0 bytes or of more than 4, which utf8[b] cannot hold, falls to the last
            // branch.
            if (convert(toUtf8, std::string_view(&in, 1), out, sizeof out, outLength, error) &&
                outLength > 0 && outLength <= 4) {
                utf8Length[b] = std::uint8_t(outLength);
                for (std::size_t i = 0; i < outLength; ++i)
                    utf8[b][i] = out[i];
                const char* p = out;
                codePoint[b] = base::decodeUtf8(p, out + outLength);
            } else if (error == EINVAL) {
                // EINVAL means iconv wanted more input: the byte only starts a character, so it is
                // a lead byte and the page counts as double-byte.
                lead[b] = true;
                doubleByte = true;
                setByte(b, 0xFFFD);
            } else {
                // Bytes a page leaves undefined keep their own value, as the system decoder does.
                setByte(b, char32_t(b));
            }
        }
    }

    void decodePair(std::uint8_t leadByte, std::uint8_t trail, std::string& out) const {
        const char in[2] = {char(leadByte), char(trail)};
        char buf[8];
        std::size_t outLength = 0;
        int error = 0;
        if (convert(toUtf8, std::string_view(in, 2), buf, sizeof buf, outLength, error)) {
            out.append(buf, outLength);
            return;
        }
        // Not a valid pair: the lead is lost, the trail is read on its own.
        base::appendUtf8(out, 0xFFFD);
        // A trail that is itself a lead byte adds nothing. Any other trail adds its single-byte
        // UTF-8, so a failed pair whose trail is 0x41 gives U+FFFD and then A.
        if (!lead[trail]) out.append(utf8[trail].data(), utf8Length[trail]);
    }
};

namespace {

const CodePageTable& tableFor(std::uint32_t codePage) {
    // tables owns the built tables. byCodePage maps every page asked for, unknown ones included,
    // to the table it reads with. Each page is therefore built at most once per thread, and an
    // unknown page's own table is freed after its one build.
    thread_local std::unordered_map<std::uint32_t, std::unique_ptr<CodePageTable>> tables;
    thread_local std::unordered_map<std::uint32_t, const CodePageTable*> byCodePage;
    if (codePage == kSymbolCodePage) codePage = 1252;
    auto it = byCodePage.find(codePage);
    if (it != byCodePage.end()) return *it->second;
    auto table = std::make_unique<CodePageTable>();
    table->build(codePage);
    const CodePageTable* result = table.get();
    // 1252 is kept even when iconv lacks it, which stops the recursive call below from recursing
    // again.
    if (table->valid || codePage == 1252)
        tables.emplace(codePage, std::move(table));
    else
        result = &tableFor(1252); // unknown pages read as Windows-1252
    byCodePage.emplace(codePage, result);
    return *result;
}

} // namespace

std::uint32_t charsetToCodePage(std::uint8_t charset, std::uint32_t ansiCodePage) {
    switch (charset) {
    case 2:
        return kSymbolCodePage;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return ansiCodePage;
    }
}

bool isKnownCodePage(std::uint32_t codePage) {
    // An unknown page is served by the Windows-1252 table, whose codePage then differs from the
    // one asked for.
    return codePage == kSymbolCodePage || tableFor(codePage).codePage == codePage;
}

bool isLeadByte(std::uint32_t codePage, std::uint8_t byte) {
    return tableFor(codePage).lead[byte];
}

std::string decodeToUtf8(std::uint32_t codePage, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    ByteDecoder decoder;
    decoder.setCodePage(codePage);
    decoder.decode(bytes, out);
    decoder.flush(out);
    return out;
}

bool encodeChar(std::uint32_t codePage, char32_t ch, std::string& outBytes) {
    // Below 0x80 the byte is the character itself, except on the symbol page, which goes through
    // its table.
    if (ch < 0x80 && codePage != kSymbolCodePage) {
        outBytes.push_back(char(ch));
        return true;
    }
    // The cast lets the reverse map and the encoder be filled on first use. The table belongs to
    // this thread, so no other thread sees these writes.
    auto& table = const_cast<CodePageTable&>(tableFor(codePage));
    if (!table.doubleByte) {
        if (table.reverse.empty()) {
            // Walking down from 255 lets lower bytes overwrite higher ones, so when two bytes
            // decode to one character the lowest byte is used. U+FFFD is never put in the map.
            for (int b = 255; b >= 0; --b)
                if (table.codePoint[b] != 0xFFFD) table.reverse[table.codePoint[b]] = std::uint8_t(b);
        }
        auto it = table.reverse.find(ch);
        if (it == table.reverse.end()) return false;
        outBytes.push_back(char(it->second));
        return true;
    }
    if (table.fromUtf32 == kNoConverter) {
        table.fromUtf32 = iconv_open(iconvName(table.codePage).c_str(), "UTF-32LE");
        if (table.fromUtf32 == kNoConverter) return false;
    }
    // The character is laid out as UTF-32LE, low byte first: U+4E2D gives 2D 4E 00 00.
    const char in[4] = {char(ch & 0xFF), char((ch >> 8) & 0xFF), char((ch >> 16) & 0xFF), char(ch >> 24)};
    char out[16];
    std::size_t outLength = 0;
    int error = 0;
    if (!convert(table.fromUtf32, std::string_view(in, 4), out, sizeof out, outLength, error) ||
        outLength == 0)
        return false;
    outBytes.append(out, outLength);
    return true;
}

ByteDecoder::ByteDecoder() {
    setCodePage(1252);
}

void ByteDecoder::setCodePage(std::uint32_t codePage) {
    if (m_table && codePage == m_codePage) return;
    m_codePage = codePage;
    m_table = &tableFor(codePage);
}

void ByteDecoder::decodeByte(std::uint8_t byte, std::string& out) {
    const CodePageTable& t = *m_table;
    if (m_hasLead) {
        m_hasLead = false;
        t.decodePair(m_lead, byte, out);
        return;
    }
    if (t.lead[byte]) {
        m_hasLead = true;
        m_lead = byte;
        return;
    }
    out.append(t.utf8[byte].data(), t.utf8Length[byte]);
}

void ByteDecoder::decode(std::string_view bytes, std::string& out) {
    const CodePageTable& t = *m_table;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // The fast path runs only when no lead byte is pending, since the byte after a lead is its
        // trail even when it is below 0x80.
        if (!m_hasLead) {
            // ASCII runs are copied as they are: every page we handle keeps ASCII in place.
            const std::size_t start = i;
            i = findNonAscii(reinterpret_cast<const unsigned char*>(bytes.data()), i, n);
            if (i > start) out.append(bytes.data() + start, i - start);
            if (i >= n) break;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[i++]);
        if (m_hasLead) {
            m_hasLead = false;
            t.decodePair(m_lead, byte, out);
        } else if (t.lead[byte]) {
            m_hasLead = true;
            m_lead = byte;
        } else {
            out.append(t.utf8[byte].data(), t.utf8Length[byte]);
        }
    }
}

void ByteDecoder::flush(std::string& out) {
    if (m_hasLead) {
        m_hasLead = false;
        base::appendUtf8(out, 0xFFFD);
    }
}

} // namespace rtf
