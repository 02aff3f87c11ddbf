// Writer faults found in review: names and addresses with RTF's own syntax characters, characters
// outside the font's code page, bare objects, and byte-identical output for documents with many fonts.
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"
#include "tests/rtf/writer_test_docs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rtf;
using namespace writertest;

namespace {

// One case: make builds a fresh document, and an empty mustContain skips the substring check.
struct Row {
    const char* name;
    std::function<Document()> make;
    std::string mustContain; // a piece of the written RTF, or empty
};

// Arial with the link flag set and the given target.
CharFormat linked(std::string target) {
    CharFormat f = arial();
    f.link = true;
    f.linkTarget = std::move(target);
    return f;
}

TEST(RtfWriterHardening, WritesWhatReadsBack) {
    // The font row writes the semicolon as a hex escape and escapes braces and backslash, so the
    // ';' that ends the entry is the only bare one. The link row quotes twice. For the field
    // instruction a backslash becomes two and a quote gets a backslash, then RTF doubles every
    // backslash. So each backslash ends up as four, and each quote as two backslashes and the
    // quote.
    const std::vector<Row> rows = {
        {"font name with ; { } and \\", [] { return doc({para({run("x", withCharset(0, "A;B{c}\\d"))})}); },
         "A\\'3bB\\{c\\}\\\\d;}"},
        {"character beyond the BMP",
         [] {
             return doc({para({run("a\xF0\x9F\x98\x80"
                                   "b")})});
         },
         "a\\u-10179?\\u-8704?b"},
        {"character at 0x8000 and above", [] { return doc({para({run("\xE9\xBE\x8D")})}); }, "\\u-24691?"},
        {"double-byte text with a character the page lacks",
         [] { return doc({para({run("\xE3\x81\x82\xC4\x81", withCharset(128, "Mincho"))})}); },
         "\\u12354?\\u257 a"},
        {"link address with quotes and backslashes",
         [] { return doc({para({run("x", linked("C:\\dir\\a \"q\".htm"))})}); },
         "HYPERLINK \"C:\\\\\\\\dir\\\\\\\\a \\\\\"q\\\\\".htm\""},
        {"object with a class and no data",
         [] {
             // objectRun(0) points at d.objects[0]. With no data the objdata group is still
             // written, empty.
             Document d = doc({para({run("a"), objectRun(0), run("b")})});
             d.objects = {object("application/x-empty", "", Picture{})};
             return d;
         },
         "{\\*\\objdata}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Document original = row.make();
        const std::string written = writeRtf(original);
        if (!row.mustContain.empty()) {
            EXPECT_NE(written.find(row.mustContain), std::string::npos) << written;
        }
        ReadStatus status;
        const Document back = readRtf(written, &status);
        EXPECT_EQ(status.error, ReadError::None) << status.message;
        // ASSERT, so the loop below never indexes past the shorter list.
        ASSERT_EQ(back.paragraphs.size(), original.paragraphs.size()) << written;
        for (std::size_t i = 0; i < back.paragraphs.size(); ++i)
            EXPECT_TRUE(back.paragraphs[i].runs == original.paragraphs[i].runs) << written;
        EXPECT_TRUE(back.objects == original.objects) << written;
        // Writing what was read must give the same bytes, so a second save changes nothing.
        EXPECT_EQ(writeRtf(back), written);
    }
}

// A font entry with no face must not break the font table: the next run still reads back as Arial.
TEST(RtfWriterHardening, EmptyFaceNameStillParses) {
    const Document d = doc({para({run("x", withCharset(0, "")), run("y")})});
    const std::string written = writeRtf(d);
    ReadStatus status;
    const Document back = readRtf(written, &status);
    EXPECT_EQ(status.error, ReadError::None);
    EXPECT_EQ(back.plainText(), "xy");
    EXPECT_EQ(back.paragraphs[0].runs.back().format.face, "Arial");
}

TEST(RtfWriterHardening, ManyFontsAreDeterministic) {
    Document d;
    // 300 runs, from "Face 300" down to "Face 1". A number divisible by 3 gets charset 238 and any
    // other gets 0, so the first run, 300, becomes \f0 with \fcharset238.
    for (int i = 300; i > 0; --i)
        d.paragraphs.front().runs.push_back(
            run(std::to_string(i), withCharset(std::uint8_t(i % 3 ? 0 : 238), "Face " + std::to_string(i))));
    const std::string first = writeRtf(d);
    // Two writes of one document must match byte for byte.
    EXPECT_EQ(writeRtf(d), first);
    // Fonts are numbered in order of first use.
    EXPECT_NE(first.find("{\\f0\\fswiss\\fcharset238 Face 300;}"), std::string::npos);
    const Document back = readRtf(first);
    ASSERT_EQ(back.paragraphs.front().runs.size(), d.paragraphs.front().runs.size());
    EXPECT_TRUE(back.paragraphs.front().runs == d.paragraphs.front().runs);
}

// A run per font and colour, tens of thousands of them: the tables must come out complete and in
// order of first use (a linear table search made this quadratic).
TEST(RtfWriterHardening, TablesOfAnySize) {
    // Each run has its own face and colour, so both tables get 20000 entries. The last font is
    // \f19999 because numbering starts at 0, in order of first use.
    constexpr int kRuns = 20000;
    Document d;
    for (int i = 0; i < kRuns; ++i) {
        CharFormat f = arial();
        f.face = "F" + std::to_string(i);
        f.autoTextColor = false;
        f.textColor = ColorRef(i);
        d.paragraphs.front().runs.push_back(run("x", f));
    }
    const std::string out = writeRtf(d);
    EXPECT_NE(out.find("{\\f19999\\fswiss\\fcharset0 F19999;}"), std::string::npos);
    const Document back = readRtf(out);
    ASSERT_EQ(back.paragraphs.front().runs.size(), std::size_t(kRuns));
    EXPECT_EQ(back.paragraphs.front().runs.back().format.face, "F19999");
    // The last colour survives the read as well as the last face.
    EXPECT_EQ(back.paragraphs.front().runs.back().format.textColor, ColorRef(kRuns - 1));
}

} // namespace
