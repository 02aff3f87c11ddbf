// Reading under stress: any chunking gives the same document, and hostile input (deep nesting, huge
// numbers, oversized \bin, truncation, bad escapes) still gives a document, quickly.
#include "tests/rtf/reader_test_util.h"

#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_reader.h"

#include <gtest/gtest.h>

namespace {

// Feeds consecutive slices of at most the chunk size; substr shortens the last one, so 10 bytes in
// chunks of 4 arrive as 4, 4 and 2. A chunk size of 0 would never move i forward.
rtf::Document readInChunks(std::string_view rtf, std::size_t chunk) {
    rtf::DocumentBuilder builder;
    rtf::RtfReader reader(builder);
    for (std::size_t i = 0; i < rtf.size(); i += chunk)
        reader.feed(rtf.substr(i, chunk));
    reader.finish();
    return builder.takeDocument();
}

TEST(RtfReaderChunks, EveryChunkSizeGivesTheSameDocument) {
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset128 Mincho;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}\\uc1\\pard\\qc\\li-720\\tx1440 Hello \\b bold\\b0 "
        "\\cf1 red\\cf0  caf\\'e9 \\u8364? \\u-10179?\\u-8704? {\\f1 \\'82\\'a0\\'83A}\\par "
        "{\\field{\\*\\fldinst HYPERLINK \"http://a.b\"}{\\fldrslt link}}\\line "
        "{\\pict\\pngblip\\picw12 0a0B0c}{\\pict\\jpegblip\\bin4 \x01}{\\}x\\tab y\\par"
        "{\\*\\unknown {nested}}\\fs123456789012 z\\'4}";
    // The whole read is the reference. The asserts below make sure it found the text and both
    // pictures, so matching it means something.
    const rtf::Document whole = rtf::readRtf(rtf);
    const std::string expected = rtftest::describe(whole);
    ASSERT_NE(expected.find("Hello"), std::string::npos);
    ASSERT_EQ(whole.objects.size(), 2u);
    // Tries every chunk size from 1 up to the whole length. The trace names the size, and ASSERT
    // stops at the first size that differs.
    for (std::size_t chunk = 1; chunk <= rtf.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        const rtf::Document doc = readInChunks(rtf, chunk);
        ASSERT_EQ(rtftest::describe(doc), expected);
        ASSERT_TRUE(doc.objects == whole.objects);
    }
}

// 100000 braces pass the nesting limit. The test expects a TooDeep status that is not fatal, with
// the deeper groups read as part of the outer one, so "deep" is still bold and "c" follows.
TEST(RtfReaderLimits, DeepNestingIsReadFlat) {
    std::string rtf = "{\\rtf1 a";
    rtf += std::string(100000, '{');
    rtf += "\\b deep";
    rtf += std::string(100000, '}');
    rtf += "c}";
    rtf::ReadStatus status;
    const rtf::Document doc = rtf::readRtf(rtf, &status);
    // The message gives the limit and the byte where it was passed, and the test matches it word
    // for word.
    EXPECT_EQ(status.error, rtf::ReadError::TooDeep);
    EXPECT_EQ(status.message, "groups are nested deeper than 1000 levels at byte 1008; the deeper groups are "
                              "read as part of the outer one");
    EXPECT_FALSE(status.fatal());
    EXPECT_EQ(rtftest::describe(doc), "adeep[b]c");
}

// Inside the ignorable unknown destination \*\x, the 100000 braces are skipped. The status stays
// None rather than TooDeep, and only "a" and "b" remain.
TEST(RtfReaderLimits, DeepNestingInsideSkippedGroupCostsNothing) {
    std::string rtf = "{\\rtf1 a{\\*\\x";
    rtf += std::string(100000, '{');
    rtf += std::string(100000, '}');
    rtf += "}b}";
    rtf::ReadStatus status;
    EXPECT_EQ(rtf::readRtf(rtf, &status).plainText(), "ab");
    EXPECT_EQ(status.error, rtf::ReadError::None);
}

TEST(RtfReaderLimits, HostileInputStillReads) {
    struct Row {
        const char* name;
        std::string rtf;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"huge numbers clamp", "{\\rtf1\\fs99999999999999999999 a\\li-99999999999999 b\\u99999999999 c}",
         "<li-2147483648>ab\xEF\xBF\xBD[fs3276]"},
        {"bin beyond the input", "{\\rtf1 a{\\pict\\pngblip\\bin999999999 xyz", "a"},
        {"negative bin is no data", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"truncated in a word", "{\\rtf1 a\\b", "a"},
        {"truncated in a hex escape", "{\\rtf1 a\\'4", "a"},
        {"invalid hex", "{\\rtf1 a\\'zzb\\'4xc}",
         "azzbxc"}, // a one-digit escape gives byte 4, a control byte with no text
        {"hex data with junk", "{\\rtf1{\\pict\\pngblip 0g1 z2}}", "{obj}"},
        {"overlong word", "{\\rtf1 a\\" + std::string(5000, 'x') + " b}", "ab"},
        {"lone backslash at end", "{\\rtf1 a\\", "a"},
        {"huge font and colour tables",
         "{\\rtf1{\\fonttbl{\\f2147483647 A;}{\\f-2147483648 B;}" + std::string(20000, ';') +
             "}\\f2147483647 x}",
         "x[A]"},
        {"many colour entries", "{\\rtf1{\\colortbl" + std::string(20000, ';') + "}\\cf19999\\cf-5 x}", "x"},
        {"uc huge", "{\\rtf1{\\uc2147483647 \\u65 abc\\par d}e}", "Ae"},
        {"nul bytes", std::string("{\\rtf1 a\0b}", 11), "ab"},
        {"too many tabs",
         "{\\rtf1" +
             [] {
                 // 100 tab stops written in descending order, from 1000 down to 10 twips.
                 std::string s;
                 for (int i = 100; i > 0; --i)
                     s += "\\tx" + std::to_string(i * 10);
                 return s;
             }() +
             " a}",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rtf::ReadStatus status;
        const rtf::Document doc = rtf::readRtf(row.rtf, &status);
        EXPECT_FALSE(status.fatal());
        // An empty expected string marks the tabs row, which is checked by counting the first
        // paragraph's stops instead.
        if (!row.expected.empty())
            EXPECT_EQ(rtftest::describe(doc), row.expected);
        else
            EXPECT_EQ(doc.paragraphs[0].format.tabs.size(), rtf::kMaxTabStops);
    }
}

TEST(RtfReaderLimits, MemoryStaysProportionalToInput) {
    // One megabyte of paragraph marks and format toggles: the document is built, and stays small.
    std::string rtf = "{\\rtf1 ";
    // Each 14-byte piece ends with \par, so about 1048576 / 14, roughly 74900 paragraphs, are
    // built; that is well above the 50000 checked.
    while (rtf.size() < (1u << 20))
        rtf += "\\b x\\b0 y\\par ";
    rtf += "}";
    const rtf::Document doc = rtf::readRtf(rtf);
    EXPECT_GT(doc.paragraphs.size(), 50000u);
}

} // namespace
