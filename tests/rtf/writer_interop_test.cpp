// RTF that every reader reads alike: text in any code page survives a reader that ignores \ansicpg and
// \fcharset (as many do), while Windows-1252 text stays compact; page breaks are written back as
// \page and \pagebb; and what the reader now keeps (field results, SYMBOL characters, shape pictures,
// text boxes, page breaks) comes back the same after a save.
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"
#include "tests/rtf/writer_test_docs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rtf;
using namespace writertest;

namespace {

// The RTF as a reader sees it that knows no code page but Windows-1252: the words that name other
// code pages are gone.
std::string withoutCodePages(std::string rtf) {
    // Each word is removed together with its digits and one space delimiter:
    // "{\f0\fswiss\fcharset204 Arial;}" becomes "{\f0\fswiss Arial;}".
    for (const std::string word : {"\\ansicpg", "\\fcharset", "\\cpg"}) {
        // The search resumes at the same position, since erasing moves the following text there.
        for (std::size_t at = rtf.find(word); at != std::string::npos; at = rtf.find(word, at)) {
            std::size_t end = at + word.size();
            while (end < rtf.size() && rtf[end] >= '0' && rtf[end] <= '9')
                ++end;
            // Only one space is removed: it is the control word's delimiter, and any further space
            // is text.
            if (end < rtf.size() && rtf[end] == ' ') ++end;
            rtf.erase(at, end - at);
        }
    }
    return rtf;
}

// One script case: UTF-8 text, the run's font with its charset, and the document's code page.
struct ScriptRow {
    const char* name;
    std::string text; // UTF-8
    CharFormat format;
    std::uint32_t codePage; // the document's \ansicpg
};

std::vector<ScriptRow> scriptRows() {
    return {
        {"Windows-1252", "caf\xC3\xA9 \xE2\x82\xAC \xC5\x93", arial(), 1252},
        {"Cyrillic in a charset-204 font", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         withCharset(204), 1252},
        {"Czech under ansicpg1250",
         "P\xC5\x99\xC3\xAD\x6C\x69\xC5\xA1 \xC5\xBE\x6C\x75\xC5\xA5ou\xC4\x8Dk\xC3\xBD", arial(), 1250},
        {"Greek in a charset-161 font", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", withCharset(161), 1252},
        {"Hebrew in a charset-177 font", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", withCharset(177), 1252},
        {"Japanese in a charset-128 font", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\x82\xEF\xBD\xB1 x",
         withCharset(128, "MS Mincho"), 1252},
        {"Cyrillic under ansicpg1251", "\xD0\x94\xD0\xB0 da", arial(), 1251},
        {"symbol font glyphs and Latin-1", "\xEF\x82\xB7\xC2\xB7\xEF\x80\xA0", withCharset(2, "Symbol"),
         1252},
    };
}

// Each case must be 7-bit and read back to the same text with and without the code page words. It
// must also write the same bytes twice.
TEST(RtfWriterInterop, EveryScriptReadsTheSameWithoutCodePages) {
    for (const ScriptRow& row : scriptRows()) {
        SCOPED_TRACE(row.name);
        Document d = doc({para({run(row.text, row.format)})});
        d.codePage = row.codePage;
        const std::string written = writeRtf(d);
        // With every byte below 0x80, text outside ASCII can appear only as escapes.
        for (unsigned char c : written)
            ASSERT_LT(c, 0x80) << written;
        EXPECT_EQ(readRtf(written).plainText(), row.text) << written;
        // Reading with \ansicpg, \fcharset and \cpg removed must still give the same text, so no
        // character may depend on those words.
        EXPECT_EQ(readRtf(withoutCodePages(written)).plainText(), row.text) << written;
        EXPECT_EQ(writeRtf(d), written) << "the same document gives the same bytes";
    }
}

TEST(RtfWriterInterop, CompactWhereNothingIsMisread) {
    // body is the run's text as expected between the font size and the paragraph mark.
    struct Row {
        const char* name;
        std::string text;
        CharFormat format;
        std::uint32_t codePage;
        std::string body; // what the run's text is written as
    };
    const Row rows[] = {
        {"Windows-1252 keeps \\'xx", "caf\xC3\xA9\xE2\x82\xAC", arial(), 1252, R"(caf\'e9\'80)"},
        {"a letter 1250 and 1252 share stays \\'xx; one they do not gets \\u with its 1250 byte",
         "\xC3\xA9\xC4\x8D", arial(), 1250, R"(\'e9\u269\'e8)"},
        {"outside the code page: \\u with a plain look-alike", "\xC4\x8D", arial(), 1252, R"(\u269 c)"},
        {"a symbol glyph gets \\u with its symbol byte", "\xEF\x82\xB7", withCharset(2, "Symbol"), 1252,
         R"(\u-3913\'b7)"},
        {"Latin-1 in a symbol font stays \\'xx", "\xC2\xB7", withCharset(2, "Symbol"), 1252, R"(\'b7)"},
        {"half-width katakana has a one-byte fallback", "\xEF\xBD\xB1", withCharset(128, "Mincho"), 1252,
         R"(\u-143\'b1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document d = doc({para({run(row.text, row.format)})});
        d.codePage = row.codePage;
        const std::string written = writeRtf(d);
        EXPECT_NE(written.find("\\fs20" + std::string(row.body[0] == '\\' ? "" : " ") + row.body + "\\par"),
                  std::string::npos)
            << written;
    }
}

TEST(RtfWriterInterop, PageBreaks) {
    ParaFormat page;
    page.afterPageBreak = true;
    ParaFormat before;
    before.pageBreakBefore = true;
    ParaFormat centeredPage = aligned(Alignment::Center);
    centeredPage.afterPageBreak = true;
    // The expected header with Arial as the only font and no colour table.
    const std::string head =
        R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Arial;}})"
        "\r\n"
        R"(\viewkind4\uc1)";
    struct Row {
        const char* name;
        Document document;
        std::string expected;
    };
    // With only afterPageBreak set, \page follows the previous \par and the paragraph needs no
    // \pard. With other properties as well, \page comes first, then \pard and the properties.
    // pageBreakBefore is a paragraph property written as \pagebb after \pard, so the next plain
    // paragraph needs a \pard of its own.
    const Row rows[] = {
        {"\\page after the previous mark, no \\pard of its own",
         doc({para({run("a")}), para({run("b")}, page), para({run("c")})}),
         head + "\\pard\\f0\\fs20 a\\par\r\n\\page b\\par\r\nc\\par\r\n}\r\n"},
        {"\\page before the new paragraph's properties",
         doc({para({run("a")}), para({run("b")}, centeredPage)}),
         head + "\\pard\\f0\\fs20 a\\par\r\n\\page\\pard\\qc b\\par\r\n}\r\n"},
        {"\\pagebb with the paragraph's properties",
         doc({para({run("a")}), para({run("b")}, before), para({run("c")})}),
         head + "\\pard\\f0\\fs20 a\\par\r\n\\pard\\pagebb b\\par\r\n\\pard c\\par\r\n}\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string written = writeRtf(row.document);
        // The output is checked byte for byte, then every paragraph's format must read back equal.
        EXPECT_EQ(written, row.expected);
        const Document back = readRtf(written);
        // ASSERT before the loop indexes both lists.
        ASSERT_EQ(back.paragraphs.size(), row.document.paragraphs.size());
        for (std::size_t i = 0; i < back.paragraphs.size(); ++i)
            EXPECT_TRUE(back.paragraphs[i].format == row.document.paragraphs[i].format) << i;
    }
}

// Load, save, load: the same text, formats and objects.
TEST(RtfWriterInterop, WhatTheReaderKeepsSurvivesASave) {
    const char* const documents[] = {
        R"({\rtf1 Visit {\field{\*\fldinst HYPERLINK "http://example.com/"}{\*\fldrslt example}} today})",
        R"({\rtf1{\fonttbl{\f0 Times;}{\f1\fcharset2 Symbol;}}a{\field{\*\fldinst SYMBOL 183 \\f "Symbol" \\s 10}{\fldrslt x}}b)"
        R"({\field{\*\fldinst SYMBOL 253 \\f "Wingdings"}}c})",
        R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn pib}{\sv {\pict\pngblip\picw4\pich2 89504e47}}}}{\shprslt r}}b})",
        R"({\rtf1 {\*\do\dptxbx{\dptxbxtext\qc\b box\par}}after})",
        R"({\rtf1 a\page b\par\page\par\pagebb c\par\pard d\page})",
        R"({\rtf1\ansi\ansicpg1250 P\'f8\'edli\'9a {\fonttbl{\f1\fcharset204 Cyr;}}\f1 \'cf\'f0\'e8})",
        R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}\f1 \u-3913?\'b7})",
    };
    for (const char* rtf : documents) {
        SCOPED_TRACE(rtf);
        const Document first = readRtf(rtf);
        const std::string written = writeRtf(first);
        // Read, write, read: the second reading must equal the first in text, paragraphs and
        // objects.
        const Document second = readRtf(written);
        EXPECT_EQ(second.plainText(), first.plainText()) << written;
        EXPECT_TRUE(second.paragraphs == first.paragraphs) << written;
        EXPECT_TRUE(second.objects == first.objects) << written;
        // The written form must also read the same with code page words removed, even where the
        // input relied on \ansicpg1250 and \fcharset204.
        EXPECT_EQ(readRtf(withoutCodePages(written)).plainText(), first.plainText()) << written;
    }
}

} // namespace
