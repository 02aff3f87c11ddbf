// Reading small documents: text, character and paragraph formats, special characters, Unicode and
// code pages, destinations that must not show, fields, lists, tables, pictures and objects.
#include "tests/rtf/reader_test_util.h"

#include "richedit/rtf/rtf_reader.h"

#include <gtest/gtest.h>

namespace {

// One table row: a name for the failure trace, the RTF source, and the expected
// rtftest::describe() string.
struct Case {
    const char* name;
    std::string rtf;
    std::string expected; // rtftest::describe() of the document
};

// Each row must read with ReadError::None and match its description; the row name is traced and
// the status message is printed on failure.
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rtf::ReadStatus status;
        const rtf::Document doc = rtf::readRtf(c.rtf, &status);
        EXPECT_EQ(status.error, rtf::ReadError::None) << status.message;
        EXPECT_EQ(rtftest::describe(doc), c.expected);
    }
}

// describe() joins paragraphs with " | ". A last \par adds no empty paragraph, but "\par\par"
// keeps one. Raw CR and LF bytes vanish, while a backslash before a newline ends a paragraph. The
// raw byte 0xE9 under \ansi comes out as UTF-8 C3 A9.
TEST(RtfReader, TextAndParagraphs) {
    runCases({
        {"plain text", R"({\rtf1\ansi Hello world})", "Hello world"},
        {"no version", R"({\rtf Hi})", "Hi"},
        {"final mark is the document's last", R"({\rtf1 a\par b\par})", "a | b"},
        {"empty last paragraph kept", R"({\rtf1 a\par\par})", "a | "},
        {"line ends ignored", "{\\rtf1 one\r\ntwo\n three}", "onetwo three"},
        {"backslash newline is a paragraph", "{\\rtf1 a\\\nb}", "a | b"},
        {"sect and page end paragraphs", R"({\rtf1 a\sect b\page c})", "a | b | <page>c"},
        {"escaped braces", R"({\rtf1 \{x\}\\})", "{x}\\"},
        {"control bytes dropped, tab kept", std::string("{\\rtf1 a\x01\tb}"), "a\tb"},
        {"control and Latin-1 bytes deep in long text",
         std::string("{\\rtf1\\ansi "
                     "0123456789abcdef\x01ghijklmnopqrstuv\twxyz0123456789ABCDEF\xe9tail0123456789abcdef}"),
         "0123456789abcdefghijklmnopqrstuv\twxyz0123456789ABCDEF\xC3\xA9tail0123456789abcdef"},
    });
}

// \line shows as a vertical tab, \v, and \_ as U+2011. An unknown word is dropped together with
// its number.
TEST(RtfReader, SpecialCharacters) {
    runCases({
        {"quotes and dashes", R"({\rtf1 \lquote a\rquote \ldblquote b\rdblquote \emdash\endash})",
         "\u2018a\u2019\u201Cb\u201D\u2014\u2013"},
        {"spaces and hyphens", R"({\rtf1 a\~b\-c\_d\bullet})", "a\u00A0b\u00ADc\u2011d\u2022"},
        {"tab and line", R"({\rtf1 a\tab b\line c})", "a\tb\vc"},
        {"unknown words ignored", R"({\rtf1 a\foo\bar12 b})", "ab"},
    });
}

// Colour entry 0 is empty, meaning automatic, entry 1 is FF0000 and entry 2 is 0000FF. \f1 names
// Arial, while \f0 is the default and so shows no face.
TEST(RtfReader, CharacterFormats) {
    const std::string header =
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss\fcharset0 Arial;}})"
        R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";
    runCases({
        {"bold italic toggles", header + R"(a\b b\i c\b0 d\i0 e})", "ab[b]c[b i]d[i]e"},
        {"groups restore", header + R"({\b x}y})", "x[b]y"},
        {"plain resets", header + R"(\b\i\fs40 a\plain b})", "a[b i fs40]b"},
        {"underline kinds", header + R"(\ul a\ulnone b\uldb c\uld d\ulw e\ulwave f\ulth g\uldash h\ul0 i})",
         "a[ul1]bc[ul3]d[ul4]e[ul2]f[ul8]g[ul9]h[ul5]i"},
        {"strike hidden caps protect",
         header + R"(\strike a\strike0\v b\v0\caps c\caps0\scaps d\scaps0\protect e})",
         "a[strike]b[v]c[caps]d[scaps]e[protect]"},
        {"super sub up dn", header + R"(\super a\nosupersub b\sub c\sub0\nosupersub\up6 d\up0\dn4 e})",
         "a[super]bc[sub]d[offset60]e[offset-40]"},
        {"font size and face", header + R"(\f1\fs20 a})", "a[fs20 Arial]"},
        {"colours", header + R"(\cf1 a\cf2\highlight1 b\cf0\highlight0 c\chcbpat2 d})",
         "a[fg=FF0000]b[fg=0000FF bg=FF0000]cd[bg=0000FF]"},
        {"unknown colour index is automatic", header + R"(\cf9 a})", "a"},
        {"language", header + R"(\lang1031 a})", "a[lang1031]"},
        {"unknown font falls back to deff", header + R"(\f7 a})", "a"},
    });
}

// Paragraph formats last across \par until \pard or the end of their group.
TEST(RtfReader, ParagraphFormats) {
    // Kind and leader words apply to the next \tx: \tqr\tldot makes tab1000/a2/l1, \tqc makes
    // tab3000/a1, and \tqdec\tleq makes tab4000/a3/l5. \tb500 adds a bar stop, shown as a4. Stops
    // are listed by position, whatever order they were written in. \slmult1 shows as the "m" after
    // sl360.
    runCases({
        {"alignment", R"({\rtf1 \qc a\par\qr b\par\qj c\par\pard d})", "<qc>a | <qr>b | <qj>c | d"},
        {"indents and spacing", R"({\rtf1 \li720\ri360\fi-360\sb120\sa240\sl360\slmult1 a})",
         "<li720 ri360 fi-360 sb120 sa240 sl360m>a"},
        {"tabs sorted with kinds and leaders",
         R"({\rtf1 \tx2000\tqr\tldot\tx1000\tqc\tx3000\tb500\tqdec\tleq\tx4000 a})",
         "<tab500/a4 tab1000/a2/l1 tab2000 tab3000/a1 tab4000/a3/l5>a"},
        {"pard resets", R"({\rtf1 \qc\li100 a\par\pard b})", "<qc li100>a | b"},
        {"group scoped", R"({\rtf1 {\qc a\par}b})", "<qc>a | b"},
        {"right to left", R"({\rtf1 \rtlpar a\par\ltrpar b})", "<rtl>a | b"},
    });
}

TEST(RtfReader, UnicodeAndCodePages) {
    runCases({
        {"u with fallback", R"({\rtf1\uc1 \u8364?x})", "\u20ACx"},
        {"negative u", R"({\rtf1 \u-3913?})", "\uF0B7"},
        {"uc2 skips two units", R"({\rtf1\uc2 \u21834\'82\'a0z})", "\u554Az"},
        {"uc0", R"({\rtf1\uc0 \u233 e})", "\u00E9e"},
        {"uc is group scoped", R"({\rtf1 {\uc2 \u233 ab}\u233 ab})", "\u00E9\u00E9b"},
        {"fallback ends at group", R"({\rtf1\uc3 {\u233 a}b})", "\u00E9b"},
        {"control word counts as one", R"({\rtf1\uc1 \u233\'e9 a})", "\u00E9 a"},
        {"surrogate pair", R"({\rtf1\uc1 \u-10179?\u-8704?})", "\U0001F600"},
        {"lone high surrogate", R"({\rtf1\uc1 \u-10179?a})", "\uFFFDa"},
        {"ansi hex", R"({\rtf1\ansi \'e9\'80})", "\u00E9\u20AC"},
        {"raw 8-bit", "{\\rtf1\\ansi caf\xE9}", "caf\u00E9"},
        {"ansicpg1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0})", "\u041F\u0440"},
        {"font charset wins",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 A;}{\f1\fcharset204 B;}}\f1 \'cf\f0 \'cf})",
         "\u041F[B cs204]\u00CF"},
        {"shift-jis lead and trail hex", R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'82\'a0})",
         "\u3042"},
        {"shift-jis literal trail", R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 M;}}\f0 \'83\'41\'95`})",
         "\u30A2\u63CF"},
        {"gbk", R"({\rtf1\ansi\ansicpg936 \'c4\'e3})", "\u4F60"},
        {"mac", R"({\rtf1\mac \'8e})", "\u00E9"},
        {"unknown ansicpg keeps 1252", R"({\rtf1\ansi\ansicpg99999 \'e9})", "\u00E9"},
        {"font name in code page",
         R"({\rtf1\deff1{\fonttbl{\f0\fcharset128 \'82\'6c\'82\'72;}{\f1 X;}}\f0 a})",
         "a[\uFF2D\uFF33 cs128]"},
    });
}

TEST(RtfReader, HiddenDestinations) {
    runCases({
        {"ignorable destination", R"({\rtf1 a{\*\foo hidden{\b x}}b})", "ab"},
        {"info and stylesheet", R"({\rtf1{\info{\title T}}{\stylesheet{\s1 Heading;}}a})", "a"},
        {"header footer footnote", R"({\rtf1{\header H}{\footer F}a{\footnote N}b})", "ab"},
        {"pntext and listtext", R"({\rtf1{\pntext 1.\tab}{\listtext 2.\tab}a})", "a"},
        {"nonshppict skipped", R"({\rtf1 a{\nonshppict{\pict\pngblip 00}}b})", "ab"},
        {"bin in skipped group", "{\\rtf1 a{\\*\\x\\bin3 }}}}b}", "ab"},
        {"upr reads ud", R"({\rtf1 {\upr{ansi}{\*\ud{\u20320 ?uni}}}})", "\u4F60uni"},
        {"generator and themes", R"({\rtf1{\*\generator W;}{\*\themedata 0102}a})", "a"},
    });
}

// A quoted target keeps its inner space. \l adds "#" and the anchor, while \o adds nothing. \plain
// inside the result clears bold, but the later \b is kept, and so is the link.
TEST(RtfReader, Fields) {
    runCases({
        {"hyperlink", R"({\rtf1 go {\field{\*\fldinst{HYPERLINK "http://x.org/a b"}}{\fldrslt{site}}} now})",
         "go site[link=http://x.org/a b] now"},
        {"hyperlink bare and anchor",
         R"({\rtf1{\field{\*\fldinst HYPERLINK http://y.org \\l "top" \\o "tip"}{\fldrslt y}}})",
         "y[link=http://y.org#top]"},
        {"other field shows result", R"({\rtf1{\field{\*\fldinst PAGE}{\fldrslt 3}}})", "3"},
        {"field without result", R"({\rtf1 a{\field{\*\fldinst DATE}}b})", "ab"},
        {"plain keeps the link", R"({\rtf1{\field{\*\fldinst HYPERLINK "u"}{\fldrslt\plain\b t}}x})",
         "t[b link=u]x"},
    });
}

TEST(RtfReader, Lists) {
    // In the list table row, \ilvl1 picks the second level of list 7 through \ls1. \ls5 has no
    // override, so "d" gets no list format.
    runCases({
        {"legacy bullet",
         R"({\rtf1{\pntext\'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent360{\pntxtb\'b7}}\fi-360\li720 a\par\pard b})",
         "<li720 fi-360 num1/2>a | b"},
        {"legacy numbers",
         R"({\rtf1{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta .}}a\par{\*\pn\pnlvlbody\pnucrm{\pntxtb (}{\pntxta )}}b})",
         "<num2/2 start3>a | <num6/1 start3>b"},
        {"legacy paren and plain",
         R"({\rtf1{\*\pn\pnlvlbody\pnlcltr{\pntxta )}}a\par\pard{\*\pn\pnlvlbody\pnucltr}b})",
         "<num3/0>a | <num4/3>b"},
        {"list table",
         R"({\rtf1{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0\levelstartat4{\leveltext\'02\'00.;}{\levelnumbers\'01;}}{\listlevel\levelnfc4{\leveltext\'03(\'01);}}\listid7}{\list{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}}\listid8}})"
         R"({\*\listoverridetable{\listoverride\listid7\ls1}{\listoverride\listid8\ls2}})"
         R"(\ls1 a\par\ls1\ilvl1 b\par\pard\ls2 c\par\pard\ls5 d})",
         "<num2/2 start4 ls1 lvl0>a | <num3/1 ls1 lvl1>b | <num1/2 ls2 lvl0>c | d"},
        {"list bullet char",
         R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc23{\leveltext\'01o;}}\listid1}}{\*\listoverridetable{\listoverride\listid1\ls1}}\ls1 a})",
         "<num1/2 bullet111 ls1 lvl0>a"},
    });
}

// Cells become tab-separated text in one paragraph, and \row ends it with " |row| ". In the nested
// row, the \nestcell marks end paragraphs inside the outer cell.
TEST(RtfReader, Tables) {
    runCases({
        {"cells end with tabs, rows with marks",
         R"({\rtf1\trowd\cellx100\cellx200\pard\intbl a\cell b\cell\row\pard c})", "a\tb |row| c"},
        {"empty cells", R"({\rtf1\trowd\intbl a\cell\cell c\cell\row})", "a\t\tc |row| "},
        {"nested tables are text of the outer cell",
         R"({\rtf1\intbl a\cell\itap2 b\nestcell{\*\nesttableprops\nestrow}c\nestcell\nestrow\cell\row})",
         "a\tb | c |  |row| "},
    });
}

// Five \pict groups give four objects, because the picture under \nonshppict is not read when
// \shppict is present. The space in "89504e 47" is ignored, so four bytes result.
TEST(RtfReader, Pictures) {
    rtf::ReadStatus status;
    const rtf::Document doc = rtf::readRtf(
        R"({\rtf1 a{\*\shppict{\pict\pngblip\picw10\pich20\picwgoal150\pichgoal300\picscalex50\picscaley75 89504e 47}}{\nonshppict{\pict\wmetafile8 0102}}b)"
        R"({\pict\jpegblip ffd8}{\pict\wmetafile8\picw1 0a0b}{\pict\emfblip 0}})",
        &status);
    ASSERT_EQ(status.error, rtf::ReadError::None);
    EXPECT_EQ(rtftest::describe(doc), "a{obj}b{obj}{obj}{obj}");
    ASSERT_EQ(doc.objects.size(), 4u);
    const rtf::Picture& png = doc.objects[0].picture;
    EXPECT_TRUE(doc.objects[0].isPicture);
    EXPECT_EQ(png.kind, rtf::PictureKind::Png);
    EXPECT_EQ(png.bytes, (std::vector<std::uint8_t>{0x89, 0x50, 0x4e, 0x47}));
    EXPECT_EQ(png.widthPixels, 10);
    EXPECT_EQ(png.heightPixels, 20);
    EXPECT_EQ(png.goalWidthTwips, 150);
    EXPECT_EQ(png.goalHeightTwips, 300);
    EXPECT_EQ(png.scaleX, 50);
    EXPECT_EQ(png.scaleY, 75);
    EXPECT_EQ(doc.objects[1].picture.kind, rtf::PictureKind::Jpeg);
    EXPECT_EQ(doc.objects[2].picture.kind, rtf::PictureKind::Other);
    EXPECT_EQ(doc.objects[2].picture.blipTag, "wmetafile8");
    EXPECT_EQ(doc.objects[2].picture.bytes, (std::vector<std::uint8_t>{0x0a, 0x0b}));
    EXPECT_EQ(doc.objects[3].picture.blipTag, "emfblip");
    EXPECT_TRUE(doc.objects[3].picture.bytes.empty()); // a lone hex digit is no byte
    // The picture's run holds U+FFFC as UTF-8, EF BF BC.
    EXPECT_EQ(doc.paragraphs[0].runs[1].text, "\xEF\xBF\xBC");
}

// \bin5 takes five raw bytes. The braces and backslash among them are data, so the group structure
// after them stays intact.
TEST(RtfReader, BinaryPictureData) {
    std::string rtf = "{\\rtf1{\\pict\\pngblip\\bin5 ";
    // The length argument keeps the NUL byte, which a C-string literal alone would end on.
    rtf += std::string("{\\}\0\xFF", 5);
    rtf += "}z}";
    const rtf::Document doc = rtf::readRtf(rtf);
    ASSERT_EQ(doc.objects.size(), 1u);
    EXPECT_EQ(doc.objects[0].picture.bytes, (std::vector<std::uint8_t>{'{', '\\', '}', 0, 0xFF}));
    EXPECT_EQ(rtftest::describe(doc), "{obj}z");
}

// objdata hex 414243 gives "ABC", and the picture inside \result becomes the object's picture. The
// object whose result is text shows "shown" and adds no object. The one with no result still adds
// an object, with kind None.
TEST(RtfReader, Objects) {
    const rtf::Document doc = rtf::readRtf(
        R"({\rtf1 a{\object\objemb{\*\objclass text/plain}\objw300\objh200{\*\objdata 414243}{\result{\pict\pngblip 01}}}b)"
        R"({\object\objemb{\*\objclass X}{\*\objdata 00}{\result shown}}c{\object{\*\objclass Y}{\*\objdata 0203}}})");
    EXPECT_EQ(rtftest::describe(doc), "a{obj}bshownc{obj}");
    ASSERT_EQ(doc.objects.size(), 2u);
    const rtf::EmbeddedObject& o = doc.objects[0];
    EXPECT_FALSE(o.isPicture);
    EXPECT_EQ(o.objectClass, "text/plain");
    EXPECT_EQ(o.data, (std::vector<std::uint8_t>{'A', 'B', 'C'}));
    EXPECT_EQ(o.widthTwips, 300);
    EXPECT_EQ(o.heightTwips, 200);
    EXPECT_EQ(o.picture.kind, rtf::PictureKind::Png);
    EXPECT_EQ(o.picture.bytes, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(doc.objects[1].objectClass, "Y");
    EXPECT_EQ(doc.objects[1].picture.kind, rtf::PictureKind::None);
}

// \deff1 makes font 1 the default, so its face is read past the skipped \panose and \falt groups.
// \fs20 means 20 half-points, which is 10 points, or 200 twips.
TEST(RtfReader, HeaderFacts) {
    const rtf::Document doc = rtf::readRtf(
        R"({\rtf1\ansi\ansicpg1250\deff1\deflang1045\deftab360{\fonttbl{\f0\froman\fprq2 Times;}{\f1\fswiss\fprq1\fcharset238{\*\panose 0000}{\*\falt Helv}Arial CE;}}\fs20 x})");
    EXPECT_EQ(doc.codePage, 1250u);
    EXPECT_EQ(doc.defaultLanguage, 1045);
    EXPECT_EQ(doc.defaultTabTwips, 360);
    EXPECT_EQ(doc.defaultFormat.face, "Arial CE");
    EXPECT_EQ(doc.defaultFormat.charset, 238);
    // 0x21 holds \fswiss in the high nibble and \fprq1 in the low bits.
    EXPECT_EQ(doc.defaultFormat.pitchAndFamily, 0x21);
    EXPECT_EQ(doc.paragraphs[0].runs.at(0).format.sizeTwips, 200);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.face, "Arial CE");
}

// The first two entries are each ended by ";" without braces. The braced "Gamma" has no ";", so
// its group end ends it.
TEST(RtfReader, FontTableWithoutBracesOrSemicolons) {
    const rtf::Document doc =
        rtf::readRtf(R"({\rtf1{\fonttbl\f0\fnil Alpha;\f1\fnil Beta;{\f2 Gamma}}\f1 a\f2 b})");
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.face, "Beta");
    EXPECT_EQ(doc.paragraphs[0].runs[1].format.face, "Gamma");
}

TEST(RtfReader, Errors) {
    struct ErrorCase {
        const char* name;
        std::string rtf;
        rtf::ReadError error;
        std::string message;
        std::string text;
    };
    // Byte numbers in the messages count from 1: in "{\rtf1 a}}b" the stray brace is the tenth
    // byte. Text after the document's closing brace is still read. Empty input reports no error
    // and gives empty text.
    const std::vector<ErrorCase> cases = {
        {"plain text", "hello", rtf::ReadError::NotRtf,
         "not an RTF document: it does not begin with \"{\\rtf\"", ""},
        {"wrong word", "{\\rtx1 a}", rtf::ReadError::NotRtf,
         "not an RTF document: it does not begin with \"{\\rtf\"", ""},
        {"brace only", "{", rtf::ReadError::NotRtf, "not an RTF document: it does not begin with \"{\\rtf\"",
         ""},
        {"empty", "", rtf::ReadError::None, "", ""},
        {"truncated", "{\\rtf1 a{\\b b", rtf::ReadError::Truncated,
         "the document ends inside 1 open group(s); the text read so far is kept", "ab"},
        {"text after the closing brace", "{\\rtf1 a}b\\par}", rtf::ReadError::UnmatchedClose,
         "a '}' closes no group at byte 15; it was ignored", "ab"},
        {"unmatched close", "{\\rtf1 a}}b", rtf::ReadError::UnmatchedClose,
         "a '}' closes no group at byte 10; it was ignored", "ab"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        rtf::ReadStatus status;
        const rtf::Document doc = rtf::readRtf(c.rtf, &status);
        EXPECT_EQ(status.error, c.error);
        EXPECT_EQ(status.message, c.message);
        // NotRtf is the only error kind here that is reported as fatal; every other kind keeps the
        // text read so far.
        EXPECT_EQ(status.fatal(), c.error == rtf::ReadError::NotRtf);
        EXPECT_EQ(doc.plainText(), c.text);
    }
}

} // namespace
