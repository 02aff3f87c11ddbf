// The edit object: units, lines and the caret, selection, scroll bars, page layout storage, layout
// state, paragraphs and look, clones and the report variant.
#include "richtext_test_support.h"

#include "richtext/edit_object.h"

#include <QApplication>

using namespace richtext;
using namespace richtexttest;

// The rows trace mulDiv. 1*254/144 is 1.76, which rounds to 2. 5/2 is 2.5, which rounds away from
// zero to 3 and to -3. 4/3 gives 1. A zero denominator and a result past 32 bits (0x7FFFFFFF*2)
// both give -1.
TEST(Units, MulDivRoundsToNearestAndConversionsRoundTrip) {
    struct Row {
        std::int32_t number, numerator, denominator, result;
    };
    for (Row row :
         {Row{1, 254, 144, 2}, Row{-1, 254, 144, -2}, Row{5, 1, 2, 3}, Row{-5, 1, 2, -3}, Row{4, 1, 3, 1},
          Row{7, 0, 5, 0}, Row{1, 1, 0, -1}, Row{0x7FFFFFFF, 2, 1, -1}, Row{1440, 96, 1440, 96}})
        EXPECT_EQ(mulDiv(row.number, row.numerator, row.denominator), row.result)
            << row.number << "*" << row.numerator << "/" << row.denominator;
    // One inch is 1440 twips, 2540 hundredths of a millimetre and 1000 thousandths of an inch,
    // which gives every pair of conversions below.
    EXPECT_EQ(twipsToUnit(1440, kHundredthsMm), 2540);
    EXPECT_EQ(twipsToUnit(1440, kThousandthsInch), 1000);
    EXPECT_EQ(twipsToUnit(1440, kTwips), 1440);
    EXPECT_EQ(twipsToUnit(1440, 9), 1440) << "any other unit is twips";
    EXPECT_EQ(unitToTwips(2540, kHundredthsMm), 1440);
    EXPECT_EQ(unitToTwips(1000, kThousandthsInch), 1440);
    EXPECT_EQ(unitToTwips(1, kHundredthsMm), 1) << "0.57 twips round to 1";
}

// Lines are numbered from 1 and split at '\r'. GetLineText takes the buffer size including the
// terminator, so size 5 gives "seco", 4 characters.
TEST_F(RichTextTest, LinesAndTheirTexts) {
    setText("first\rsecond line\rthird");
    EXPECT_EQ(edit->LineCount(), 3);
    char buffer[32];
    EXPECT_EQ(edit->GetLineText(2, sizeof buffer, buffer), 11);
    EXPECT_STREQ(buffer, "second line");
    EXPECT_EQ(edit->GetLineText(2, 5, buffer), 4);
    EXPECT_STREQ(buffer, "seco");
    for (int line : {0, 4, -1}) {
        EXPECT_EQ(edit->GetLineText(line, sizeof buffer, buffer), 0) << line;
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(edit->GetLineTextAlloc(line), "") << line;
    }
    EXPECT_EQ(edit->GetLineText(1, 1, buffer), 0) << "a size below 2 gives the empty text";
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(edit->GetLineTextAlloc(3), "third");
}

TEST_F(RichTextTest, CaretLineAndColumn) {
    setText("first\rsecond line\rthird");
    rtf->SetCaret(0);
    EXPECT_EQ(edit->CaretLine(), 1);
    EXPECT_EQ(edit->CaretColumn(), 1);
    edit->SetCaretInLine(2, 3);
    EXPECT_EQ(selection(), std::make_pair(8, 8));
    EXPECT_EQ(edit->CaretLine(), 2);
    EXPECT_EQ(edit->CaretColumn(), 3);
    edit->SetCaretInLine(9, 1);
    EXPECT_EQ(edit->CaretLine(), 3) << "a missing line is the last";
    EXPECT_EQ(edit->CaretColumn(), 1);
    edit->SetCaretInLine(2, 100);
    EXPECT_EQ(selection(), std::make_pair(17, 17)) << "a column past the end stands at the line's end";
    edit->SetCaretInLine(1, 0);
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    EXPECT_TRUE(edit->IsCaretVisible());
}

// The visible count is read after pending events are processed and the caret is put at the top.
// The last visible line must then equal first + count - 1.
TEST_F(RichTextTest, VisibleLines) {
    setText("");
    EXPECT_EQ(edit->FirstVisibleLine(), 1);
    EXPECT_EQ(edit->VisibleLineCount(), 1) << "an empty control shows one line";
    std::string many;
    for (int i = 0; i < 60; ++i)
        many += "line " + std::to_string(i) + "\r";
    setText(many);
    processEvents();
    rtf->SetCaret(0);
    const int visible = edit->VisibleLineCount();
    EXPECT_GT(visible, 1);
    EXPECT_LT(visible, 60);
    EXPECT_EQ(edit->LastVisibleLine(), edit->FirstVisibleLine() + visible - 1);
}

// Type is 0 only for an empty selection. GetSelectedText copies at most size-1 characters, so
// Set(6,8) gives "wo" in the 4-byte buffer.
TEST_F(RichTextTest, SelectionOperations) {
    setText("hello world");
    ISelection* sel = edit->GetSelection();
    sel->SelectAll();
    EXPECT_EQ(selection(), std::make_pair(0, 11));
    EXPECT_NE(sel->Type(), 0);
    sel->SelectNone();
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    EXPECT_EQ(sel->Type(), 0);
    char buffer[4];
    EXPECT_EQ(sel->GetSelectedText(sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "");
    sel->Set(6, 8);
    EXPECT_EQ(sel->GetSelectedText(sizeof buffer, buffer), 2);
    EXPECT_STREQ(buffer, "wo");
    // Select(0, -1) selects through the end, all 11 characters, of which only 3 fit.
    rtf->Select(0, -1);
    EXPECT_EQ(sel->GetSelectedText(sizeof buffer, buffer), 3) << "a longer selection is cut to size-1";
    EXPECT_STREQ(buffer, "hel");
    std::int32_t end = -1;
    // Get accepts a null for the start it is not asked for.
    sel->Get(nullptr, &end);
    EXPECT_EQ(end, 11);
}

// The range 7..7 set while the bar is hidden is not kept: once the HScroll property shows the bar,
// it reads 0..255. Setting equal values later hides the bar again. The "?BARS" control is expected
// to start with both bars shown.
TEST_F(RichTextTest, ScrollBarsShowHideAndKeepTheCallersRange) {
    IScrollBar* vertical = edit->GetScrollBar(true);
    IScrollBar* horizontal = edit->GetScrollBar(false);
    EXPECT_FALSE(vertical->IsShown());
    EXPECT_FALSE(horizontal->IsShown());
    horizontal->SetRange(7, 7);
    window.setProperty(window.controlNumber("?RTF"), platform::PropId::HScroll, true);
    EXPECT_TRUE(horizontal->IsShown());
    std::int32_t min = -1, max = -1;
    horizontal->GetRange(&min, &max);
    EXPECT_EQ(min, 0) << "an empty range becomes 0 to 255";
    EXPECT_EQ(max, 255);
    horizontal->SetRange(5, 5);
    EXPECT_FALSE(horizontal->IsShown()) << "equal values hide the bar";

    IRichTextControl* bars = interfaceOf("?BARS");
    EXPECT_TRUE(bars->GetEdit()->GetScrollBar(true)->IsShown());
    EXPECT_TRUE(bars->GetEdit()->GetScrollBar(false)->IsShown());
}

TEST_F(RichTextTest, ScrollPositionsInTheCallersRange) {
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "line " + std::to_string(i) + "\r";
    setText(many);
    IScrollBar* vertical = edit->GetScrollBar(true);
    vertical->Show();
    vertical->SetRange(0, 100);
    processEvents();
    rtf->SetCaret(0);
    processEvents();
    EXPECT_EQ(vertical->GetPosition(), 0) << "at the very top: min";
    vertical->SetPosition(500);
    processEvents();
    EXPECT_EQ(vertical->GetPosition(), 100) << "clamped to max";
    EXPECT_GT(edit->FirstVisibleLine(), 1);
    vertical->SetPosition(-5);
    processEvents();
    EXPECT_EQ(vertical->GetPosition(), 0);
    EXPECT_EQ(edit->FirstVisibleLine(), 1);
    vertical->SetRange(10, 20);
    EXPECT_EQ(vertical->GetPosition(), 10);
}

// SetWrapWidth with kDefaultUnit uses the edit's current unit, here thousandths of an inch. So
// 1000 is one inch, which is 1440 twips or 2540 hundredths of a millimetre.
TEST_F(RichTextTest, UnitsOfTheEditObject) {
    EXPECT_EQ(edit->GetUnit(), kHundredthsMm);
    edit->SetUnit(kDefaultUnit);
    EXPECT_EQ(edit->GetUnit(), kHundredthsMm) << "SetUnit(0) leaves the unit";
    edit->SetUnit(kThousandthsInch);
    EXPECT_EQ(edit->GetUnit(), kThousandthsInch);
    edit->SetWrapWidth(1000, kDefaultUnit);
    EXPECT_EQ(edit->GetWrapWidth(kTwips), 1440);
    EXPECT_EQ(edit->GetWrapWidth(kHundredthsMm), 2540);
}

// kNotGiven marks an unset size or margin and passes through every conversion unchanged. 8500 x
// 11000 thousandths of an inch is 12240 x 15840 twips, a factor of 1.44. Null output pointers are
// skipped.
TEST_F(RichTextTest, PageLayoutStoresSizesAndMargins) {
    IPageLayout* page = edit->GetPageLayout();
    std::int32_t w = 0, h = 0, l = 0, t = 0, r = 0, b = 0;
    page->GetPageSize(&w, &h, kThousandthsInch);
    EXPECT_EQ(w, kNotGiven) << "not set reads back unconverted";
    EXPECT_EQ(page->Source(), PageSource::Unknown);
    page->SetPageSize(8500, 11000, kThousandthsInch);
    EXPECT_EQ(page->Source(), PageSource::Program);
    page->GetPageSize(&w, &h, kTwips);
    EXPECT_EQ(w, 12240);
    EXPECT_EQ(h, 15840);
    page->GetPageSize(&w, nullptr, kThousandthsInch);
    EXPECT_EQ(w, 8500);
    // The margins of 1000 and 500 thousandths become 1440 and 720 twips, while the two kNotGiven
    // margins stay unset.
    page->SetMargins(1000, kNotGiven, 500, kNotGiven, kThousandthsInch);
    page->GetMargins(&l, &t, &r, &b, kTwips);
    EXPECT_EQ(l, 1440);
    EXPECT_EQ(t, kNotGiven);
    EXPECT_EQ(r, 720);
    EXPECT_EQ(b, kNotGiven);
    // Only the top margin is given here. The left margin is then read back in thousandths to show
    // it stayed 1000.
    page->SetMargins(kNotGiven, 250, kNotGiven, kNotGiven, kThousandthsInch);
    page->GetMargins(&l, &t, nullptr, nullptr, kThousandthsInch);
    EXPECT_EQ(l, 1000) << "a value not given is kept";
    EXPECT_EQ(t, 250);

    // A clone keeps the page size and the Program source, and it is destroyed on its own, apart
    // from page.
    IPageLayout* copy = page->Clone();
    copy->GetPageSize(&w, &h, kTwips);
    EXPECT_EQ(w, 12240);
    EXPECT_EQ(copy->Source(), PageSource::Program);
    copy->Destroy();

    // Loading from the screen device sets a positive page size but leaves the margins unset.
    // Loading from kNoDevice resets the source to Unknown.
    page->LoadFromDevice(kScreenDevice);
    EXPECT_EQ(page->Source(), PageSource::Device);
    page->GetPageSize(&w, &h, kTwips);
    EXPECT_GT(w, 0);
    page->GetMargins(&l, nullptr, nullptr, nullptr, kTwips);
    EXPECT_EQ(l, kNotGiven) << "a screen has no margins";
    page->LoadFromDevice(kNoDevice); // target kind 0: nothing known
    EXPECT_EQ(page->Source(), PageSource::Unknown);
}

// Wrap mode 5 is unknown and becomes kWrapToWindow. A one-twip width reads back as 0, and 2880
// twips is 2000 thousandths of an inch. A target kind above 2 becomes kNoDevice. The screen kind
// gives the control a target DC equal to the screen DC.
TEST_F(RichTextTest, WrapModesWidthsAndTargetKinds) {
    edit->SetWrapMode(5);
    EXPECT_EQ(edit->GetWrapMode(), kWrapToWindow) << "an unknown mode wraps to the window";
    edit->SetWrapMode(kWrapToWidth);
    edit->SetWrapWidth(1, kTwips);
    EXPECT_EQ(edit->GetWrapWidth(kTwips), 0);
    edit->SetWrapWidth(2880, kTwips);
    EXPECT_EQ(edit->GetWrapWidth(kThousandthsInch), 2000);
    edit->SetTargetKind(3);
    EXPECT_EQ(edit->GetTargetKind(), kNoDevice) << "a kind above 2 counts as 0";
    edit->SetTargetKind(kScreenDevice);
    EXPECT_EQ(edit->GetTargetKind(), kScreenDevice);
    EXPECT_NE(rtf->GetDeviceDC(kScreenDevice), nullptr);
    EXPECT_EQ(rtf->GetControl()->targetDC(), rtf->GetDeviceDC(kScreenDevice));

    // A page wrap without a known page wraps to the window; with one, to the paper's width.
    edit->SetWrapMode(kWrapToPage);
    // The mode read back stays kWrapToPage even while no page size is known.
    EXPECT_EQ(edit->GetWrapMode(), kWrapToPage);
    edit->GetPageLayout()->SetPageSize(8500, 11000, kThousandthsInch);
    edit->SetWrapMode(kWrapToPage);
    // With a page size now set, the target is applied again, and the mode is still reported as
    // kWrapToPage.
    edit->ReapplyTarget();
    EXPECT_EQ(edit->GetWrapMode(), kWrapToPage);
}

// Alignment 3 is kept, and the sink is told of a paragraph format change. Alignment 7 is not a
// known value, and the test expects 1 afterwards.
TEST_F(RichTextTest, ParagraphAlignmentAndIndents) {
    setText("para");
    edit->SetAlignment(3);
    EXPECT_EQ(edit->GetAlignment(), 3);
    EXPECT_TRUE(sink.wasNotified(NotifyFlag::ParaFormat));
    edit->SetAlignment(7);
    EXPECT_EQ(edit->GetAlignment(), 1) << "an unknown alignment is left";

    // Indents convert like margins: a start indent of 1000 thousandths of an inch reads back as
    // 1440 twips. The mask GetIndents returns names the indents it gave back, one PFM bit each.
    edit->SetIndents(kNotGiven, kNotGiven, 1000, kThousandthsInch);
    std::int32_t offset = -1, right = -1, start = -1;
    EXPECT_EQ(edit->GetIndents(nullptr, nullptr, &start, kTwips), richedit::PFM_STARTINDENT);
    EXPECT_EQ(start, 1440);
    edit->SetIndents(360, 720, kNotGiven, kTwips);
    EXPECT_EQ(edit->GetIndents(&offset, &right, &start, kTwips),
              richedit::PFM_OFFSET | richedit::PFM_RIGHTINDENT | richedit::PFM_STARTINDENT);
    EXPECT_EQ(offset, 360);
    EXPECT_EQ(right, 720);
    EXPECT_EQ(start, 1440) << "a value not given is kept";
}

// The position read before SetPosition, x 5 and width 220, is the fixture control's starting
// place.
TEST_F(RichTextTest, LookOfTheControl) {
    edit->SetBoxed(true);
    EXPECT_TRUE(edit->GetBoxed());
    edit->SetBoxed(false);
    EXPECT_FALSE(edit->GetBoxed());
    edit->SetFlat(true);
    EXPECT_TRUE(edit->GetFlat());
    EXPECT_TRUE(rtf->GetControl()->attributes() & Attribute::Flat);
    edit->SetTransparent(true);
    EXPECT_TRUE(edit->GetTransparent());
    EXPECT_TRUE(edit->GetAutoUrlDetect()) << "links are detected by default";
    edit->SetAutoUrlDetect(false);
    EXPECT_FALSE(edit->GetAutoUrlDetect());
    EXPECT_FALSE(edit->GetAttribute40());
    EXPECT_FALSE(edit->GetAttribute400());
    int x = -1, y = -1, w = -1, h = -1;
    edit->GetPosition(&x, &y, &w, &h);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(w, 220);
    edit->SetPosition(6, 21, 200, 80);
    edit->GetPosition(&x, &y, &w, &h);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(h, 80);
}

// An emptied undo list gives UndoType 0, and a replaced selection counts as typing. After the undo
// and the redo the text is "abcd", four characters.
TEST_F(RichTextTest, UndoRedoAndTheirKinds) {
    setText("abc");
    edit->EmptyUndo();
    EXPECT_FALSE(edit->CanUndo());
    EXPECT_EQ(edit->UndoType(), 0);
    rtf->SetCaret(3);
    rtf->ReplaceSelection("d");
    EXPECT_TRUE(edit->CanUndo());
    EXPECT_EQ(edit->UndoType(), richedit::UID_TYPING);
    EXPECT_TRUE(edit->Undo());
    EXPECT_TRUE(edit->CanRedo());
    EXPECT_TRUE(edit->Redo());
    EXPECT_EQ(text(), "abcd");
    EXPECT_EQ(edit->TextLength(), 4);
    EXPECT_TRUE(edit->IsRichText());
}

// The clone copies the scroll range 3..9, the page width of 12240 twips, the wrap width and the
// unit. Its target kind is reset to kNoDevice, and it has no format objects until Init.
TEST_F(RichTextTest, AWindowCloneCopiesItsSettingsButNotItsTarget) {
    edit->GetScrollBar(true)->SetRange(3, 9);
    edit->GetPageLayout()->SetPageSize(8500, 11000, kThousandthsInch);
    edit->SetWrapWidth(2880, kTwips);
    edit->SetUnit(kThousandthsInch);
    edit->SetTargetKind(kScreenDevice);
    IRichTextEdit* copy = edit->Clone();
    std::int32_t min = 0, max = 0, width = 0;
    copy->GetScrollBar(true)->GetRange(&min, &max);
    EXPECT_EQ(min, 3);
    EXPECT_EQ(max, 9);
    copy->GetPageLayout()->GetPageSize(&width, nullptr, kTwips);
    EXPECT_EQ(width, 12240);
    EXPECT_EQ(copy->GetWrapWidth(kTwips), 2880);
    EXPECT_EQ(copy->GetUnit(), kThousandthsInch);
    EXPECT_EQ(copy->GetTargetKind(), kNoDevice);
    EXPECT_EQ(copy->GetCharFormat(true), nullptr) << "format objects come with Init";
    copy->Destroy();
}

// A report edit is built on the fixture's control with a fixed printer target, width wrapping and
// thousandths of an inch. Changes to wrap mode and target are dropped, but the wrap width still
// follows the unit, so 1000 is 1440 twips. Clones keep all of these settings.
TEST_F(RichTextTest, TheReportVariantLeavesLayoutToTheControl) {
    IRichTextEdit* report = makeRichTextEdit(*rtf->GetControl(), EditVariant::Report);
    EXPECT_EQ(report->GetTargetKind(), kPrinterDevice);
    EXPECT_EQ(report->GetWrapMode(), kWrapToWidth);
    EXPECT_EQ(report->GetUnit(), kThousandthsInch);
    report->SetWrapMode(kNoWrap);
    report->SetTargetKind(kScreenDevice);
    EXPECT_EQ(report->GetWrapMode(), kWrapToWidth) << "ignored";
    EXPECT_EQ(report->GetTargetKind(), kPrinterDevice) << "ignored";
    report->SetWrapWidth(1000, kDefaultUnit);
    EXPECT_EQ(report->GetWrapWidth(kTwips), 1440);

    IRichTextEdit* clone = report->Clone();
    EXPECT_EQ(clone->GetTargetKind(), kPrinterDevice);
    EXPECT_EQ(clone->GetWrapWidth(kTwips), 1440);
    clone->Destroy();

    setText("one\rtwo");
    // Init takes the control, the window edit's engine window and the window edit. Once the report
    // is set as the control's edit, it reads the control's lines: "one\rtwo" gives 2.
    report->Init(rtf, edit->GetHwnd(), edit);
    rtf->SetEdit(report);
    EXPECT_EQ(rtf->GetEdit()->LineCount(), 2);
    EXPECT_EQ(rtf->GetEdit()->GetLineTextAlloc(2), "two");
    EXPECT_EQ(rtf->GetEdit()->GetWrapWidth(kTwips), 1440);
    rtf->GetEdit()->ReapplyTarget();
    // The report is detached from the control before it is destroyed.
    rtf->SetEdit(nullptr);
    report->Destroy();
}
