// Nested lists in the engine: read from RTF into one QTextList per list and level, shown with the
// labels the source shows, saved in both list forms and read back the same; the paragraph-format
// interface still numbers level-0 paragraphs.
#include "engine_fixture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace enginetest {
namespace {

// "1. a. i. ii. b. 2." in one list, then the bullets "•" "◦" "▪" one level each, then a plain
// paragraph; the levels' indents step by 720 twips.
const std::string kNested =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2 Courier New;}{\f3\fcharset2 Wingdings;}})"
    R"({\*\listtable{\list)"
    R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720})"
    R"({\listlevel\levelnfc4{\leveltext\'02\'01.;}{\levelnumbers\'01;}\fi-360\li1440})"
    R"({\listlevel\levelnfc2{\leveltext\'02\'02.;}{\levelnumbers\'01;}\fi-360\li2160}\listid10})"
    R"({\list{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}\f1\fi-360\li720})"
    R"({\listlevel\levelnfc23{\leveltext\'01o;}\f2\fi-360\li1440})"
    R"({\listlevel\levelnfc23{\leveltext\'01\'a7;}\f3\fi-360\li2160}\listid20}})"
    R"({\*\listoverridetable{\listoverride\listid10\ls1}{\listoverride\listid20\ls2}})"
    R"(\f0{\listtext 1.\tab}\ls1 one\par{\listtext a.\tab}\ls1\ilvl1 one a\par)"
    R"({\listtext i.\tab}\ls1\ilvl2 one a i\par{\listtext ii.\tab}\ls1\ilvl2 one a ii\par)"
    R"({\listtext b.\tab}\ls1\ilvl1 one b\par{\listtext 2.\tab}\ls1\ilvl0 two\par)"
    R"(\pard\ls2 dot\par\ls2\ilvl1 circle\par\ls2\ilvl2 square\par\pard after\par})";

const std::vector<QString> kLabels = {"1.", "a.", "i.", "ii.", "b.", "2.", "\u2022", "\u25E6", "\u25AA", ""};

// The label each paragraph shows: Qt's item text for numbers, the list's bullet as drawn.
std::vector<QString> shownLabels(const QTextDocument& doc) {
    std::vector<QString> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextList* list = b.textList();
        if (!list) {
            out.push_back(QString());
            continue;
        }
        switch (list->format().style()) {
        case QTextListFormat::ListDisc:
            out.push_back(QStringLiteral("\u2022"));
            break;
        case QTextListFormat::ListCircle:
            out.push_back(QStringLiteral("\u25E6"));
            break;
        case QTextListFormat::ListSquare:
            out.push_back(QStringLiteral("\u25AA"));
            break;
        default:
            out.push_back(list->itemText(b));
            break;
        }
    }
    return out;
}

TEST_F(EngineTest, NestedListsReadAsOneListPerLevel) {
    loadRtf(kNested);
    const QTextDocument& doc = *w->document();
    ASSERT_EQ(doc.blockCount(), 10);
    EXPECT_EQ(shownLabels(doc), kLabels);
    std::vector<const QTextList*> lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lists.push_back(b.textList());
    // One list per level: "a." and "b." share one, "i." and "ii." another, the bullets one each.
    EXPECT_EQ(lists[1], lists[4]);
    EXPECT_EQ(lists[2], lists[3]);
    EXPECT_EQ(lists[0], lists[5]);
    EXPECT_NE(lists[0], lists[1]);
    EXPECT_NE(lists[6], lists[7]);
    EXPECT_EQ(lists[9], nullptr);
    // The levels' indents place the paragraphs.
    EXPECT_LT(doc.findBlockByNumber(0).blockFormat().leftMargin(),
              doc.findBlockByNumber(1).blockFormat().leftMargin());
    EXPECT_LT(doc.findBlockByNumber(1).blockFormat().leftMargin(),
              doc.findBlockByNumber(2).blockFormat().leftMargin());
}

// The engine's lists keep their items in order, numbered, through edits at either end and in the
// middle, and through their undo.
TEST_F(EngineTest, ListItemsStayNumberedThroughEditsAndUndo) {
    std::string rtf =
        R"({\rtf1\ansi{\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}\listid7}})"
        R"({\*\listoverridetable{\listoverride\listid7\ls1}}\ls1 )";
    for (int i = 1; i <= 12; ++i)
        rtf += "item" + std::to_string(i) + "\\par ";
    rtf += "\\pard end}";
    loadRtf(rtf);
    const QTextDocument& doc = *w->document();
    const auto numbered = [&doc] {
        std::vector<QString> labels = shownLabels(doc);
        std::vector<QString> out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            out.push_back(labels[std::size_t(b.blockNumber())] + b.text());
        return out;
    };
    const auto items = [](std::initializer_list<int> numbers) {
        std::vector<QString> out;
        int label = 0;
        for (int n : numbers)
            out.push_back(QString("%1.item%2").arg(++label).arg(n));
        out.push_back("end");
        return out;
    };
    const std::vector<QString> whole = items({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_EQ(numbered(), whole);

    const auto erase = [this](int from, int to) {
        w->setSel(from, to);
        w->replaceSel("", true);
    };
    const int itemLength = 6; // "itemN" and its mark, for N below 10
    erase(0, 2 * itemLength); // the first two
    EXPECT_EQ(numbered(), items({3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    erase(2 * itemLength, 4 * itemLength); // two in the middle
    EXPECT_EQ(numbered(), items({3, 4, 7, 8, 9, 10, 11, 12}));
    w->undo();
    w->undo();
    EXPECT_EQ(numbered(), whole);

    // Everything but the paragraph after the list, and back.
    erase(0, w->getTextRange(0, -1).find("end"));
    EXPECT_EQ(numbered(), std::vector<QString>{"end"});
    w->undo();
    EXPECT_EQ(numbered(), whole);
    w->redo();
    w->undo();
    EXPECT_EQ(numbered(), whole);
}

TEST_F(EngineTest, NestedListsSaveAndReadBackTheSame) {
    loadRtf(kNested);
    const std::string first = streamOutString(*w, SF_RTF);
    EXPECT_NE(first.find("\\listtable"), std::string::npos) << first;
    EXPECT_NE(first.find("{\\pntext\\f0 ii.\\tab}"), std::string::npos) << first;
    EXPECT_NE(first.find("\\ls1\\ilvl2"), std::string::npos) << first;

    RichEditWindow again;
    again.exLimitText(-1);
    streamInString(again, SF_RTF, first);
    EXPECT_EQ(again.getTextRange(0, -1), w->getTextRange(0, -1));
    EXPECT_EQ(shownLabels(*again.document()), kLabels);
    EXPECT_EQ(streamOutString(again, SF_RTF), first);
}

// The paragraph-format interface still numbers at level 0, and a paragraph typed after a nested
// item joins that item's level.
TEST_F(EngineTest, NumberingInterfaceAtLevelZeroBesideNestedLists) {
    loadRtf(kNested);
    const int after = w->document()->lastBlock().position();
    w->setSel(after, after);
    ParaFormat2 num;
    num.cbSize = sizeof(ParaFormat2);
    num.dwMask = PFM_NUMBERING;
    num.wNumbering = PFN_UCROMAN;
    ASSERT_TRUE(w->setParaFormat(num));
    ParaFormat2 got;
    got.cbSize = sizeof(ParaFormat2);
    w->getParaFormat(got);
    EXPECT_EQ(got.wNumbering, PFN_UCROMAN);
    const QTextBlock last = w->document()->lastBlock();
    ASSERT_NE(last.textList(), nullptr);
    EXPECT_EQ(last.textList()->itemText(last), QStringLiteral("I."));

    // Enter at the end of "one a i" makes another item of level 2: "ii." there, "iii." after it.
    const QTextBlock third = w->document()->findBlockByNumber(2);
    const int end = third.position() + third.length() - 1;
    w->setSel(end, end);
    w->replaceSel("\r", true);
    const QTextDocument& doc = *w->document();
    EXPECT_EQ(doc.findBlockByNumber(3).textList(), third.textList());
    EXPECT_EQ(third.textList()->itemText(doc.findBlockByNumber(4)), QStringLiteral("iii."));
}

} // namespace
} // namespace enginetest
