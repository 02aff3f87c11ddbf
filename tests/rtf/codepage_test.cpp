// Code pages: charset mapping, decoding (single and double byte, pieces), encoding for the writer.
#include "richedit/rtf/rtf_codepage.h"

#include <gtest/gtest.h>

namespace {

// The second argument, 1250, is the fallback page. Charset 0 and the unknown charset 99 both give
// it back, while charset 2 maps to the symbol page.
TEST(RtfCodePage, CharsetToCodePage) {
    const std::pair<int, std::uint32_t> rows[] = {
        {0, 1250},   {1, 1250},   {2, rtf::kSymbolCodePage},
        {77, 10000}, {128, 932},  {129, 949},
        {130, 1361}, {134, 936},  {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258},
        {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251}, {222, 874},  {238, 1250},
        {254, 437},  {255, 850},  {99, 1250},
    };
    for (const auto& [charset, codePage] : rows)
        EXPECT_EQ(rtf::charsetToCodePage(std::uint8_t(charset), 1250), codePage) << charset;
}

TEST(RtfCodePage, Decode) {
    const struct {
        std::uint32_t codePage;
        const char* bytes;
        const char* utf8;
    } rows[] = {
        {1252, "caf\xE9 \x80\x96", "caf\u00E9 \u20AC\u2013"},
        {1251, "\xCF\xF0\xE8", "\u041F\u0440\u0438"},
        {1253, "\xE1", "\u03B1"},
        {10000, "\x8E", "\u00E9"},
        {437, "\x82", "\u00E9"},
        {932, "\x82\xA0\x83\x41", "\u3042\u30A2"},
        {936, "\xC4\xE3", "\u4F60"},
        {949, "\xB0\xA1", "\uAC00"},
        {950, "\xA4\xA4", "\u4E2D"},
        {1361, "\x88\x61", "\uAC00"},
        {932, "a\x82", "a\uFFFD"},                // a lead byte at the end
        {rtf::kSymbolCodePage, "\xB7", "\u00B7"}, // symbol bytes read as Windows-1252
        {12345, "\xE9", "\u00E9"},                // unknown pages read as Windows-1252
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage);
        EXPECT_EQ(rtf::decodeToUtf8(row.codePage, row.bytes), row.utf8);
    }
}

TEST(RtfCodePage, LeadBytesAndKnownPages) {
    EXPECT_TRUE(rtf::isLeadByte(932, 0x82));
    EXPECT_FALSE(rtf::isLeadByte(932, 0x41));
    EXPECT_FALSE(rtf::isLeadByte(932, 0xA1)); // half-width katakana stands alone
    EXPECT_TRUE(rtf::isLeadByte(936, 0xC4));
    // The single-byte page 1252 has no lead bytes, so 0x82 stands alone there.
    EXPECT_FALSE(rtf::isLeadByte(1252, 0x82));
    EXPECT_TRUE(rtf::isKnownCodePage(1252));
    EXPECT_TRUE(rtf::isKnownCodePage(950));
    EXPECT_FALSE(rtf::isKnownCodePage(12345));
}

// The decoder keeps a lead byte between calls, however the bytes arrive. "x\x82" emits x and holds
// 0x82. Byte 0xA0 completes U+3042, 0x83 is held in turn, and the "A" (0x41) completes U+30A2.
// Flush then has nothing left to emit.
TEST(RtfCodePage, DecoderKeepsLeadAcrossPieces) {
    rtf::ByteDecoder decoder;
    decoder.setCodePage(932);
    std::string out;
    decoder.decode("x\x82", out);
    EXPECT_TRUE(decoder.hasPendingLead());
    decoder.decodeByte(0xA0, out);
    decoder.decode("\x83", out);
    decoder.decode("A", out);
    decoder.flush(out);
    EXPECT_EQ(out, "x\u3042\u30A2");
}

TEST(RtfCodePage, EncodeChar) {
    const struct {
        std::uint32_t codePage;
        char32_t ch;
        bool ok;
        const char* bytes;
    } rows[] = {
        {1252, U'a', true, "a"},         {1252, 0xE9, true, "\xE9"},      {1252, 0x20AC, true, "\x80"},
        {1252, 0x3042, false, ""},       {1251, 0x041F, true, "\xCF"},    {932, 0x3042, true, "\x82\xA0"},
        {936, 0x4F60, true, "\xC4\xE3"}, {932, 0x0416, true, "\x84\x47"}, {1253, 0x4E2D, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage);
        std::string out;
        // A character the page cannot encode returns false and appends nothing, as for U+3042 in
        // 1252 and U+4E2D in 1253. Double-byte pages append both bytes.
        EXPECT_EQ(rtf::encodeChar(row.codePage, row.ch, out), row.ok);
        EXPECT_EQ(out, row.bytes);
    }
}

} // namespace
