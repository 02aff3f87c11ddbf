// The labels the engine draws for list paragraphs: the text each paragraph shows (start numbers,
// bullet characters, level texts with their parents, restarts), where it stands (on the first
// line's baseline, before the text), that Qt draws none of its own, that the window and page
// output draw them, and that pasted list items continue the list they land in, on screen and in
// what is saved.
#include "engine_fixture.h"

#include "richedit/list_labels.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace enginetest {
namespace {

std::vector<QString> labelsOf(const QTextDocument& doc) {
    std::vector<QString> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.push_back(listLabelText(b));
    return out;
}

// One list (\ls1) of the levels given, then the body.
std::string listOf(const std::string& levels, const std::string& body) {
    return R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}{\*\listtable{\list)" + levels +
           R"(\listid3}}{\*\listoverridetable{\listoverride\listid3\ls1}}\f0\fs20 )" + body + "}";
}

const std::string kDecimalLevels = R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}\fi-360\li720})"
                                   R"({\listlevel\levelnfc0{\leveltext\'04\'00.\'01.;}\fi-360\li1440})"
                                   R"({\listlevel\levelnfc0{\leveltext\'06\'00.\'01.\'02.;}\fi-360\li2160})";
const std::string kRomanLetter = R"({\listlevel\levelnfc1\levelstartat4{\leveltext\'02\'00.;}\fi-360\li720})"
                                 R"({\listlevel\levelnfc4{\leveltext\'02\'01);}\fi-360\li1440})";

TEST_F(EngineTest, ListLabelTexts) {
    const std::string kEnd = R"(\pard end)";
    const std::string l0 = R"(\pard\ls1\ilvl0 x\par)";
    const std::string l1 = R"(\pard\ls1\ilvl1 x\par)";
    const std::string l2 = R"(\pard\ls1\ilvl2 x\par)";
    const std::string plain = R"(\pard x\par)";
    struct Row {
        const char* name;
        std::string rtf;
        std::vector<QString> labels;
    };
    const std::vector<Row> rows = {
        {"a start number and its style", listOf(kRomanLetter, l0 + l0 + kEnd), {"IV.", "V.", ""}},
        {"a shallower item restarts the deeper level",
         listOf(kRomanLetter, l0 + l1 + l1 + l0 + l1 + kEnd),
         {"IV.", "a)", "b)", "V.", "a)", ""}},
        {"level texts with their parents",
         listOf(kDecimalLevels, l0 + l1 + l1 + l2 + l2 + l0 + l1 + l2 + kEnd),
         {"1.", "1.1.", "1.2.", "1.2.1.", "1.2.2.", "2.", "2.1.", "2.1.1.", ""}},
        {"items of a list go on past a plain paragraph",
         listOf(kDecimalLevels, l0 + plain + l0 + kEnd),
         {"1.", "", "2.", ""}},
        {"custom bullet characters",
         listOf(R"({\listlevel\levelnfc23{\leveltext\'01\u8594 ?;}\fi-360\li720})", l0 + l0 + kEnd),
         {"\u2192", "\u2192", ""}},
        {"a symbol font's bullet",
         listOf(R"({\listlevel\levelnfc23{\leveltext\'01\'b7;}\f1\fi-360\li720})", l0 + kEnd),
         {"\u2022", ""}},
        {"numbered on its own from a start, restarted by a plain paragraph",
         listOf("", R"(\pard{\*\pn\pnlvlbody\pnucrm\pnstart4{\pntxta )}}a\par b\par\pard c\par)"
                    R"({\*\pn\pnlvlbody\pnucrm\pnstart4{\pntxta )}}d\par\pard end)"),
         {"IV)", "V)", "", "IV)", ""}},
        {"two lists count apart",
         R"({\rtf1\ansi{\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}\listid3})"
         R"({\list{\listlevel\levelnfc4{\leveltext\'02\'00.;}}\listid4}})"
         R"({\*\listoverridetable{\listoverride\listid3\ls1}{\listoverride\listid4\ls2}})"
         R"(\pard\ls1 a\par\pard\ls2 b\par\pard\ls1 c\par\pard\ls2 d\par\pard end})",
         {"1.", "a.", "2.", "b.", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        loadRtf(row.rtf);
        EXPECT_EQ(labelsOf(*w->document()), row.labels);
        // Saved and opened again, the file numbers them as the screen did.
        RichEditWindow again;
        again.exLimitText(-1);
        streamInString(again, SF_RTF, streamOutString(*w, SF_RTF));
        EXPECT_EQ(labelsOf(*again.document()), row.labels);
    }
}

// Qt draws no label of its own for the engine's lists (its list style stays what the numbering is,
// for everything that reads it), and an edit renumbers at once.
TEST_F(EngineTest, ListLabelsAreTheEnginesAndFollowEdits) {
    loadRtf(listOf(kDecimalLevels,
                   R"(\pard\ls1\ilvl0 a\par\pard\ls1\ilvl1 b\par\pard\ls1\ilvl1 c\par\pard end)"));
    const QTextDocument& doc = *w->document();
    for (int i = 0; i < 3; ++i) {
        const QTextBlock b = doc.findBlockByNumber(i);
        EXPECT_TRUE(drawsOwnLabel(b)) << i;
        EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDecimal) << i;
    }
    EXPECT_FALSE(drawsOwnLabel(doc.lastBlock()));
    // A new item before "c" makes it the third.
    const QTextBlock b = doc.findBlockByNumber(1);
    const int end = b.position() + b.length() - 1;
    w->setSel(end, end);
    w->replaceSel("\r", true);
    EXPECT_EQ(labelsOf(doc), (std::vector<QString>{"1.", "1.1.", "1.2.", "1.3.", ""}));
    w->undo();
    EXPECT_EQ(labelsOf(doc), (std::vector<QString>{"1.", "1.1.", "1.2.", ""}));
}

// The label stands on its paragraph's first line's baseline, in the font of the paragraph's first
// character, ending before the text: also when something taller than the first character raises
// the line (Qt put its labels at the top of the line).
TEST_F(EngineTest, ListLabelSitsOnTheFirstLinesBaseline) {
    struct Row {
        const char* name;
        const char* body;
        int labelPoints;
    };
    const std::vector<Row> rows = {
        {"a large first character", R"(\fs96 B\fs20 ig first letter)", 48},
        {"a large character later in the line", R"(\fs20 small, then \fs96 B\fs20 ig)", 10},
        {"an ordinary line", R"(\fs20 plain)", 10},
    };
    w->resize(600, 400);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        loadRtf(listOf(kRomanLetter, std::string(R"(\pard\ls1\ilvl0 )") + row.body + R"(\par\pard end)"));
        QTextDocument& doc = *w->document();
        const QTextBlock block = doc.firstBlock();
        w->show();
        QApplication::processEvents(); // laid out
        EXPECT_TRUE(drawsOwnLabel(block));
        ASSERT_GT(block.layout()->lineCount(), 0);
        const std::optional<PlacedListLabel> label = placedListLabel(block);
        ASSERT_TRUE(label.has_value()) << listLabelText(block).toStdString();
        EXPECT_EQ(label->text, QStringLiteral("IV."));
        EXPECT_EQ(label->font.pointSize(), row.labelPoints);
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout->lineAt(0);
        const qreal baseline = layout->position().y() + line.y() + line.ascent();
        EXPECT_NEAR(label->origin.y(), baseline, 0.01);
        EXPECT_NEAR(label->rect.bottom() - QFontMetricsF(label->font).descent(), baseline, 0.01);
        const qreal textLeft = layout->position().x() + line.naturalTextRect().left();
        EXPECT_LT(label->rect.right(), textLeft);
        EXPECT_GT(label->rect.right(), textLeft - 2 * QFontMetricsF(label->font).horizontalAdvance(' '));
    }
}

bool hasInk(const QImage& image, const QRect& r) {
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// The window paints the labels, and so does page output (formatRange), each where it computed.
TEST_F(EngineTest, ListLabelsArePaintedOnScreenAndOnPages) {
    loadRtf(listOf(kDecimalLevels, R"(\pard\ls1\ilvl0\fs40 a\par\pard\ls1\ilvl1\fs40 b\par\pard end)"));
    w->resize(400, 300);
    w->show();
    QApplication::processEvents();
    const QTextBlock second = w->document()->findBlockByNumber(1);
    const std::optional<PlacedListLabel> label = placedListLabel(second);
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->text, QStringLiteral("1.1."));
    QImage screen(w->viewport()->size(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    w->viewport()->render(&screen);
    EXPECT_TRUE(hasInk(screen, label->rect.toAlignedRect())) << "no label drawn in the window";

    // A page: 1440 twips to the inch at 96 dpi is 15 twips to a pixel.
    QImage page(400, 300, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    QPainter painter(&page);
    FormatRange range;
    range.painter = &painter;
    range.rc = QRect(0, 0, 400 * 15, 300 * 15);
    range.rcPage = range.rc;
    range.chrg = {0, -1};
    w->formatRange(&range, true);
    painter.end();
    w->formatRange(nullptr, false);
    // The page's document has no margin; the window's has Qt's, so the label moves by it.
    const qreal margin = w->document()->documentMargin();
    const QRect onPage = label->rect.translated(-margin, -margin).toAlignedRect();
    EXPECT_TRUE(hasInk(page, onPage)) << "no label drawn on the page";
}

// Pasted list items join the list they land in: the labels go on, and the saved file numbers them
// as the screen does, with no list of their own.
TEST_F(EngineTest, PastedListItemsContinueTheirList) {
    std::string target = listOf(kRomanLetter, "");
    target.pop_back(); // the closing brace
    for (const char* item : {"one", "two", "three", "four", "five"})
        target += std::string(R"(\pard\ls1\ilvl0 )") + item + R"(\par)";
    target += R"(\pard end})";
    // Two items of another list (decimal, from 1), as a word processor puts them on the clipboard.
    const std::string pasted = R"({\rtf1\ansi{\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}})"
                               R"(\listid9}}{\*\listoverridetable{\listoverride\listid9\ls1}})"
                               R"({\listtext 1.\tab}\pard\ls1 px\par{\listtext 2.\tab}\pard\ls1 py\par})";
    struct Row {
        const char* name;
        int block;  // where the paste goes: in this paragraph,
        int offset; // this far in
        std::vector<QString> texts;
    };
    const std::vector<Row> rows = {
        {"at the end of an item", 3, 4, {"one", "two", "three", "fourpx", "py", "five", "end"}},
        {"inside an item", 3, 2, {"one", "two", "three", "fopx", "pyur", "five", "end"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        loadRtf(target);
        const int at = w->document()->findBlockByNumber(row.block).position() + row.offset;
        w->setSel(at, at);
        streamInString(*w, SF_RTF | SFF_SELECTION, pasted);
        const QTextDocument& doc = *w->document();
        std::vector<QString> texts;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            texts.push_back(b.text());
        EXPECT_EQ(texts, row.texts);
        const std::vector<QString> labels = {"IV.", "V.", "VI.", "VII.", "VIII.", "IX.", ""};
        EXPECT_EQ(labelsOf(doc), labels);
        const std::string saved = streamOutString(*w, SF_RTF);
        EXPECT_EQ(saved.find("\\ls2"), std::string::npos) << saved;
        RichEditWindow again;
        again.exLimitText(-1);
        streamInString(again, SF_RTF, saved);
        EXPECT_EQ(labelsOf(*again.document()), labels) << saved;
    }
}

} // namespace
} // namespace enginetest
