// What office documents hold beyond plain runs: field results written as ignorable destinations, SYMBOL
// fields, pictures of shapes, text boxes of old drawing objects, and page breaks; hostile shapes stay
// bounded. Corpus files show each of them as real programs write them.
#include "tests/rtf/reader_test_util.h"
#include "tests/support/test_support.h"

#include "richedit/rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One table row: a name that SCOPED_TRACE shows on failure, the RTF source, and the
// rtftest::describe() string the read document must produce.
struct Case {
    const char* name;
    std::string rtf;
    std::string expected; // rtftest::describe() of the document
};

// Reads each row whole with rtf::readRtf and checks two things: that no read error is reported,
// with the status message printed if one is, and that the described document matches. Because of
// the trace, a failure names its row, so nobody has to count entries in the list.
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rtf::ReadStatus status;
        const rtf::Document doc = rtf::readRtf(c.rtf, &status);
        EXPECT_EQ(status.error, rtf::ReadError::None) << status.message;
        EXPECT_EQ(rtftest::describe(doc), c.expected);
    }
}

// Prefers the directory testsupport::corpusDir() gives. If that is empty, it falls back to
// SCRIVLET_CORPUS_DIR, but only when the build defines it and it names an existing directory. An
// empty result means there is no corpus, and CorpusDocuments then skips.
std::filesystem::path corpus() {
    std::filesystem::path dir = testsupport::corpusDir();
#ifdef SCRIVLET_CORPUS_DIR
    if (dir.empty() && std::filesystem::is_directory(SCRIVLET_CORPUS_DIR)) dir = SCRIVLET_CORPUS_DIR;
#endif
    return dir;
}

// A result written as \*\fldrslt must show just as a plain \fldrslt would. A HYPERLINK instruction
// puts its target on the result's text, and a picture inside the result becomes an object. The
// last row expects the text of both results, so a field's second \fldrslt is not dropped.
TEST(RtfReaderDestinations, FieldResults) {
    runCases({
        {"ignorable result of a link",
         R"({\rtf1 Visit {\field{\*\fldinst HYPERLINK "http://example.com/"}{\*\fldrslt example}} today})",
         "Visit example[link=http://example.com/] today"},
        {"ignorable result of another field", R"({\rtf1 p{\field{\*\fldinst PAGE}{\*\fldrslt 7}}})", "p7"},
        {"ignorable result holding a picture",
         R"({\rtf1{\field{\*\fldinst INCLUDEPICTURE x}{\*\fldrslt{\*\shppict{\pict\pngblip 89}}}}})",
         "{obj}"},
        {"a second result is text as before", R"({\rtf1{\field{\*\fldinst PAGE}{\fldrslt 1}{\fldrslt 2}}})",
         "12"},
    });
}

TEST(RtfReaderDestinations, SymbolFields) {
    // Font 1 declares \fcharset2 and font 2 declares \fcharset204, and the rows expect these to
    // show on the symbol's run as cs2 and cs204.
    const std::string fonts =
        R"({\fonttbl{\f0\froman Times;}{\f1\fnil\fcharset2 Symbol;}{\f2\fcharset204 Cyr;}})";
    // In these rows the SYMBOL character replaces whatever the field result held. The \s size is
    // in points and comes out doubled as \fs, so 10 gives fs20 and 5 gives fs10. The hex code 0xCF
    // is the same as 207, so both Cyr rows give U+041F. A font named by \f but missing from the
    // table still gives its face with cs2. SYMBOL 9 and SYMBOL x show nothing. A code beyond
    // Unicode leaves the field's own result "r" in place.
    runCases({
        {"named symbol font in the table, size in points",
         "{\\rtf1" + fonts + R"(a{\field{\*\fldinst SYMBOL 183 \\f "Symbol" \\s 10}{\fldrslt\f1\fs20 x}}b})",
         "a\u00B7[fs20 Symbol cs2]b"},
        {"symbol font not in the table",
         R"({\rtf1 {\field{\*\fldinst SYMBOL 253 \\f "Wingdings" \\s 5}{\fldrslt\f10\fs10}}})",
         "\u00FD[fs10 Wingdings cs2]"},
        {"font with its own code page",
         "{\\rtf1" + fonts + R"({\field{\*\fldinst SYMBOL 207 \\f "Cyr"}{\fldrslt ?}}})",
         "\u041F[Cyr cs204]"},
        {"no font: the current one", "{\\rtf1" + fonts + R"(\f2{\field{\*\fldinst SYMBOL 0xCF}}})",
         "\u041F[Cyr cs204]"},
        {"unicode switch", R"({\rtf1{\field{\*\fldinst SYMBOL 8364 \\u}{\fldrslt ?}}})", "\u20AC"},
        {"shift-jis switch", R"({\rtf1{\field{\*\fldinst SYMBOL 33440 \\j}}})", "\u3042"},
        {"no result: shown where the field ends", R"({\rtf1 a{\field{\*\fldinst symbol 66}}c})", "aBc"},
        {"ignorable result replaced too", R"({\rtf1{\field{\*\fldinst SYMBOL 67}{\*\fldrslt C}}})", "C"},
        {"not a character",
         R"({\rtf1 a{\field{\*\fldinst SYMBOL 9}{\fldrslt}}{\field{\*\fldinst SYMBOL x}}b})", "ab"},
        {"code beyond Unicode is no symbol", R"({\rtf1 a{\field{\*\fldinst SYMBOL 99999999}{\fldrslt r}}})",
         "ar"},
    });
}

TEST(RtfReaderDestinations, ShapePictures) {
    // A shape property named pib whose value holds a 4 by 2 PNG picture. It is spliced into
    // several rows so that the same picture is tested in different surroundings.
    const std::string pib = R"({\sp{\sn pib}{\sv {\pict\pngblip\picw4\pich2 89504e47}}})";
    // A pib picture becomes the shape's one object, and the \shprslt result is dropped. A shape
    // without pib shows its result instead. A picture under any other property name, such as
    // fillBlip, gives nothing.
    runCases({
        {"picture property of a shape",
         R"({\rtf1 a{\shp{\*\shpinst\shpleft0{\sp{\sn fFilled}{\sv 1}})" + pib + "}}b}", "a{obj}b"},
        {"its result is skipped",
         R"({\rtf1 a{\shp{\*\shpinst)" + pib + R"(}{\shprslt\par{\pict\wmetafile8 0102}\par}}b})", "a{obj}b"},
        {"a shape without a picture keeps its result",
         R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 75}}}{\shprslt r}}b})", "arb"},
        {"other properties show nothing", R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn wzName}{\sv name}}}}b})", "ab"},
        {"a picture in another property is not the shape's",
         R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn fillBlip}{\sv{\pict\pngblip 01}}}}}b})", "ab"},
        {"shape picture and nonshppict",
         R"({\rtf1{\*\shppict{\pict\pngblip 01}}{\nonshppict{\pict\wmetafile8 02}}x})", "{obj}x"},
        {"shape text outside the picture stays hidden", R"({\rtf1{\shp{\*\shpinst{\shptxt hidden}}}v})", "v"},
    });
}

// The text of \dptxbxtext shows with its own paragraph formats. Since describe() joins paragraphs
// with " | ", "<qc>a[b] | z" means the text box's \par ended a centred, bold paragraph and z began
// the next one.
TEST(RtfReaderDestinations, DrawingObjectText) {
    runCases({
        {"text box text",
         R"({\rtf1 {\*\do\dobxpage\dptxbx{\dptxbxtext\qc\b a\par}\dpx1\dpy2}{\*\do\dprect\dpx3}z})",
         "<qc>a[b] | z"},
        {"nested in a group of drawing objects",
         R"({\rtf1{\*\do\dpgroup{\*\do\dptxbx{\dptxbxtext in}}\dpendgroup}})", "in"},
        {"drawing object words without a text box show nothing", R"({\rtf1 a{\*\do\dpline\dpx5 7}b})", "ab"},
    });
}

// \page ends a paragraph that already holds text and marks the next paragraph with <page>; right
// after a mark it only marks. \pagebb lasts from paragraph to paragraph until \pard. In the
// "pagebb0 and both" row, \pagebb0 cancels \pagebb for "a", and after the \par both \page and
// \pagebb mark "b".
TEST(RtfReaderDestinations, PageBreaks) {
    runCases({
        {"page inside a paragraph ends it", R"({\rtf1 a\page b})", "a | <page>b"},
        {"page after a mark starts the next paragraph", R"({\rtf1 a\par\page b\par c})", "a | <page>b | c"},
        {"page in its own paragraph", R"({\rtf1 a\par\page\par b})", "a | <page> | b"},
        {"page in a group", R"({\rtf1 a\par{\page}b})", "a | <page>b"},
        {"page at the very start", R"({\rtf1\page a})", "<page>a"},
        {"pagebb is a paragraph property", R"({\rtf1 a\par\pagebb b\par c\par\pard d})",
         "a | <pagebb>b | <pagebb>c | d"},
        {"pagebb0 and both", R"({\rtf1\pagebb\pagebb0 a\par\page\pagebb b})", "a | <pagebb page>b"},
        {"sect still ends a paragraph", R"({\rtf1 a\sect b})", "a | b"},
    });
}

TEST(RtfReaderDestinations, HostileShapesStayBounded) {
    // Shapes inside shapes: only the outermost instance is read, whatever the depth.
    std::string nested = "{\\rtf1 a";
    // Each piece leaves its \shp and \shpinst groups open: the \sn, \pict, \sv and \sp groups
    // close inside the piece. So each new shape sits inside the previous instance, and its
    // one-byte picture is hex "0" followed by a digit.
    for (int i = 0; i < 500; ++i)
        nested +=
            "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv{\\pict\\pngblip 0" + std::to_string(i % 10) + "}}}";
    // Two braces per piece close the \shpinst and \shp left open by every piece, so "b" lands back
    // at the outer level.
    for (int i = 0; i < 500; ++i)
        nested += "}}";
    nested += "b}";
    rtf::ReadStatus status;
    rtf::Document doc = rtf::readRtf(nested, &status);
    EXPECT_EQ(status.error, rtf::ReadError::None) << status.message;
    EXPECT_EQ(rtftest::describe(doc), "a{obj}b");

    // Many picture properties in one shape: the last one is its picture, the others are let go.
    std::string many = "{\\rtf1{\\shp{\\*\\shpinst";
    // 2000 pib properties, each holding the two-byte picture 0102. The test expects exactly one
    // object with 2 bytes, so only a single picture survives.
    for (int i = 0; i < 2000; ++i)
        many += "{\\sp{\\sn pib}{\\sv{\\pict\\pngblip 0102}}}";
    many += "}}}";
    doc = rtf::readRtf(many);
    ASSERT_EQ(doc.objects.size(), 1u);
    EXPECT_EQ(doc.objects[0].picture.bytes.size(), 2u);

    // A property name of any length is cut; a picture inside a name or a value of another shape part
    // is no picture.
    doc = rtf::readRtf("{\\rtf1{\\shp{\\*\\shpinst{\\sp{\\sn " + std::string(100000, 'p') +
                       "ib}{\\sv{\\pict\\pngblip 01}}}{\\sp{\\sn{\\pict\\pngblip 01}}}}}x}");
    // The long name would end in "pib" only if it were kept in full, yet no object is expected.
    // The second property carries its picture inside \sn, and that also gives none.
    EXPECT_EQ(rtftest::describe(doc), "x");

    // Properties and values outside a shape instance are skipped as before.
    EXPECT_EQ(rtftest::describeRtf(R"({\rtf1 a{\sp{\sn pib}{\sv{\pict\pngblip 01}}}{\sv t}{\sn u}b})"), "ab");
}

TEST(RtfReaderDestinations, CorpusDocuments) {
    const std::filesystem::path dir = corpus();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    // Each row gives a path under the corpus, the object count, the plain text after
    // collapseSpace, and a piece that describe() must contain. The piece "" is found in any
    // string, so rows that give "" check only the count and the text.
    struct File {
        const char* path;
        std::size_t objects;
        std::string text;          // collapsed plain text
        const char* describedPart; // a piece of rtftest::describe(), or ""
    };
    const File files[] = {
        {"libreoffice/fdo49893.rtf", 1, "\uFFFC", ""},                         // a shape's picture property
        {"libreoffice/fdo52989.rtf", 1, "\uFFFC", ""},                         // \shppict
        {"libreoffice/graphic-object-fliph.rtf", 1, "\uFFFC", ""},             // \shppict with \picprop
        {"libreoffice/165333.rtf", 0, "\u00FD", "\u00FD[fs10 Wingdings cs2]"}, // SYMBOL field
        {"libreoffice/do-dhgt-old.rtf", 0, "a b", ""},                         // \dptxbxtext
        {"libreoffice/dplinehollow.rtf", 0, "textbox without border", ""},
        {"libreoffice/fdo44176.rtf", 0, "First page has no header. Second page has a header.",
         "<pagebb>Second page"},
        {"libreoffice/fdo73241.rtf", 0, "Before. First cell Second cell After.", "<page>First cell"},
        {"libreoffice/fdo48440.rtf", 0, "first page second page", "<page> | "},
        {"pandoc/link.rtf", 0, "pandoc", "pandoc[link=http://pandoc.org]"},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.path);
        const std::filesystem::path path = dir / f.path;
        // A missing file is skipped on its own, so a partial corpus still checks the files it has.
        if (!std::filesystem::exists(path)) continue;
        rtf::ReadStatus status;
        const rtf::Document doc = rtf::readRtf(testsupport::readFile(path), &status);
        // Only a fatal status fails here. Real files may carry non-fatal read errors, so
        // status.error is not required to be None.
        EXPECT_FALSE(status.fatal());
        EXPECT_EQ(doc.objects.size(), f.objects);
        EXPECT_EQ(rtftest::collapseSpace(doc.plainText()), f.text);
        // On a mismatch the whole described document is printed, so the piece can be looked for by
        // eye.
        EXPECT_NE(rtftest::describe(doc).find(f.describedPart), std::string::npos) << rtftest::describe(doc);
    }
}

} // namespace
