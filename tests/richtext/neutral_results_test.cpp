// Without an engine window every operation does nothing and answers neutrally.
#include "host_fakes.h"
#include "richtext_test_support.h"

#include "richtext/edit_object.h"

using namespace richtext;
using namespace richtexttest;

namespace {

// Asserts that the control and its edit object both exist before anything is called, so a null
// pointer ends the test at once. It then calls every operation and checks that queries answer
// zero, false, empty or -1, and that commands leave no trace.
void expectNeutral(IRichTextControl* rtf) {
    ASSERT_NE(rtf, nullptr);
    IRichTextEdit* edit = rtf->GetEdit();
    ASSERT_NE(edit, nullptr);
    // The buffer is filled with seven 'x' and a terminator. So the later check that it reads as an
    // empty string shows that GetLineText wrote a terminator into it, not that it was already
    // empty.
    char buffer[8] = "xxxxxxx";
    EXPECT_FALSE(rtf->HasWindow());
    EXPECT_EQ(rtf->Find("a", 0, 0), -1);
    EXPECT_EQ(rtf->Replace("a", "b", SearchFlag::ReplaceAll, 0), -1);
    EXPECT_EQ(rtf->GetTextRange(sizeof buffer, buffer, 0, -1), 0);
    EXPECT_EQ(rtf->GetTextRangeZ(sizeof buffer, buffer, 0, -1), 0);
    EXPECT_EQ(rtf->BestPasteFormat(), 0u);
    // Print answers 13 here, not 0, the same answer the print tests expect for an empty document.
    EXPECT_EQ(rtf->Print("", true, 0), 13);
    rtf->ReplaceSelection("x");
    rtf->ReplaceSelectionZ("x");
    rtf->Select(0, -1);
    rtf->SetCaret(1);
    rtf->Activate();
    rtf->Redraw();
    rtf->SetTargetDevice(true, nullptr);
    rtf->NewDocument();

    EXPECT_EQ(edit->TextLength(), 0);
    EXPECT_EQ(edit->LineCount(), 0);
    EXPECT_EQ(edit->GetLineTextAlloc(1), "");
    EXPECT_EQ(edit->GetLineText(1, sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(edit->GetTextAsString(0), "");
    // Not every neutral answer is zero: alignment answers 1 and read-only answers true.
    EXPECT_EQ(edit->GetAlignment(), 1);
    EXPECT_EQ(edit->GetNumbering(), 0);
    EXPECT_TRUE(edit->IsReadOnly());
    EXPECT_FALSE(edit->CanUndo());
    EXPECT_FALSE(edit->Undo());
    EXPECT_FALSE(edit->CanRedo());
    EXPECT_FALSE(edit->Cut());
    EXPECT_FALSE(edit->Copy());
    EXPECT_FALSE(edit->Paste());
    EXPECT_FALSE(edit->Clear());
    EXPECT_FALSE(edit->CanPaste(0));
    EXPECT_FALSE(edit->PasteSpecial());
    EXPECT_FALSE(edit->InsertObject());
    EXPECT_FALSE(edit->IsModified());
    EXPECT_FALSE(edit->IsRichText());
    EXPECT_FALSE(edit->GetAutoUrlDetect());
    EXPECT_EQ(edit->UndoType(), 0);
    EXPECT_EQ(edit->CaretLine(), 0);
    EXPECT_EQ(edit->CaretColumn(), 0);
    EXPECT_FALSE(edit->IsCaretVisible());
    EXPECT_EQ(edit->VisibleLineCount(), 0);
    EXPECT_EQ(edit->FirstVisibleLine(), 0);
    // The offset starts at 5 so the test can tell whether GetIndents wrote through the pointer;
    // the null pointers for the other three outputs must be accepted.
    std::int32_t offset = 5;
    edit->GetIndents(&offset, nullptr, nullptr, kTwips);
    EXPECT_EQ(offset, 5) << "outputs stay untouched";
    // All four start at 9, so a sum of 0 shows that GetPosition writes zero into every output,
    // unlike GetIndents, which leaves its output alone.
    int x = 9, y = 9, w = 9, h = 9;
    edit->GetPosition(&x, &y, &w, &h);
    EXPECT_EQ(x + y + w + h, 0);
    edit->SetWrapMode(kWrapToPage);
    edit->SetCaretInLine(1, 1);
    edit->SetAlignment(2);
    edit->SetIndents(1, 1, 1, kTwips);
    edit->ScrollCaret();
    // The selection and scroll bar objects are still handed out without a window, and their
    // queries answer neutrally too, though the bar reports itself shown.
    ISelection* sel = edit->GetSelection();
    EXPECT_EQ(sel->Type(), 0);
    EXPECT_FALSE(sel->Changed());
    EXPECT_EQ(sel->GetSelectedText(sizeof buffer, buffer), 0);
    IScrollBar* bar = edit->GetScrollBar(true);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetPosition(), 0);
    bar->SetPosition(10);
    bar->Show();
    bar->Hide();
}

} // namespace

// Text is set before the window closes, so the neutral answers must come from the missing window
// and not from an empty document.
TEST_F(RichTextTest, AfterTheWindowIsGoneEveryOperationIsNeutral) {
    setText("some text");
    window.close();
    expectNeutral(rtf);
}

// The edit object is made on a FakeHost constructed with false and is never initialised; its
// queries must answer as a windowless control does, and the getters and setters below must not
// fail.
TEST(NeutralResults, AnEditObjectNotYetInitialised) {
    FakeHost control(false);
    FakeEditHost host(control);
    IRichTextEdit* edit = makeRichTextEdit(host, EditVariant::Window);
    EXPECT_EQ(edit->TextLength(), 0);
    EXPECT_EQ(edit->GetAlignment(), 1);
    EXPECT_TRUE(edit->IsReadOnly());
    EXPECT_EQ(edit->GetHwnd(), nullptr);
    EXPECT_EQ(edit->LineCount(), 0);
    EXPECT_FALSE(edit->IsModified());
    char buffer[4];
    EXPECT_EQ(edit->GetFileName(sizeof buffer, buffer), 0);
    EXPECT_EQ(edit->GetText(sizeof buffer, buffer, 0), 0);
    edit->GetSelection()->Set(0, 1);
    edit->GetPageLayout()->LoadFromDevice(kPrinterDevice);
    EXPECT_EQ(edit->GetPageLayout()->Source(), PageSource::Unknown);
    edit->SetBoxed(true);
    edit->GetScrollBar(true)->Show();
    edit->SetPosition(1, 2, 3, 4);
    // The host's attribute bits, style and width still being zero show that none of the setters
    // above reached the host.
    EXPECT_EQ(host.attributeBits, 0u) << "before Init the control is not touched";
    EXPECT_EQ(host.style, 0u);
    EXPECT_EQ(host.at.width, 0);
    edit->Destroy();
}
