// Lists: the list table read into paragraphs (levels, formats, starts, labels, indents), written in
// both forms (list table and \pn), and read back by a reader that knows only one of them.
#include "tests/rtf/reader_test_util.h"
#include "tests/rtf/writer_test_docs.h"
#include "tests/support/test_support.h"

#include "richedit/rtf/rtf_list_table.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace writertest;
using rtf::Numbering;
using rtf::NumberingStyle;

// A list table with one three-level list (1. a. i., indents one step per level) and one of three
// bullets (Symbol's dot, Courier New's "o", Wingdings' small square), and their overrides.
const std::string kHeader =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2 Courier New;}{\f3\fcharset2 Wingdings;}})"
    R"({\*\listtable{\list\listtemplateid5)"
    R"({\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720})"
    R"({\listlevel\levelnfc4\levelstartat1{\leveltext\'02\'01.;}{\levelnumbers\'01;}\fi-360\li1440})"
    R"({\listlevel\levelnfc2\levelstartat1{\leveltext\'02\'02.;}{\levelnumbers\'01;}\fi-360\li2160})"
    R"(\listid100})"
    R"({\list{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}{\levelnumbers;}\f1\fi-360\li720})"
    R"({\listlevel\levelnfc23{\leveltext\'01o;}\f2\li1440})"
    R"({\listlevel\levelnfc23{\leveltext\'01\'a7;}{\levelnumbers;}\f3\li2160}\listid200}})"
    R"({\*\listoverridetable{\listoverride\listid100\ls1}{\listoverride\listid200\ls2}})";

struct Case {
    const char* name;
    std::string body;     // after kHeader
    std::string expected; // rtftest::describe()
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rtf::ReadStatus status;
        const rtf::Document doc = rtf::readRtf(kHeader + c.body + "}", &status);
        EXPECT_EQ(status.error, rtf::ReadError::None) << status.message;
        EXPECT_EQ(rtftest::describe(doc), c.expected);
    }
}

TEST(RtfLists, ReadsLevelsFormatsAndIndents) {
    runCases({
        {"three levels, indents from the levels",
         R"({\listtext 1.\tab}\ls1 one\par{\listtext a.\tab}\ls1\ilvl1 two\par\pard\ls1\ilvl2 three\par\pard x)",
         "<li720 fi-360 num2/2 ls1 lvl0>one | <li1440 fi-360 num3/2 ls1 lvl1>two | "
         "<li2160 fi-360 num5/2 ls1 lvl2>three | x"},
        {"the paragraph's own indents win", R"(\ls1\ilvl1\li300\fi0 a)", "<li300 num3/2 ls1 lvl1>a"},
        {"symbol-font bullets", R"(\ls2 a\par\ilvl1 b\par\ilvl2 c)",
         "<li720 fi-360 num1/2 ls2 lvl0>a | <li1440 num1/2 bullet111 ls2 lvl1>b | "
         "<li2160 num1/2 bullet9642 ls2 lvl2>c"},
        {"listtext is the label, not text", R"({\listtext\f1\'b7\tab}\ls2 a)",
         "<li720 fi-360 num1/2 ls2 lvl0>a"},
        {"pard leaves the list", R"(\ls1 a\par\pard b)", "<li720 fi-360 num2/2 ls1 lvl0>a | b"},
    });
}

TEST(RtfLists, BadInput) {
    runCases({
        {"level above 8 is 8, past the list's levels its last", R"(\ls1\ilvl99 a\par\ilvl-3 b)",
         "<li2160 fi-360 num5/2 ls1 lvl2>a | <li720 fi-360 num2/2 ls1 lvl0>b"},
        {"ls that names nothing falls back to pn", R"({\*\pn\pnlvlbody\pnucrm\pnstart2{\pntxta .}}\ls9 a)",
         "<num6/2 start2>a"},
        {"ls 0 and negative", R"(\ls0 a\par\ls-1 b)", "a | b"},
    });
    // An override of a list id that names no list.
    const std::string dangling =
        R"({\rtf1{\*\listoverridetable{\listoverride\listid77\ls1}}{\*\pn\pnlvlblt{\pntxtb o}}\ls1 a})";
    EXPECT_EQ(rtftest::describeRtf(dangling), "<num1/2 bullet111>a");
    // A list of twelve levels keeps nine; starts beyond what anyone numbers are cut.
    std::string many = R"({\rtf1{\*\listtable{\list)";
    for (int i = 0; i < 12; ++i)
        many += R"({\listlevel\levelnfc)" + std::to_string(i == 8 ? 3 : 0) +
                R"(\levelstartat99999999{\leveltext\'02\'00.;}})";
    many += R"(\listid1}}{\*\listoverridetable{\listoverride\listid1\ls1}}\ls1\ilvl8 a\par\ilvl11 b})";
    EXPECT_EQ(rtftest::describeRtf(many), "<num4/2 start32767 ls1 lvl8>a | <num4/2 start32767 ls1 lvl8>b");
    // The level's number format and font may follow its text.
    const std::string late = R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Wingdings;}})"
                             R"({\*\listtable{\list{\listlevel{\leveltext\'01\'a7;}\f1\levelnfc23}\listid1}})"
                             R"({\*\listoverridetable{\listoverride\listid1\ls1}}\ls1 a})";
    EXPECT_EQ(rtftest::describeRtf(late), "<num1/2 bullet9642 ls1 lvl0>a");
    // A level text of any length reads; only its start matters.
    const std::string longText = R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00)" +
                                 std::string(100000, ')') +
                                 R"(;}}\listid1}}{\*\listoverridetable{\listoverride\listid1\ls1}}\ls1 a})";
    EXPECT_EQ(rtftest::describeRtf(longText), "<num2/0 ls1 lvl0>a");
}

// Thousands of lists and overrides read in one pass; each paragraph finds its own.
TEST(RtfLists, ThousandsOfLists) {
    constexpr int kLists = 5000;
    std::string in = R"({\rtf1{\*\listtable)";
    for (int i = 1; i <= kLists; ++i)
        in += R"({\list{\listlevel\levelnfc)" + std::to_string(i % 5) + R"({\leveltext\'02\'00.;}}\listid)" +
              std::to_string(i * 3) + "}";
    in += R"(}{\*\listoverridetable)";
    for (int i = 1; i <= kLists; ++i)
        in += R"({\listoverride\listid)" + std::to_string(i * 3) + R"(\ls)" + std::to_string(i) + "}";
    in += "}";
    for (int i = 1; i <= kLists; ++i)
        in += R"(\pard\ls)" + std::to_string(i) + " p\\par";
    in += "}";
    rtf::ReadStatus status;
    const rtf::Document doc = rtf::readRtf(in, &status);
    ASSERT_EQ(status.error, rtf::ReadError::None) << status.message;
    ASSERT_EQ(doc.paragraphs.size(), std::size_t(kLists));
    EXPECT_EQ(doc.paragraphs[0].format.numbering, Numbering::UpperRoman); // nfc 1
    EXPECT_EQ(doc.paragraphs[kLists - 1].format.numbering, Numbering::Arabic);
    EXPECT_EQ(doc.paragraphs[kLists - 1].format.listId, kLists);
    // Written, every list keeps its own entry and number.
    const rtf::Document back = rtf::readRtf(rtf::writeRtf(doc));
    ASSERT_EQ(back.paragraphs.size(), doc.paragraphs.size());
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i)
        ASSERT_TRUE(back.paragraphs[i].format == doc.paragraphs[i].format) << i;
}

// ---- writing ----------------------------------------------------------------------------------

rtf::ParaFormat inList(int listId, int level, Numbering kind, std::uint32_t bullet = 0x2022) {
    rtf::ParaFormat p;
    p.numbering = kind;
    p.bulletChar = bullet;
    p.listId = listId;
    p.listLevel = level;
    p.leftIndent = 720 * (level + 1);
    p.firstIndent = -360;
    return p;
}

// "1. a. i. ii. b. 2." and the bullets "•" "◦" "▪" one level each, then a plain paragraph.
rtf::Document nestedDocument() {
    return doc({
        para({run("one")}, inList(7, 0, Numbering::Arabic)),
        para({run("one a")}, inList(7, 1, Numbering::LowerLetter)),
        para({run("one a i")}, inList(7, 2, Numbering::LowerRoman)),
        para({run("one a ii")}, inList(7, 2, Numbering::LowerRoman)),
        para({run("one b")}, inList(7, 1, Numbering::LowerLetter)),
        para({run("two")}, inList(7, 0, Numbering::Arabic)),
        para({run("dot")}, inList(9, 0, Numbering::Bullet)),
        para({run("circle")}, inList(9, 1, Numbering::Bullet, 0x25E6)),
        para({run("square")}, inList(9, 2, Numbering::Bullet, 0x25AA)),
        para({run("after")}),
    });
}

// The labels a reader shows, counted as the model says a reader counts (rtf::ListPlan).
std::vector<std::string> labels(const rtf::Document& d) {
    rtf::ListPlan plan;
    std::vector<std::string> out;
    for (const rtf::Paragraph& p : d.paragraphs)
        out.push_back(rtf::listLabel(p.format, plan.add(p.format).number));
    return out;
}

std::vector<int> leftIndents(const rtf::Document& d) {
    std::vector<int> out;
    for (const rtf::Paragraph& p : d.paragraphs)
        out.push_back(p.format.leftIndent);
    return out;
}

// Removes every group that opens with `opening` (balanced braces; the writer escapes literal ones).
std::string withoutGroups(std::string rtf, const std::string& opening) {
    for (std::size_t at = rtf.find(opening); at != std::string::npos; at = rtf.find(opening, at)) {
        int depth = 0;
        std::size_t end = at;
        for (; end < rtf.size(); ++end) {
            if (rtf[end] == '\\') {
                ++end;
                continue;
            }
            if (rtf[end] == '{') ++depth;
            if (rtf[end] == '}' && --depth == 0) break;
        }
        rtf.erase(at, end + 1 - at);
    }
    return rtf;
}

const std::vector<std::string> kNestedLabels = {"1.", "a.",     "i.",     "ii.",    "b.",
                                                "2.", "\u2022", "\u25E6", "\u25AA", ""};

TEST(RtfLists, WritesBothForms) {
    const std::string out = rtf::writeRtf(nestedDocument());
    // The list table: a list of nine levels per source list, each paragraph naming its list and
    // level, its label for readers of neither form, and the \pn form.
    EXPECT_NE(out.find(R"({\*\listtable)"), std::string::npos) << out;
    EXPECT_NE(out.find(R"({\*\listoverridetable{\listoverride\listid7\ls7}{\listoverride\listid9\ls9}})"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find(
            R"({\listlevel\levelnfc4\levelstartat1{\leveltext\'02\'01.;}{\levelnumbers\'01;}\fi-360\li1440})"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("\r\n{\\pntext\\f0 ii.\\tab}one a ii\\par"), std::string::npos) << out;
    EXPECT_NE(
        out.find(
            R"(\pard{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart2\pnlcltr{\pntxta.}}\ls7\ilvl1\fi-360\li1440{\pntext\f0 b.\tab})"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find(
            R"({\*\pn\pnlvlblt\pnf0\pnindent0{\pntxtb\u9702 o}}\ls9\ilvl1\fi-360\li1440{\pntext\f0\u9702 o\tab})"),
        std::string::npos)
        << out;
    EXPECT_EQ(rtf::writeRtf(nestedDocument()), out); // deterministic
}

TEST(RtfLists, EitherFormAloneShowsTheSameLevelsAndLabels) {
    const std::string out = rtf::writeRtf(nestedDocument());
    const rtf::Document both = rtf::readRtf(out);
    const rtf::Document listsOnly = rtf::readRtf(withoutGroups(withoutGroups(out, R"({\*\pn)"), "{\\pntext"));
    const rtf::Document pnOnly =
        rtf::readRtf(withoutGroups(withoutGroups(out, R"({\*\listtable)"), R"({\*\listoverridetable)"));
    for (const rtf::Document* d : {&both, &listsOnly, &pnOnly}) {
        EXPECT_EQ(d->plainText(), nestedDocument().plainText());
        EXPECT_EQ(labels(*d), kNestedLabels);
        EXPECT_EQ(leftIndents(*d), leftIndents(nestedDocument()));
    }
    std::vector<int> levels;
    for (const rtf::Paragraph& p : listsOnly.paragraphs)
        levels.push_back(p.format.listLevel);
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 2, 1, 0, 0, 1, 2, 0}));
}

// Load, save, load: the same text, levels and labels; a second save gives the bytes of the first.
TEST(RtfLists, RoundTrip) {
    const std::string first = rtf::writeRtf(nestedDocument());
    const rtf::Document read = rtf::readRtf(first);
    const std::string second = rtf::writeRtf(read);
    EXPECT_EQ(second, first);
    const rtf::Document again = rtf::readRtf(second);
    EXPECT_EQ(rtftest::describe(again), rtftest::describe(read));
    EXPECT_EQ(labels(again), kNestedLabels);
}

// Paragraphs numbered on their own keep their runs: a plain paragraph between two runs starts a
// new list, so list-table readers (which carry a list's count across) also start at 1 again.
TEST(RtfLists, RunsOfParagraphsNumberedOnTheirOwn) {
    const rtf::ParaFormat n = numbered(Numbering::Arabic);
    const rtf::Document d =
        doc({para({run("a")}, n), para({run("b")}, n), para({run("x")}), para({run("c")}, n)});
    const std::string out = rtf::writeRtf(d);
    const rtf::Document back = rtf::readRtf(out);
    EXPECT_EQ(labels(back), (std::vector<std::string>{"1.", "2.", "", "1."}));
    EXPECT_NE(out.find(R"(\ls2\ilvl0)"), std::string::npos) << out;
    EXPECT_EQ(rtf::writeRtf(back), out);

    // A paragraph that goes on without a number of its own stays so.
    const rtf::Document cont = doc({para({run("a")}, numbered(Numbering::Arabic, NumberingStyle::NoNumber))});
    const rtf::Document contBack = rtf::readRtf(rtf::writeRtf(cont));
    EXPECT_EQ(contBack.paragraphs[0].format.numberingStyle, NumberingStyle::NoNumber);
    EXPECT_EQ(rtf::listLabel(contBack.paragraphs[0].format, 1), "");
}

// A word processor's nested list from the shared corpus: every level with its own number format.
TEST(RtfLists, CorpusNestedList) {
    const auto path = testsupport::corpusDir() / "pandoc" / "list_complex.rtf";
    if (testsupport::corpusDir().empty() || !std::filesystem::exists(path))
        GTEST_SKIP() << "the RTF corpus is not present";
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const rtf::Document d = rtf::readRtf(bytes.str());
    struct Expected {
        const char* text;
        int level;
        Numbering numbering;
    };
    const Expected expected[] = {
        {"One", 0, Numbering::Arabic},        {"Two", 0, Numbering::Arabic},
        {"Three", 1, Numbering::LowerLetter}, {"Four", 1, Numbering::LowerLetter},
        {"Five", 2, Numbering::LowerRoman},   {"Six", 2, Numbering::LowerRoman},
        {"Seven", 3, Numbering::UpperLetter}, {"Eight", 3, Numbering::UpperLetter},
        {"Nine", 4, Numbering::UpperRoman},   {"Ten", 4, Numbering::UpperRoman},
        {"Eleven", 5, Numbering::Bullet},     {"Twelve", 5, Numbering::Bullet},
    };
    std::size_t found = 0;
    for (const rtf::Paragraph& p : d.paragraphs) {
        std::string text;
        for (const rtf::Run& r : p.runs)
            text += r.text;
        for (const Expected& e : expected) {
            if (text != e.text) continue;
            SCOPED_TRACE(text);
            ++found;
            EXPECT_NE(p.format.listId, 0);
            EXPECT_EQ(p.format.listLevel, e.level);
            EXPECT_EQ(p.format.numbering, e.numbering);
        }
    }
    EXPECT_EQ(found, std::size(expected));
}

} // namespace

namespace {

// The labels a reader shows with level texts filled in from each paragraph's parents.
std::vector<std::string> fullLabels(const rtf::Document& d) {
    rtf::ListPlan plan;
    std::vector<std::string> out;
    for (const rtf::Paragraph& p : d.paragraphs) {
        const rtf::ListPlan::Place place = plan.add(p.format);
        out.push_back(place.list == 0
                          ? std::string()
                          : rtf::listLabel(p.format, place, plan.lists()[std::size_t(place.list - 1)]));
    }
    return out;
}

// A three-level list whose levels are given as RTF, then paragraphs "\ls1\ilvlN" as given.
std::string leveledList(const std::string& levels, const std::string& body) {
    return R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\listtable{\list)" + levels +
           R"(\listid3}}{\*\listoverridetable{\listoverride\listid3\ls1}}\f0 )" + body + "}";
}

const std::string kDecimalLevels =
    R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720})"
    R"({\listlevel\levelnfc0{\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;}\fi-360\li1440})"
    R"({\listlevel\levelnfc0{\leveltext\'06\'00.\'01.\'02.;}{\levelnumbers\'01\'03\'05;}\fi-360\li2160})";

} // namespace

// Level texts that name their parents ("2.1.") or say more than a style ("Step 1:") are kept,
// labelled from the counts of every level, and written back with the same \levelnumbers.
TEST(RtfLists, LevelTextsKeepTheirParents) {
    struct Row {
        const char* name;
        std::string rtf;
        std::vector<std::string> labels;
        std::vector<std::string> writtenLevels; // pieces the written list table holds
    };
    const std::string p0 = R"(\pard\ls1\ilvl0 a\par)";
    const std::string p1 = R"(\pard\ls1\ilvl1 b\par)";
    const std::string p2 = R"(\pard\ls1\ilvl2 c\par)";
    const std::vector<Row> rows = {
        {"three decimal levels, restarted by their parents",
         leveledList(kDecimalLevels, p0 + p1 + p1 + p2 + p0 + p1 + p2 + p2),
         {"1.", "1.1.", "1.2.", "1.2.1.", "2.", "2.1.", "2.1.1.", "2.1.2."},
         {R"({\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;})",
          R"({\leveltext\'06\'00.\'01.\'02.;}{\levelnumbers\'01\'03\'05;})"}},
        {"each placeholder in its own level's kind",
         leveledList(R"({\listlevel\levelnfc1\levelstartat4{\leveltext\'02\'00.;}})"
                     R"({\listlevel\levelnfc4{\leveltext\'03\'00-\'01;}})",
                     p0 + p1 + p1 + p0 + p1),
         {"IV.", "IV-a", "IV-b", "V.", "V-a"},
         {R"({\leveltext\'03\'00-\'01;}{\levelnumbers\'01\'03;})"}},
        {"a level below any parent seen counts its parent from its start",
         leveledList(kDecimalLevels, p1 + p1),
         {"1.1.", "1.2."},
         {}},
        {"text of its own around one number",
         leveledList(R"({\listlevel\levelnfc0\levelstartat7{\leveltext\'07Step \'00:;}})", p0 + p0),
         {"Step 7:", "Step 8:"},
         {R"({\leveltext\'07Step \'00:;}{\levelnumbers\'06;})"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const rtf::Document read = rtf::readRtf(row.rtf);
        EXPECT_EQ(fullLabels(read), row.labels);
        const std::string written = rtf::writeRtf(read);
        for (const std::string& piece : row.writtenLevels)
            EXPECT_NE(written.find(piece), std::string::npos) << piece << "\n" << written;
        const rtf::Document back = rtf::readRtf(written);
        EXPECT_EQ(fullLabels(back), row.labels) << written;
        EXPECT_EQ(rtf::writeRtf(back), written);
        // The label for readers of neither form is the whole label, once.
        if (row.labels.size() > 1 && !row.labels[1].empty()) {
            EXPECT_NE(written.find("{\\pntext\\f0 " + row.labels[1] + "\\tab}"), std::string::npos)
                << written;
        }
    }
    // A level text its style says is not kept: ordinary lists stay as they were.
    const rtf::Document plain = rtf::readRtf(kHeader + R"(\ls1\ilvl1 a})");
    EXPECT_TRUE(plain.paragraphs[0].format.levelText.empty());
}

// Each label goes out once for every kind of reader: \pntext (which \pn readers skip, as do list
// table readers) and never \listtext (which \pn readers would show beside their own number).
TEST(RtfLists, LabelTextIsOneEveryReaderSkipsOrShowsOnce) {
    const std::string out = rtf::writeRtf(nestedDocument());
    EXPECT_EQ(out.find("\\listtext"), std::string::npos) << out;
    std::size_t labelsWritten = 0;
    for (std::size_t at = out.find("{\\pntext"); at != std::string::npos; at = out.find("{\\pntext", at + 1))
        ++labelsWritten;
    EXPECT_EQ(labelsWritten, std::size_t(9)); // every list paragraph, the plain one none
    // A reader that knows neither form reads the label as text, once, before the paragraph's own.
    std::string plainReader = withoutGroups(
        withoutGroups(withoutGroups(out, R"({\*\pn)"), R"({\*\listtable)"), R"({\*\listoverridetable)");
    for (std::size_t at = plainReader.find("{\\pntext"); at != std::string::npos;
         at = plainReader.find("{\\pntext", at))
        plainReader.erase(at + 1, std::string("\\pntext").size());
    const rtf::Document plain = rtf::readRtf(plainReader);
    ASSERT_EQ(plain.paragraphs.size(), std::size_t(10));
    const auto text = [&plain](std::size_t i) {
        std::string t;
        for (const rtf::Run& r : plain.paragraphs[i].runs)
            t += r.text;
        return t;
    };
    EXPECT_EQ(text(0), "1.\tone");
    EXPECT_EQ(text(3), "ii.\tone a ii");
    EXPECT_EQ(plain.paragraphs[0].format.numbering, Numbering::None);
}
