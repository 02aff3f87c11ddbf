// The RTF writer's exact output for small documents: header and tables, format deltas, escapes and
// code pages, paragraphs, lists, pictures and objects.
#include "richedit/rtf/rtf_writer.h"
#include "tests/rtf/writer_test_docs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rtf;
using namespace writertest;

namespace {

// The font table entry that arial() runs are expected to produce: font 0, family swiss, charset 0.
const std::string kArial = R"({\f0\fswiss\fcharset0 Arial;})";

// Builds the expected start of output for Windows-1252, language 1033 and font 0 as the default.
// Rows that set another code page, language or default tab spell out their header instead.
std::string header(const std::string& fonts, const std::string& colors = {}) {
    std::string s = R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl)" + fonts + "}\r\n";
    // The colour table opens with an empty entry, so written colours start at index 1 and index 0
    // stays the automatic colour.
    if (!colors.empty()) s += R"({\colortbl ;)" + colors + "}\r\n";
    return s + R"(\viewkind4\uc1)";
}

// One case: make builds the document and expected is the exact RTF.
struct Row {
    const char* name;
    std::function<Document()> make;
    std::string expected;
};

// All rows share one set of write options, and each row's document is built fresh.
void checkRows(const std::vector<Row>& rows, const WriteOptions& options = {}) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(writeRtf(row.make(), options), row.expected);
    }
}

} // namespace

TEST(RtfWriter, HeaderAndFontTable) {
    CharFormat courier = arial();
    courier.face = "Courier New";
    courier.pitchAndFamily = 0x31; // modern, fixed pitch
    CharFormat times = arial();
    times.face = "Times New Roman";
    // Per the expected table, the low bits give \fprq and the high four bits the family: 0x12
    // gives \froman\fprq2, and 0x31 gives \fmodern\fprq1.
    times.pitchAndFamily = 0x12;
    checkRows({
        {"classic hello",
         [] {
             // "\b" needs a delimiter space before the letters of "bold". The font and size are
             // written once, at the start of the first run, and after that only changes are
             // written.
             return doc({para({run("Hello "), run("bold", bold())})});
         },
         header(kArial) + R"(\pard\f0\fs20 Hello \b bold\par)"
                          "\r\n}\r\n"},
        {"empty document names its default font", [] { return Document{}; },
         header(R"({\f0\fnil\fcharset0 Times New Roman;})") + R"(\pard\f0\fs24\par)"
                                                              "\r\n}\r\n"},
        {"only used fonts, in order of first use, with pitch",
         [=] {
             Document d = doc({para({run("a", courier), run("b", times), run("c", courier)})});
             // The default face is left out of the table because no run uses it. Courier's second
             // use reuses \f0. The empty-document row shows the default format written as Times
             // New Roman under \fnil at \fs24.
             d.defaultFormat.face = "Unused Face";
             return d;
         },
         header(
             R"({\f0\fmodern\fprq1\fcharset0 Courier New;}{\f1\froman\fprq2\fcharset0 Times New Roman;})") +
             R"(\pard\f0\fs20 a\f1 b\f0 c\par)"
             "\r\n}\r\n"},
        {"one face in two charsets is two fonts",
         [] {
             // One face with charsets 0 and 204 gives two entries, \f0 and \f1.
             return doc({para({run("a"), run("b", withCharset(204))})});
         },
         header(kArial + R"({\f1\fswiss\fcharset204 Arial;})") + R"(\pard\f0\fs20 a\f1 b\par)"
                                                                 "\r\n}\r\n"},
        {"document code page, language and default tab",
         [] {
             Document d = doc({para({run("x")})});
             // 1250 shows in \ansicpg, 1045 in \deflang, and the tab width as \deftab360 just
             // before \viewkind4.
             d.codePage = 1250;
             d.defaultLanguage = 1045;
             d.defaultTabTwips = 360;
             return d;
         },
         R"({\rtf1\ansi\ansicpg1250\deff0\deflang1045{\fonttbl{\f0\fswiss\fcharset0 Arial;}})"
         "\r\n"
         R"(\deftab360\viewkind4\uc1\pard\f0\fs20 x\par)"
         "\r\n}\r\n"},
        {"face names are escaped", [] { return doc({para({run("x", withCharset(0, "Odd{Face}"))})}); },
         header(R"({\f0\fswiss\fcharset0 Odd\{Face\};})") + R"(\pard\f0\fs20 x\par)"
                                                            "\r\n}\r\n"},
    });
}

TEST(RtfWriter, CharacterFormatDeltas) {
    // Copies the Arial format and applies one change, so each format differs from plain Arial only
    // where named.
    auto with = [](auto change) {
        CharFormat f = arial();
        change(f);
        return f;
    };
    const CharFormat italic = with([](CharFormat& f) { f.italic = true; });
    const CharFormat struck = with([](CharFormat& f) {
        f.strikeout = true;
        f.hidden = true;
    });
    const CharFormat caps = with([](CharFormat& f) {
        f.caps = true;
        f.smallCaps = true;
        f.protect = true;
    });
    const CharFormat sup = with([](CharFormat& f) { f.vertical = VerticalPosition::Superscript; });
    const CharFormat sub = with([](CharFormat& f) {
        f.vertical = VerticalPosition::Subscript;
        f.offsetTwips = -60;
    });
    const CharFormat raised = with([](CharFormat& f) { f.offsetTwips = 40; });
    const CharFormat big = with([](CharFormat& f) {
        // 285 twips is 28.5 half points, written rounded as \fs29.
        f.sizeTwips = 285;
        f.lcid = 1049;
    });
    checkRows({
        {"toggles on and off",
         [=] {
             // Turning a toggle on writes its bare word, and turning it off writes the word with
             // 0. In the first run the toggles come before \f0\fs20.
             return doc({para({run("a", italic), run("b", struck), run("c", caps), run("d")})});
         },
         header(kArial) +
             R"(\pard\i\f0\fs20 a\i0\strike\v b\strike0\v0\caps\scaps\protect c\caps0\scaps0\protect0 d\par)"
             "\r\n}\r\n"},
        {"vertical position and offsets",
         [=] {
             return doc({para({run("a", sup), run("b", sub), run("c", raised), run("d")})});
         },
         header(kArial) + R"(\pard\super\f0\fs20 a\sub\dn6 b\nosupersub\up4 c\up0 d\par)"
                          "\r\n}\r\n"},
        {"size rounds to half points; a language is taken back with \\plain",
         [=] {
             // No word here undoes \lang alone. \plain resets every character property, so \f0 and
             // \fs20 must be written again after it.
             return doc({para({run("a", big), run("b")})});
         },
         header(kArial) + R"(\pard\lang1049\f0\fs29 a\plain\f0\fs20 b\par)"
                          "\r\n}\r\n"},
        {"unchanged formats write nothing, across paragraphs too",
         [=] {
             // The second italic run and the italic second paragraph add no words and no \pard.
             return doc({para({run("a", italic), run("b", italic)}), para({run("c", italic)})});
         },
         header(kArial) + R"(\pard\i\f0\fs20 ab\par)"
                          "\r\nc\\par\r\n}\r\n"},
    });
}

TEST(RtfWriter, UnderlineKinds) {
    const std::pair<Underline, const char*> kinds[] = {
        {Underline::Single, "\\ul"},           {Underline::Words, "\\ulw"},
        {Underline::Double, "\\uldb"},         {Underline::Dotted, "\\uld"},
        {Underline::Dash, "\\uldash"},         {Underline::DashDot, "\\uldashd"},
        {Underline::DashDotDot, "\\uldashdd"}, {Underline::Wave, "\\ulwave"},
        {Underline::Thick, "\\ulth"},
    };
    for (const auto& [kind, word] : kinds) {
        SCOPED_TRACE(word);
        CharFormat f = arial();
        f.underline = kind;
        EXPECT_EQ(writeRtf(doc({para({run("u", f), run("n")})})), header(kArial) + "\\pard" + word +
                                                                      R"(\f0\fs20 u\ulnone n\par)"
                                                                      "\r\n}\r\n");
    }
}

TEST(RtfWriter, ColourTable) {
    const ColorRef red = makeColor(255, 0, 0);
    const ColorRef yellow = makeColor(255, 255, 0);
    checkRows({
        {"text and highlight colours in order of first use; automatic is 0",
         [=] {
             return doc({para({run("r", colored(red)), run("y", highlighted(yellow)),
                               run("ry", colored(red, highlighted(yellow))), run("n")})});
         },
         header(kArial, R"(\red255\green0\blue0;\red255\green255\blue0;)") +
             R"(\pard\cf1\f0\fs20 r\cf0\highlight2 y\cf1 ry\cf0\highlight0 n\par)"
             "\r\n}\r\n"},
        {"one colour used as text and back colour has one entry",
         [=] { return doc({para({run("a", colored(yellow, highlighted(yellow)))})}); },
         header(kArial, R"(\red255\green255\blue0;)") + R"(\pard\cf1\highlight1\f0\fs20 a\par)"
                                                        "\r\n}\r\n"},
        {"no colour table without colours", [] { return doc({para({run("a")})}); },
         header(kArial) + R"(\pard\f0\fs20 a\par)"
                          "\r\n}\r\n"},
    });
}

TEST(RtfWriter, TextEscapesAndDelimiters) {
    checkRows({
        {"braces and backslash", [] { return doc({para({run(R"(a{b}\c)")})}); },
         header(kArial) + R"(\pard\f0\fs20 a\{b\}\\c\par)"
                          "\r\n}\r\n"},
        {"tab, line, and the special spaces and hyphens",
         [] {
             // Tab becomes \tab and vertical tab \line. The three multi-byte characters become \~,
             // \- and \_ in that order.
             return doc({para({run("a\tb\vc\xC2\xA0"
                                   "d\xC2\xAD"
                                   "e\xE2\x80\x91"
                                   "f")})});
         },
         header(kArial) + R"(\pard\f0\fs20 a\tab b\line c\~d\-e\_f\par)"
                          "\r\n}\r\n"},
        {"a space, digit or minus after a control word gets a delimiter, other text none",
         [] {
             // After \fs20 come the delimiter and then the text's own space, hence two spaces. A
             // digit after \b would extend its parameter and a minus would start one, so both get
             // a space; a period needs none.
             return doc({para({run(" x"), run("1", bold()), run("-"), run(".", bold())})});
         },
         header(kArial) + "\\pard\\f0\\fs20  x\\b 1\\b0 -\\b.\\par\r\n}\r\n"},
        // Any form it could take (\'01, \u1) reads back as nothing, so it is not text at all.
        {"a control character other than tab and line is dropped",
         [] {
             return doc({para({run("a\x01"
                                   "b")})});
         },
         header(kArial) + R"(\pard\f0\fs20 ab\par)"
                          "\r\n}\r\n"},
        {"malformed UTF-8 becomes the replacement character",
         [] {
             // An invalid byte gives the replacement character, 65533, written as its signed
             // 16-bit value 65533 - 65536 = -3, with "?" as the fallback.
             return doc({para({run("a\xFF"
                                   "b")})});
         },
         header(kArial) + R"(\pard\f0\fs20 a\u-3?b\par)"
                          "\r\n}\r\n"},
    });
}

TEST(RtfWriter, CodePages) {
    checkRows({
        {"charset 0 uses the document code page; others become \\u with a fallback",
         [] { return doc({para({run("caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5 \xF0\x9F\x98\x80")})}); },
         header(kArial) + R"(\pard\f0\fs20 caf\'e9 \'80 \u26085? \u-10179?\u-8704?\par)"
                          "\r\n}\r\n"},
        {"charset 204 is Windows-1251: \\u first, its byte as the fallback",
         [] { return doc({para({run("\xD0\x94\xD0\xB0!", withCharset(204))})}); },
         header(R"({\f0\fswiss\fcharset204 Arial;})") + R"(\pard\f0\fs20\u1044\'c4\u1072\'e0!\par)"
                                                        "\r\n}\r\n"},
        {"charset 128: double-byte characters as \\u, a one-byte fallback under \\uc1",
         [] {
             return doc({para({run("\xE6\x97\xA5\xE3\x81\x82"
                                   "a",
                                   withCharset(128, "MS Mincho"))})});
         },
         header(R"({\f0\fswiss\fcharset128 MS Mincho;})") + R"(\pard\f0\fs20\u26085?\u12354?a\par)"
                                                            "\r\n}\r\n"},
        {"the fallback is a plain look-alike when there is one",
         [] { return doc({para({run("\xC4\x81")})}); }, // a with macron
         header(kArial) + R"(\pard\f0\fs20\u257 a\par)"
                          "\r\n}\r\n"},
    });
}

TEST(RtfWriter, ParagraphFormats) {
    const ParaFormat full = indentedAndSpaced();
    ParaFormat tabs;
    // A left tab writes only \tx. Other alignments and any leader come before \tx, and a bar tab
    // is \tb alone.
    tabs.tabs = {
        {720, TabAlignment::Left, TabLeader::None},     {1440, TabAlignment::Center, TabLeader::Dots},
        {2160, TabAlignment::Right, TabLeader::Dashes}, {2880, TabAlignment::Decimal, TabLeader::Underline},
        {3600, TabAlignment::Bar, TabLeader::None},     {4320, TabAlignment::Left, TabLeader::Thick},
        {5040, TabAlignment::Left, TabLeader::Equals}};
    checkRows({
        {"alignments; same format again writes no \\pard",
         [] {
             // Paragraph words come before \f0\fs20 in the first paragraph. A paragraph whose
             // format equals the previous one writes no \pard. A change writes \pard and then the
             // new words, so the plain left paragraph writes a bare \pard.
             return doc({para({run("c")}, aligned(Alignment::Center)),
                         para({run("c2")}, aligned(Alignment::Center)),
                         para({run("r")}, aligned(Alignment::Right)), para({run("l")})});
         },
         header(kArial) + R"(\pard\qc\f0\fs20 c\par)"
                          "\r\nc2\\par\r\n"
                          R"(\pard\qr r\par)"
                          "\r\n\\pard l\\par\r\n}\r\n"},
        {"indents and spacing", [=] { return doc({para({run("x")}, full)}); },
         header(kArial) + R"(\pard\qj\fi-180\li720\ri360\sb120\sa240\sl360\slmult1\f0\fs20 x\par)"
                          "\r\n}\r\n"},
        {"tab stops with alignments and leaders", [=] { return doc({para({run("x")}, tabs)}); },
         header(kArial) +
             R"(\pard\tx720\tldot\tqc\tx1440\tlhyph\tqr\tx2160\tlul\tqdec\tx2880\tb3600\tlth\tx4320\tleq\tx5040\f0\fs20 x\par)"
             "\r\n}\r\n"},
        {"the last paragraph has no mark; an empty one still gets its format",
         [] {
             // Even an empty final paragraph writes \pard\qc and its \par.
             return doc({para({run("a")}), para({}, aligned(Alignment::Center))});
         },
         header(kArial) + R"(\pard\f0\fs20 a\par)"
                          "\r\n\\pard\\qc\\par\r\n}\r\n"},
        {"right-to-left",
         [] {
             ParaFormat p;
             // Written as \rtlpar after \pard.
             p.rightToLeft = true;
             return doc({para({run("x")}, p)});
         },
         header(kArial) + R"(\pard\rtlpar\f0\fs20 x\par)"
                          "\r\n}\r\n"},
    });
}

// The list table of simple lists (runs of paragraphs numbered on their own), each given as the
// level's words after \levelnfc, with the list's number.
std::string simpleLists(std::initializer_list<std::pair<std::string, int>> levels) {
    // For {"0...", 1} this gives "{\list\listsimple1{\listlevel\levelnfc0...}\listid1}" in the
    // list table and "{\listoverride\listid1\ls1}" in the override table, each table closed with
    // "}\r\n".
    std::string table = "{\\*\\listtable";
    std::string overrides = "{\\*\\listoverridetable";
    for (const auto& [level, number] : levels) {
        const std::string n = std::to_string(number);
        table += "\r\n{\\list\\listsimple1{\\listlevel\\levelnfc" + level + "}\\listid" + n + "}";
        overrides += "{\\listoverride\\listid" + n + "\\ls" + n + "}";
    }
    return table + "}\r\n" + overrides + "}\r\n";
}

std::string header(const std::string& fonts, const std::string& colors, const std::string& lists) {
    std::string s = header(fonts, colors);
    return s.insert(s.size() - std::string(R"(\viewkind4\uc1)").size(), lists);
}

TEST(RtfWriter, BulletsAndNumbering) {
    // Bullets are written in Symbol, which is added to the font table as \f1 after Arial.
    const std::string kSymbol = R"({\f1\fnil\fcharset2 Symbol;})";
    const std::string bulletPn = R"({\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\ls1\ilvl0\fi-360\li360)";
    const std::string bulletLevel =
        R"(23\levelstartat1{\leveltext\'01\'b7;}{\levelnumbers;}\f1\fi-360\li360)";
    checkRows({
        {"bullets use the symbol font; the pn group only when the format changes",
         [] {
             // The first bullet paragraph writes \pard, the pn group, \ls1 and the indents. The
             // second, with the same format, writes only its \pntext marker, and the plain third
             // goes back with \pard. In the expected levels, \levelnfc is 23 for bullets, 0 for
             // arabic, 1 for upper roman, 2 for lower roman and 4 for lower letters.
             return doc({para({run("one")}, bulleted()), para({run("two")}, bulleted()), para({run("end")})});
         },
         header(kArial + kSymbol, {}, simpleLists({{bulletLevel, 1}})) + R"(\pard)" + bulletPn +
             R"({\pntext\f1\'B7\tab}\f0\fs20 one\par)"
             "\r\n" +
             R"({\pntext\f1\'B7\tab}two\par)"
             "\r\n"
             R"(\pard end\par)"
             "\r\n}\r\n"},
        {"numbers count up from the start",
         [] {
             // Starting at 3, the markers read "3." and "4.", and the start shows as \pnstart3 and
             // \levelstartat3.
             const ParaFormat n = numbered(Numbering::Arabic, NumberingStyle::Period, 3);
             return doc({para({run("a")}, n), para({run("b")}, n)});
         },
         header(kArial, {},
                simpleLists({{R"(0\levelstartat3{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li360)", 1}})) +
             R"(\pard{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart3\pndec{\pntxta.}}\ls1\ilvl0\fi-360\li360{\pntext\f0 3.\tab}\f0\fs20 a\par)"
             "\r\n"
             R"({\pntext\f0 4.\tab}b\par)"
             "\r\n}\r\n"},
        {"letters past z and the parenthesised styles",
         [] {
             // Letters go on past z as "aa". The parenthesised style writes "(" before the number
             // and ")" after it.
             const ParaFormat n = numbered(Numbering::LowerLetter, NumberingStyle::Parens, 26);
             return doc({para({run("a")}, n), para({run("b")}, n)});
         },
         header(kArial, {},
                simpleLists({{R"(4\levelstartat26{\leveltext\'03(\'00);}{\levelnumbers\'02;}\fi-360\li360)", 1}})) +
             R"(\pard{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart26\pnlcltr{\pntxtb(}{\pntxta)}}\ls1\ilvl0\fi-360\li360{\pntext\f0(z)\tab}\f0\fs20 a\par)"
             "\r\n"
             R"({\pntext\f0(aa)\tab}b\par)"
             "\r\n}\r\n"},
        {"roman numerals; a plain paragraph in between restarts the count in a list of its own",
         [] {
             const ParaFormat n = numbered(Numbering::UpperRoman, NumberingStyle::Paren, 4);
             ParaFormat lower = numbered(Numbering::LowerRoman, NumberingStyle::Plain, 9);
             // The plain paragraph "c" ends the list, so "d" starts again at IV under \ls2. The
             // lower roman paragraph is list 3, starting at ix.
             return doc({para({run("a")}, n), para({run("b")}, n), para({run("c")}), para({run("d")}, n),
                         para({run("e")}, lower)});
         },
         header(kArial, {},
                simpleLists({{R"(1\levelstartat4{\leveltext\'02\'00);}{\levelnumbers\'01;}\fi-360\li360)", 1},
                             {R"(1\levelstartat4{\leveltext\'02\'00);}{\levelnumbers\'01;}\fi-360\li360)", 2},
                             {R"(2\levelstartat9{\leveltext\'01\'00;}{\levelnumbers\'01;}\fi-360\li360)", 3}})) +
             R"(\pard{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart4\pnucrm{\pntxta)}}\ls1\ilvl0\fi-360\li360{\pntext\f0 IV)\tab}\f0\fs20 a\par)"
             "\r\n"
             R"({\pntext\f0 V)\tab}b\par)"
             "\r\n"
             R"(\pard c\par)"
             "\r\n"
             R"(\pard{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart4\pnucrm{\pntxta)}}\ls2\ilvl0\fi-360\li360{\pntext\f0 IV)\tab}d\par)"
             "\r\n"
             R"(\pard{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart9\pnlcrm}\ls3\ilvl0\fi-360\li360{\pntext\f0 ix\tab}e\par)"
             "\r\n}\r\n"},
        {"the number takes the paragraph's text font",
         [] {
             CharFormat courier = arial();
             courier.face = "Courier New";
             // The numbered paragraph's run uses Courier New, so its number is in \f1 too, in both
             // \pnf1 and \pntext.
             return doc({para({run("a")}), para({run("b", courier)}, numbered(Numbering::Arabic))});
         },
         header(kArial + R"({\f1\fswiss\fcharset0 Courier New;})", {},
                simpleLists({{R"(0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li360)", 1}})) +
             R"(\pard\f0\fs20 a\par)"
             "\r\n"
             R"(\pard{\*\pn\pnlvlbody\pnf1\pnindent0\pnstart1\pndec{\pntxta.}}\ls1\ilvl0\fi-360\li360{\pntext\f1 1.\tab}\f1 b\par)"
             "\r\n}\r\n"},
        {"a bullet outside the symbol font is written in the text's font",
         [] {
             ParaFormat p = bulleted();
             p.bulletChar = 0x25CF;
             p.numberingTab = 200;
             return doc({para({run("a")}, p)});
         },
         header(kArial, {},
                simpleLists({{R"(23\levelstartat1{\leveltext\'01\u9679?;}{\levelnumbers;}\fi-360\li360)", 1}})) +
             R"(\pard{\*\pn\pnlvlblt\pnf0\pnindent200{\pntxtb\u9679?}}\ls1\ilvl0\fi-360\li360{\pntext\f0\u9679?\tab}\f0\fs20 a\par)"
             "\r\n}\r\n"},
    });
}

TEST(RtfWriter, PicturesAndObjects) {
    std::string hex128;
    // 64 pairs of "ab" make one full 128-digit line.
    for (int i = 0; i < 64; ++i)
        hex128 += "ab";
    const std::string pictHead = R"({\pict\pngblip\picw2\pich3\picwgoal30\pichgoal45)";
    checkRows({
        {"hex in lines of 128 digits",
         [] {
             Document d = doc({para({run("a"), objectRun(0), run("z")})});
             // 65 bytes give 130 digits: one full line, then "ab" on a line of its own before the
             // closing brace.
             d.objects.push_back(barePicture(picture(PictureKind::Png, 65)));
             return d;
         },
         header(kArial) + R"(\pard\f0\fs20 a)" + pictHead + "\r\n" + hex128 + "\r\nab}z\\par\r\n}\r\n"},
        {"jpeg, another blip kind and scaling",
         [] {
             Document d = doc({para({objectRun(0), objectRun(1)})});
             Picture j = picture(PictureKind::Jpeg, 1, 0x01);
             // Scaling is written before \picw as \picscalex50\picscaley200, and the JPEG picture
             // uses \jpegblip where PNG uses \pngblip.
             j.scaleX = 50;
             j.scaleY = 200;
             Picture w = picture(PictureKind::Other, 2, 0xFF);
             // A tag that can be a control word is written as one.
             w.blipTag = "wmetafile8";
             d.objects = {barePicture(j), barePicture(w)};
             return d;
         },
         header(kArial) +
             R"(\pard\f0\fs20{\pict\jpegblip\picscalex50\picscaley200\picw2\pich3\picwgoal30\pichgoal45)"
             "\r\n01}"
             R"({\pict\wmetafile8\picw2\pich3\picwgoal30\pichgoal45)"
             "\r\nffff}\\par\r\n}\r\n"},
        {"a blip tag that is no control word is left out",
         [] {
             Document d = doc({para({objectRun(0)})});
             Picture p = picture(PictureKind::Other, 1, 0x10);
             // A tag that cannot be a control word leaves the picture with no blip word at all.
             p.blipTag = "bad tag}";
             d.objects = {barePicture(p)};
             return d;
         },
         header(kArial) + R"(\pard\f0\fs20{\pict\picw2\pich3\picwgoal30\pichgoal45)"
                          "\r\n10}\\par\r\n}\r\n"},
        {"an object with class, data and result picture",
         [] {
             Document d = doc({para({objectRun(0)})});
             // The object writes its class, its data "hi" as the hex 6869, and its picture inside
             // a \result group.
             d.objects = {object("text/plain", "hi", picture(PictureKind::Png, 1, 0x7F))};
             return d;
         },
         header(kArial) + R"(\pard\f0\fs20{\object\objemb{\*\objclass text/plain}\objw100\objh200{\*\objdata)"
                          "\r\n6869}"
                          R"({\result{\pict\pngblip\picw2\pich3\picwgoal30\pichgoal45)"
                          "\r\n7f}}}\\par\r\n}\r\n"},
        {"an object without a picture has no result; a bad index writes nothing",
         [] {
             // Index 5 has no object and writes nothing. An object with an empty picture gets no
             // \result group.
             Document d = doc({para({objectRun(0), objectRun(5)})});
             d.objects = {object("application/x-thing", "", Picture{})};
             return d;
         },
         header(kArial) +
             R"(\pard\f0\fs20{\object\objemb{\*\objclass application/x-thing}\objw100\objh200{\*\objdata}}\par)"
             "\r\n}\r\n"},
    });
}

TEST(RtfWriter, ObjectsAsPicturesOption) {
    Document d = doc({para({objectRun(0)})});
    d.objects = {object("text/plain", "hi", picture(PictureKind::Png, 1, 0x7F))};
    WriteOptions options;
    // With this option the object is written as its result picture alone, with no \object group.
    options.objectsAsPictures = true;
    EXPECT_EQ(writeRtf(d, options), header(kArial) +
                                        R"(\pard\f0\fs20{\pict\pngblip\picw2\pich3\picwgoal30\pichgoal45)"
                                        "\r\n7f}\\par\r\n}\r\n");
}

TEST(RtfWriter, Hyperlinks) {
    CharFormat link = arial();
    link.link = true;
    link.linkTarget = "http://example.org/a";
    link.underline = Underline::Single;
    CharFormat linkBold = bold(link);
    EXPECT_EQ(
        writeRtf(doc({para({run("see "), run("the ", link), run("site", linkBold), run(" now")})})),
        header(kArial) +
            R"(\pard\f0\fs20 see {\field{\*\fldinst{HYPERLINK "http://example.org/a"}}{\fldrslt{\ul the \b site}}} now\par)"
            "\r\n}\r\n");
}

TEST(RtfWriter, DeterministicAndAppending) {
    Document d =
        doc({para({run("caf\xC3\xA9", bold()), run("\xE6\x97\xA5", colored(makeColor(1, 2, 3)))}, bulleted()),
             para({run("x")}, numbered(Numbering::Arabic))});
    d.objects.push_back(barePicture(picture(PictureKind::Png, 300)));
    // The object run goes at the end of the second paragraph and refers to objects[0].
    d.paragraphs[1].runs.push_back(objectRun(0));
    const std::string first = writeRtf(d);
    const Document copy = d;
    // A copy and a second write of the same document give the same bytes.
    EXPECT_EQ(writeRtf(copy), first);
    EXPECT_EQ(writeRtf(d), first);

    std::string out = "prefix";
    // appendRtf adds the same output after the existing contents and leaves the prefix as it was.
    appendRtf(out, d);
    EXPECT_EQ(out, "prefix" + first);

    for (char c : first)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "the output is 7-bit";
}
