// Character and paragraph formats through QTextDocument: every field survives a load and an
// extraction, Qt shows what it can, and a change made through plain Qt calls wins over stale
// user properties.
#include "richedit/document_bridge.h"
#include "richedit/format_properties.h"
#include "richedit/shown_family.h"
#include "tests/richedit/bridge_fixtures.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <functional>

using namespace bridgetest;

namespace {

// One table row: a name for failure messages and a change applied to a default-built CharFormat.
struct CharRow {
    const char* name;
    std::function<void(rtf::CharFormat&)> change;
};

// Most rows change a single field away from its default. Edge values such as 237 twips, which is
// not a whole half point, weight 550, zero size and weight 1200 check that values with no exact Qt
// counterpart still come back unchanged.
std::vector<CharRow> charRows() {
    using U = rtf::Underline;
    std::vector<CharRow> rows = {
        {"default", [](rtf::CharFormat&) {}},
        {"face", [](rtf::CharFormat& c) { c.face = "Courier New"; }},
        {"half point size", [](rtf::CharFormat& c) { c.sizeTwips = 230; }},
        {"odd twips size", [](rtf::CharFormat& c) { c.sizeTwips = 237; }},
        {"zero size", [](rtf::CharFormat& c) { c.sizeTwips = 0; }},
        {"bold", [](rtf::CharFormat& c) { c.weight = 700; }},
        {"odd weight", [](rtf::CharFormat& c) { c.weight = 550; }},
        {"zero weight", [](rtf::CharFormat& c) { c.weight = 0; }},
        {"huge weight", [](rtf::CharFormat& c) { c.weight = 1200; }},
        {"italic", [](rtf::CharFormat& c) { c.italic = true; }},
        {"strikeout", [](rtf::CharFormat& c) { c.strikeout = true; }},
        {"hidden", [](rtf::CharFormat& c) { c.hidden = true; }},
        {"caps", [](rtf::CharFormat& c) { c.caps = true; }},
        {"small caps", [](rtf::CharFormat& c) { c.smallCaps = true; }},
        {"caps and small caps", [](rtf::CharFormat& c) { c.caps = c.smallCaps = true; }},
        {"protect", [](rtf::CharFormat& c) { c.protect = true; }},
        {"link", [](rtf::CharFormat& c) { c.link = true, c.linkTarget = "https://example.org/a?b=1"; }},
        {"superscript", [](rtf::CharFormat& c) { c.vertical = rtf::VerticalPosition::Superscript; }},
        {"subscript", [](rtf::CharFormat& c) { c.vertical = rtf::VerticalPosition::Subscript; }},
        {"raised", [](rtf::CharFormat& c) { c.offsetTwips = 60; }},
        {"lowered superscript",
         [](rtf::CharFormat& c) { c.offsetTwips = -40, c.vertical = rtf::VerticalPosition::Superscript; }},
        {"text colour",
         [](rtf::CharFormat& c) { c.autoTextColor = false, c.textColor = rtf::makeColor(1, 2, 3); }},
        {"black text", [](rtf::CharFormat& c) { c.autoTextColor = false, c.textColor = 0; }},
        {"auto text keeps colour", [](rtf::CharFormat& c) { c.textColor = rtf::makeColor(200, 0, 0); }},
        {"back colour",
         [](rtf::CharFormat& c) { c.autoBackColor = false, c.backColor = rtf::makeColor(255, 255, 0); }},
        {"auto back keeps colour", [](rtf::CharFormat& c) { c.backColor = rtf::makeColor(0, 0, 128); }},
        {"lcid", [](rtf::CharFormat& c) { c.lcid = 1031; }},
        {"charset", [](rtf::CharFormat& c) { c.charset = 2; }},
        {"fixed pitch modern", [](rtf::CharFormat& c) { c.pitchAndFamily = 0x31; }},
        {"variable pitch swiss", [](rtf::CharFormat& c) { c.pitchAndFamily = 0x22; }},
    };
    // Adds one row for each underline kind from 1 to 9, all under the same name. SCOPED_TRACE's
    // printed format tells them apart; for example, u = 9 gives U(9).
    for (int u = 1; u <= 9; ++u)
        rows.push_back({"underline kind", [u](rtf::CharFormat& c) { c.underline = U(u); }});
    // Sets many fields at once to catch fields that interfere with one another when mapped
    // together. smallCaps is left off in this row.
    rows.push_back({"everything", [](rtf::CharFormat& c) {
                        c.face = "Arial", c.charset = 238, c.pitchAndFamily = 0x22, c.sizeTwips = 510;
                        c.weight = 700, c.italic = true, c.underline = rtf::Underline::Double;
                        c.strikeout = c.hidden = c.caps = c.protect = c.link = true;
                        c.linkTarget = "x", c.vertical = rtf::VerticalPosition::Subscript, c.offsetTwips = 10;
                        c.autoTextColor = false, c.textColor = 0x123456, c.autoBackColor = false;
                        c.backColor = 0x654321, c.lcid = 1049;
                    }});
    return rows;
}

TEST(BridgeCharFormat, EveryFieldRoundTripsThroughQtAndThroughADocument) {
    for (const CharRow& row : charRows()) {
        rtf::CharFormat c;
        row.change(c);
        // The trace prints the whole format, which matters for the rows that share a name.
        SCOPED_TRACE(::testing::PrintToString(c));
        // First, a direct trip through a Qt format with no document involved.
        EXPECT_EQ(richedit::fromQtCharFormat(richedit::toQtCharFormat(c)), c) << row.name;

        // Two runs so that the format under test sits beside a plain one.
        rtf::CharFormat other;
        // A different face keeps the neighbouring run distinct, so extraction must split at the
        // run boundary rather than merge the two runs.
        other.face = "Other Face";
        const rtf::Document model = document({paragraph({textRun("ab", c), textRun("cd", other)})});
        QTextDocument doc;
        // The second trip goes through loadDocument and extractDocument, and sameModel compares
        // the entire model, not just this run.
        richedit::loadDocument(doc, model);
        EXPECT_TRUE(sameModel(richedit::extractDocument(doc), model)) << row.name;
    }
}

TEST(BridgeCharFormat, QtShowsWhatItCan) {
    rtf::CharFormat c;
    c.face = "Courier New";
    c.sizeTwips = 230;
    c.weight = 700;
    c.italic = true;
    c.underline = rtf::Underline::Dotted;
    c.smallCaps = true;
    c.link = true;
    c.linkTarget = "https://example.org";
    c.vertical = rtf::VerticalPosition::Superscript;
    c.autoTextColor = false;
    c.textColor = rtf::makeColor(255, 0, 0);
    c.autoBackColor = false;
    c.backColor = rtf::makeColor(0, 0, 255);
    const QTextCharFormat f = richedit::toQtCharFormat(c);
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList("Courier New"));
    // 230 twips divided by 20 twips per point gives 11.5 points.
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 11.5);
    EXPECT_EQ(f.fontWeight(), 700);
    EXPECT_TRUE(f.fontItalic());
    EXPECT_EQ(f.underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_EQ(f.fontCapitalization(), QFont::SmallCaps);
    EXPECT_TRUE(f.isAnchor());
    EXPECT_EQ(f.anchorHref(), "https://example.org");
    EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(f.background().color(), QColor(0, 0, 255));

    // With both auto flags on, which is the default, no brushes are set at all, leaving the
    // colours to Qt.
    const QTextCharFormat automatic = richedit::toQtCharFormat(rtf::CharFormat{});
    EXPECT_FALSE(automatic.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(automatic.hasProperty(QTextFormat::BackgroundBrush));
}

// Values kept from the model must yield to whatever was later set through Qt's own setters.
TEST(BridgeCharFormat, ChangesMadeThroughQtWinOverKeptValues) {
    rtf::CharFormat c;
    c.sizeTwips = 230;
    c.weight = 1200;
    c.underline = rtf::Underline::Double;
    c.caps = c.smallCaps = true;
    QTextCharFormat f = richedit::toQtCharFormat(c);
    // 14 points times 20 gives 280 twips.
    f.setFontPointSize(14);
    // QFont::Light reads back as weight 300, replacing the kept 1200.
    f.setFontWeight(QFont::Light);
    f.setFontUnderline(false);
    // The kept format had both caps and small caps. Qt's AllUppercase reads back as caps alone.
    f.setFontCapitalization(QFont::AllUppercase);
    // Setting a foreground through Qt turns the auto text colour off, as the checks on
    // autoTextColor and textColor expect.
    f.setForeground(QColor(0, 128, 0));
    const rtf::CharFormat back = richedit::fromQtCharFormat(f);
    EXPECT_EQ(back.sizeTwips, 280);
    EXPECT_EQ(back.weight, 300);
    EXPECT_EQ(back.underline, rtf::Underline::None);
    EXPECT_TRUE(back.caps);
    EXPECT_FALSE(back.smallCaps);
    EXPECT_FALSE(back.autoTextColor);
    EXPECT_EQ(back.textColor, rtf::makeColor(0, 128, 0));

    // A format Qt made on its own reads with the model's defaults.
    EXPECT_EQ(richedit::fromQtCharFormat(QTextCharFormat()), rtf::CharFormat());
}

// Same shape as CharRow, for paragraph formats.
struct ParaRow {
    const char* name;
    std::function<void(rtf::ParaFormat&)> change;
};

std::vector<ParaRow> paraRows() {
    using A = rtf::TabAlignment;
    using L = rtf::TabLeader;
    std::vector<ParaRow> rows = {
        {"default", [](rtf::ParaFormat&) {}},
        {"right", [](rtf::ParaFormat& p) { p.alignment = rtf::Alignment::Right; }},
        {"center", [](rtf::ParaFormat& p) { p.alignment = rtf::Alignment::Center; }},
        {"justify", [](rtf::ParaFormat& p) { p.alignment = rtf::Alignment::Justify; }},
        {"hanging indent",
         [](rtf::ParaFormat& p) { p.leftIndent = 720, p.rightIndent = 360, p.firstIndent = -360; }},
        {"odd twips", [](rtf::ParaFormat& p) { p.leftIndent = 7, p.rightIndent = 1, p.firstIndent = 13; }},
        {"spacing", [](rtf::ParaFormat& p) { p.spaceBefore = 120, p.spaceAfter = 77; }},
        {"one and a half lines",
         [](rtf::ParaFormat& p) { p.lineSpacing = 360, p.lineSpacingMultiple = true; }},
        {"at least", [](rtf::ParaFormat& p) { p.lineSpacing = 300; }},
        {"exactly", [](rtf::ParaFormat& p) { p.lineSpacing = -301; }},
        {"multiple flag alone", [](rtf::ParaFormat& p) { p.lineSpacingMultiple = true; }},
        {"exactly multiple", [](rtf::ParaFormat& p) { p.lineSpacing = -200, p.lineSpacingMultiple = true; }},
        {"plain tabs",
         [](rtf::ParaFormat& p) {
             // Two tab stops with only positions given, so alignment and leader take their
             // defaults. The value 1441 is deliberately not a multiple of 15.
             p.tabs = {{720}, {1441}};
         }},
        {"tab kinds",
         [](rtf::ParaFormat& p) {
             p.tabs = {{360, A::Left, L::Dots},        {720, A::Center, L::Dashes},
                       {1080, A::Right, L::Underline}, {1440, A::Decimal, L::Thick},
                       {1800, A::Bar, L::None},        {2160, A::Left, L::Equals}};
         }},
        {"rtl", [](rtf::ParaFormat& p) { p.rightToLeft = true; }},
        {"page break before", [](rtf::ParaFormat& p) { p.pageBreakBefore = true; }},
        {"after a page break", [](rtf::ParaFormat& p) { p.afterPageBreak = true; }},
        {"both page breaks", [](rtf::ParaFormat& p) { p.pageBreakBefore = p.afterPageBreak = true; }},
        {"kept numbering fields", [](rtf::ParaFormat& p) { p.numberingTab = 200, p.numberingStart = 3; }},
        {"bullet", [](rtf::ParaFormat& p) { p.numbering = rtf::Numbering::Bullet; }},
        {"bullet hanging",
         [](rtf::ParaFormat& p) {
             p.numbering = rtf::Numbering::Bullet, p.leftIndent = 720, p.firstIndent = -360;
             p.numberingTab = 360, p.bulletChar = 0x25CF;
         }},
        {"numbered with first indent",
         [](rtf::ParaFormat& p) {
             p.numbering = rtf::Numbering::Arabic, p.firstIndent = 100, p.numberingTab = 250;
         }},
    };
    // Every kind is paired with every style. The 5 by 5 loops below add 25 rows, each also
    // starting at 5.
    const rtf::Numbering kinds[] = {rtf::Numbering::Arabic, rtf::Numbering::LowerLetter,
                                    rtf::Numbering::UpperLetter, rtf::Numbering::LowerRoman,
                                    rtf::Numbering::UpperRoman};
    const rtf::NumberingStyle styles[] = {rtf::NumberingStyle::Paren, rtf::NumberingStyle::Parens,
                                          rtf::NumberingStyle::Period, rtf::NumberingStyle::Plain,
                                          rtf::NumberingStyle::NoNumber};
    for (rtf::Numbering kind : kinds)
        for (rtf::NumberingStyle style : styles)
            rows.push_back({"numbering", [kind, style](rtf::ParaFormat& p) {
                                p.numbering = kind, p.numberingStyle = style, p.numberingStart = 5;
                            }});
    return rows;
}

// Each row is applied to two of three paragraphs, so both a middle paragraph and the last one
// carry it.
TEST(BridgeParaFormat, EveryFieldRoundTripsThroughADocument) {
    for (const ParaRow& row : paraRows()) {
        rtf::ParaFormat p;
        row.change(p);
        SCOPED_TRACE(::testing::PrintToString(p));
        // Only the tabs are compared after the direct Qt trip. The whole format is checked through
        // the document below.
        EXPECT_EQ(richedit::fromQtBlockFormat(richedit::toQtBlockFormat(p)).tabs, p.tabs) << row.name;

        // The format on a middle paragraph and on the last one (which has no mark).
        const rtf::Document model = document(
            {paragraph({textRun("one")}), paragraph({textRun("two")}, p), paragraph({textRun("three")}, p)});
        QTextDocument doc;
        richedit::loadDocument(doc, model);
        EXPECT_TRUE(sameModel(richedit::extractDocument(doc), model)) << row.name;
    }
}

TEST(BridgeParaFormat, NumberingUsesQtLists) {
    using N = rtf::Numbering;
    struct Row {
        N numbering;
        rtf::NumberingStyle style;
        QTextListFormat::Style qtStyle;
        const char* prefix;
        const char* suffix;
    };
    // The expected prefix and suffix for each style are Paren → ")", Parens → "(" and ")", Period
    // → ".", Plain → none.
    const Row rows[] = {
        {N::Bullet, rtf::NumberingStyle::Period, QTextListFormat::ListDisc, "", ""},
        {N::Arabic, rtf::NumberingStyle::Period, QTextListFormat::ListDecimal, "", "."},
        {N::LowerLetter, rtf::NumberingStyle::Paren, QTextListFormat::ListLowerAlpha, "", ")"},
        {N::UpperLetter, rtf::NumberingStyle::Parens, QTextListFormat::ListUpperAlpha, "(", ")"},
        {N::LowerRoman, rtf::NumberingStyle::Plain, QTextListFormat::ListLowerRoman, "", ""},
        {N::UpperRoman, rtf::NumberingStyle::Period, QTextListFormat::ListUpperRoman, "", "."},
    };
    for (const Row& row : rows) {
        rtf::ParaFormat p;
        p.numbering = row.numbering;
        p.numberingStyle = row.style;
        const QTextListFormat f = richedit::toQtListFormat(p);
        EXPECT_EQ(f.style(), row.qtStyle);
        // Bullets carry no number, so their prefix and suffix are not checked.
        if (row.numbering != N::Bullet) {
            EXPECT_EQ(f.numberPrefix(), row.prefix);
            EXPECT_EQ(f.numberSuffix(), row.suffix);
        }
    }

    // Consecutive paragraphs numbered alike share a list; another kind or a gap starts a new one.
    rtf::ParaFormat arabic;
    arabic.numbering = N::Arabic;
    rtf::ParaFormat bullet;
    bullet.numbering = N::Bullet;
    // In this model, a and b share a list; c changes kind to bullet and starts a new list; d has
    // no numbering; e starts another list because d leaves a gap.
    const rtf::Document model = document({
        paragraph({textRun("a")}, arabic),
        paragraph({textRun("b")}, arabic),
        paragraph({textRun("c")}, bullet),
        paragraph({textRun("d")}),
        paragraph({textRun("e")}, arabic),
    });
    QTextDocument doc;
    richedit::loadDocument(doc, model);
    std::vector<QTextList*> lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lists.push_back(b.textList());
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_NE(lists[0], nullptr);
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_NE(lists[2], nullptr);
    EXPECT_NE(lists[2], lists[1]);
    EXPECT_EQ(lists[3], nullptr);
    EXPECT_NE(lists[4], nullptr);
    EXPECT_NE(lists[4], lists[0]);
    // Block 1 is the second item of the shared list, so its item text is "2." with the
    // Period-style suffix.
    EXPECT_EQ(lists[0]->itemText(doc.findBlockByNumber(1)), "2.");
    EXPECT_TRUE(sameModel(richedit::extractDocument(doc), model));
}

// Twips convert to pixels at 15 twips per pixel. For example, 1440 gives 96, 720 gives 48, -360
// gives -24 and 150 gives 10.
TEST(BridgeParaFormat, QtShowsIndentsInPixelsAndItsChangesWin) {
    rtf::ParaFormat p;
    p.alignment = rtf::Alignment::Center;
    p.leftIndent = 1440;
    p.rightIndent = 720;
    p.firstIndent = -360;
    p.spaceBefore = 150;
    // A negative line spacing maps to FixedHeight, with its magnitude converted: 300 twips gives
    // 20 pixels.
    p.lineSpacing = -300;
    p.tabs = {{720, rtf::TabAlignment::Right, rtf::TabLeader::Dots}};
    QTextBlockFormat f = richedit::toQtBlockFormat(p);
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(f.leftMargin(), 96.0);
    EXPECT_DOUBLE_EQ(f.rightMargin(), 48.0);
    EXPECT_DOUBLE_EQ(f.textIndent(), -24.0);
    EXPECT_DOUBLE_EQ(f.topMargin(), 10.0);
    EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(f.lineHeight(), 20.0);
    ASSERT_EQ(f.tabPositions().size(), 1);
    EXPECT_EQ(f.tabPositions()[0].type, QTextOption::RightTab);

    // The tab is replaced through Qt at 96 pixels, which reads back as 1440 twips. The leader
    // comes back as None, replacing the kept Dots.
    f.setTabPositions({QTextOption::Tab(96, QTextOption::CenterTab)});
    // 30 pixels times 15 gives the 450 twips checked below.
    f.setLeftMargin(30);
    const rtf::ParaFormat back = richedit::fromQtBlockFormat(f);
    EXPECT_EQ(back.leftIndent, 450);
    ASSERT_EQ(back.tabs.size(), 1u);
    EXPECT_EQ(back.tabs[0], (rtf::TabStop{1440, rtf::TabAlignment::Center, rtf::TabLeader::None}));
}

TEST(BridgeParaFormat, ApplyParaFormatMovesParagraphsIntoAndOutOfLists) {
    QTextDocument doc;
    richedit::loadDocument(doc, plainDocument({"a", "b", "c"}));
    QTextCursor cursor(&doc);
    cursor.setPosition(0);
    // Block "a" spans position 0, its separator is position 1, and "b" starts at 2. Position 3,
    // the end of "b", therefore covers both blocks but not "c".
    cursor.setPosition(3, QTextCursor::KeepAnchor); // "a" and "b"
    rtf::ParaFormat numbered;
    numbered.numbering = rtf::Numbering::UpperRoman;
    numbered.leftIndent = 360;
    richedit::applyParaFormat(cursor, numbered);
    EXPECT_NE(doc.findBlockByNumber(0).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(0).textList(), doc.findBlockByNumber(1).textList());
    EXPECT_EQ(doc.findBlockByNumber(2).textList(), nullptr);
    // Block 1 must read back exactly as the format that was applied, numbering and indent
    // included.
    EXPECT_EQ(richedit::fromQtBlockFormat(doc.findBlockByNumber(1)), numbered);

    // Moving the cursor without KeepAnchor collapses the selection, so only block 0 is
    // reformatted. Block 1 keeps its numbering.
    cursor.setPosition(0);
    richedit::applyParaFormat(cursor, rtf::ParaFormat{});
    EXPECT_EQ(doc.findBlockByNumber(0).textList(), nullptr);
    EXPECT_EQ(richedit::fromQtBlockFormat(doc.findBlockByNumber(0)), rtf::ParaFormat{});
    EXPECT_EQ(richedit::fromQtBlockFormat(doc.findBlockByNumber(1)), numbered);
    ASSERT_TRUE(doc.isUndoAvailable());
    // The undo brings back block 0's list, which shows the change went through the document's undo
    // stack.
    doc.undo();
    EXPECT_NE(doc.findBlockByNumber(0).textList(), nullptr);
}

// Qt keeps a font for every family it meets; past the limit, faces that are not installed show in
// the generic family their pitch and family ask for, and the format still names them.
TEST(BridgeCharFormat, FacesPastTheLimitShowGenericallyAndKeepTheirNames) {
    // Clears the faces already counted, so earlier tests cannot use up the limit. It is cleared
    // again at the end so later tests start fresh.
    richedit::forgetNamedFaces();
    // Uses up exactly kMaxNamedFaces distinct unknown faces. Each is still shown under its own
    // name.
    for (std::size_t i = 0; i < richedit::kMaxNamedFaces; ++i) {
        const QString face = QStringLiteral("Unknown face %1").arg(i);
        ASSERT_EQ(richedit::shownFamily(face, 0), face);
    }
    const struct {
        const char* face;
        std::uint8_t pitchAndFamily;
        const char* shown;
    } rows[] = {
        {"One face too many", 0x22, "sans-serif"},
        {"A roman face too many", 0x12, "serif"},
        {"A fixed-pitch face too many", 0x01, "monospace"},
        {"A modern face too many", 0x32, "monospace"},
        {"Unknown face 7", 0x12, "Unknown face 7"}, // named before the limit
        {"UNKNOWN FACE 8", 0, "UNKNOWN FACE 8"},    // face names ignore case
        {"DejaVu Sans", 0, "DejaVu Sans"},          // installed
    };
    // Each row's expected family depends only on the face and its pitch-and-family byte, checked
    // against the table above.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.face);
        EXPECT_EQ(richedit::shownFamily(QString::fromUtf8(row.face), row.pitchAndFamily), QString::fromUtf8(row.shown));
    }

    rtf::CharFormat c;
    c.face = "Past the limit";
    c.pitchAndFamily = 0x12;
    // Past the limit, Qt shows the generic family, yet fromQtCharFormat still returns the model's
    // face name, so the name is kept apart from the shown family.
    QTextCharFormat f = richedit::toQtCharFormat(c);
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList("serif"));
    EXPECT_EQ(richedit::fromQtCharFormat(f).face, "Past the limit");
    // A family set through Qt afterwards is what the format names.
    f.setFontFamilies(QStringList("Liberation Sans"));
    EXPECT_EQ(richedit::fromQtCharFormat(f).face, "Liberation Sans");
    // Leaves no counted faces behind for later tests.
    richedit::forgetNamedFaces();
}

} // namespace
