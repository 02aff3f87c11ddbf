// Text files with a byte-order mark: UTF-8, UTF-16 little- and big-endian are read as what they
// are, streamed in pieces (pairs and surrogates split between pieces, an odd last byte), and saved
// as text back in the same encoding with the same mark; text without a mark reads as before.
#include "document_test_support.h"

#include "richtext/document_files.h"

using namespace richtexttest;

namespace {

class TextEncodingTest : public DocumentTest {};

std::string utf16(const std::u16string& units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        const char low = char(u & 0xFF), high = char(u >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST_F(TextEncodingTest, MarkedFilesReadAsTheirEncodingAndSaveBackByteForByte) {
    // Long enough that the reads come in several pieces, with a surrogate pair across every
    // piece boundary somewhere: 3 units of text and 2 of a pair repeat out of step with 64 KiB.
    std::u16string longText;
    while (longText.size() < 90000)
        longText += u"ab\u00E9\U0001F600";
    std::string longUtf8;
    for (std::size_t i = 0; i < longText.size(); i += 5)
        longUtf8 += "ab\xC3\xA9\xF0\x9F\x98\x80";

    struct Case {
        const char* name;
        std::string bytes;
        std::string text; // UTF-8
    };
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBFH\xC3\xA9llo\r\nworld", "H\xC3\xA9llo\rworld"},
        {"UTF-16 little-endian", utf16(u"Hello\r\nw\u00F6rld", false), "Hello\rw\xC3\xB6rld"},
        {"UTF-16 big-endian", utf16(u"Hello\r\nw\u00F6rld", true), "Hello\rw\xC3\xB6rld"},
        {"UTF-16 little-endian, a surrogate pair", utf16(u"smile \U0001F600", false),
         "smile \xF0\x9F\x98\x80"},
        {"UTF-16 big-endian, a surrogate pair", utf16(u"smile \U0001F600", true), "smile \xF0\x9F\x98\x80"},
        {"UTF-16 little-endian, long", utf16(longText, false), longUtf8},
        {"UTF-16 big-endian, long", utf16(longText, true), longUtf8},
        {"UTF-16, nothing but the mark", "\xFF\xFE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = variableDocument();
        const std::string name = write("in.txt", c.bytes);
        EXPECT_EQ(doc->LoadFromFile(name.c_str(), false), int(c.bytes.size()));
        EXPECT_EQ(host.text(), c.text);
        ASSERT_GE(doc->SaveToFile(file("out.txt").c_str(), kTextFormat), 0);
        EXPECT_TRUE(read("out.txt") == c.bytes) << "written back differently";
    }
}

TEST_F(TextEncodingTest, AnOddLastByteOfUtf16IsNoCharacter) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        auto doc = variableDocument();
        const std::string whole = utf16(u"odd", bigEndian);
        doc->LoadFromFile(write("odd.txt", whole + "\x41").c_str(), false);
        EXPECT_EQ(host.text(), "odd");
        doc->SaveToFile(file("odd.txt").c_str(), kTextFormat);
        EXPECT_EQ(read("odd.txt"), whole);
    }
}

TEST_F(TextEncodingTest, TextWithoutAMarkReadsAsBeforeAndRtfKeepsNoMark) {
    auto doc = variableDocument();
    // UTF-8, with a stray byte taken as Windows-1252.
    doc->LoadFromFile(write("plain.txt", "caf\xE9 and caf\xC3\xA9").c_str(), false);
    EXPECT_EQ(host.text(), "caf\xC3\xA9 and caf\xC3\xA9");
    doc->SaveToFile(file("plain.txt").c_str(), kTextFormat);
    EXPECT_EQ(read("plain.txt"), "caf\xC3\xA9 and caf\xC3\xA9");
    // A UTF-16 file saved as RTF is RTF through and through; as text again, UTF-16 once more.
    doc->LoadFromFile(write("wide.txt", utf16(u"wide", false)).c_str(), false);
    doc->SaveToFile(file("wide.rtf").c_str(), kRtfFormat);
    EXPECT_EQ(read("wide.rtf").substr(0, 5), "{\\rtf");
    doc->SaveToFile(file("wide.txt").c_str(), kTextFormat);
    EXPECT_EQ(read("wide.txt"), utf16(u"wide", false));
    // A document from memory has no file encoding.
    doc->LoadFromString("fresh");
    doc->SaveToFile(file("fresh.txt").c_str(), kTextFormat);
    EXPECT_EQ(read("fresh.txt"), "fresh");
}

TEST_F(TextEncodingTest, MarksAndSwappingInPiecesOfAnyLength) {
    struct Case {
        std::string head;
        TextEncoding encoding;
        std::size_t length;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFx", TextEncoding::Utf8Mark, 3},
        {"\xFF\xFEx", TextEncoding::Utf16LE, 2},
        {"\xFE\xFFx", TextEncoding::Utf16BE, 2},
        {"\xEF\xBB", TextEncoding::Plain, 0},
        {"\xFFx", TextEncoding::Plain, 0},
        {"plain", TextEncoding::Plain, 0},
        {"", TextEncoding::Plain, 0},
    };
    for (const Case& c : cases) {
        std::size_t length = 99;
        EXPECT_EQ(detectByteOrderMark(c.head.data(), c.head.size(), &length), c.encoding) << c.head;
        EXPECT_EQ(length, c.length) << c.head;
    }
    const std::string data = "0123456789abcdefg";
    std::string whole = data.substr(0, 16);
    Utf16Swapper::swapPairs(whole.data(), whole.size());
    for (std::size_t piece : {1u, 2u, 3u, 5u, 16u}) {
        Utf16Swapper swapper;
        std::string out;
        for (std::size_t at = 0; at < data.size(); at += piece)
            out += swapper.swap(std::string_view(data).substr(at, piece));
        EXPECT_EQ(out, whole) << piece;
        EXPECT_TRUE(swapper.waiting());
        EXPECT_EQ(swapper.carry(), 'g');
    }
}

} // namespace
