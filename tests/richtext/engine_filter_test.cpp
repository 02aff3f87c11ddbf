// The rules of the one filter between the host and its engine: what counts as a change, what the
// sink is told and asked, and what never reaches the engine.
#include "richtext_test_support.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

#include <climits>

using namespace richtext;
using namespace richtexttest;

namespace {

// Reads the change count kept by the control behind api. The tests compare it with IsModified,
// where a count of 0 reads as unmodified.
int countOf(IRichTextControl* api) {
    return api->GetControl()->changeCount();
}

} // namespace

TEST_F(RichTextTest, TypingCountsOneChangeAndTellsTheSink) {
    setText("abc");
    EXPECT_FALSE(edit->IsModified());
    rtf->SetCaret(3);
    rtf->ReplaceSelection("x");
    EXPECT_EQ(countOf(rtf), 1);
    EXPECT_TRUE(edit->IsModified());
    // The sink is told about the text change as well as the count going up.
    EXPECT_TRUE(sink.wasNotified(NotifyFlag::Text));
}

// With BeforeUndo answered 0, Undo returns false and the text keeps its "x". BeforeUndo is the
// only query made.
TEST_F(RichTextTest, AnUndoTheSinkRefusesNeitherReachesTheEngineNorLowersTheCount) {
    setText("abc");
    rtf->SetCaret(3);
    rtf->ReplaceSelection("x");
    ASSERT_EQ(countOf(rtf), 1);
    sink.answers[QueryCode::BeforeUndo] = 0;
    EXPECT_FALSE(edit->Undo());
    EXPECT_EQ(text(), "abcx");
    EXPECT_EQ(countOf(rtf), 1) << "the changed text must still read as modified";
    EXPECT_TRUE(edit->IsModified());
    EXPECT_EQ(sink.queried, std::vector<int>{QueryCode::BeforeUndo});
}

// Starting from 1, the undo takes off 2 and the change it makes adds 1: 1 - 2 + 1 = 0.
TEST_F(RichTextTest, AnAllowedUndoTakesTwoOffAndItsChangeAddsOne) {
    setText("abc");
    rtf->SetCaret(3);
    rtf->ReplaceSelection("x");
    ASSERT_EQ(countOf(rtf), 1);
    EXPECT_TRUE(edit->Undo());
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(countOf(rtf), 0) << "one change undone: back to unmodified";
    EXPECT_TRUE(sink.wasNotified(NotifyFlag::Everything));
}

// The undo list is emptied and the flag cleared, so Undo finds nothing to do and must leave the
// count at 0.
TEST_F(RichTextTest, AnUndoWithNothingToUndoDoesNotCount) {
    setText("abc");
    edit->EmptyUndo();
    edit->SetModified(false);
    edit->Undo();
    EXPECT_EQ(countOf(rtf), 0);
    // Otherwise two later changes would bring the count back to 0 over a changed text.
    rtf->ReplaceSelection("1");
    rtf->ReplaceSelection("2");
    EXPECT_TRUE(edit->IsModified());
}

// SetModified(true) puts the count at INT_MIN, so later changes keep it far from 0.
// SetModified(false) sets it back to exactly 0.
TEST_F(RichTextTest, SetModifiedForcesTheCountAndTellsTheSink) {
    setText("abc");
    edit->SetModified(true);
    EXPECT_EQ(countOf(rtf), INT_MIN);
    EXPECT_TRUE(sink.wasNotified(NotifyFlag::ModifiedSet));
    rtf->ReplaceSelection("x");
    EXPECT_TRUE(edit->IsModified());
    edit->SetModified(false);
    EXPECT_EQ(countOf(rtf), 0);
}

// The rows run in order on the same text. Each row is measured by its own before and after counts,
// so its delta does not depend on the rows before it.
TEST_F(RichTextTest, RequestsThatSetEngineStateCountAsChanges) {
    struct Row {
        const char* what;
        std::function<void(IRichTextEdit&)> request;
        int delta;
    };
    // One row for every request the filter counts, then requests it passes through uncounted.
    const Row rows[] = {
        {"read-only", [](IRichTextEdit& e) { e.SetReadOnly(false); }, 1},
        {"empty undo", [](IRichTextEdit& e) { e.EmptyUndo(); }, 1},
        {"wrap mode", [](IRichTextEdit& e) { e.SetWrapMode(kNoWrap); }, 1},
        {"show a bar", [](IRichTextEdit& e) { e.GetScrollBar(true)->Show(); }, 1},
        {"options", [](IRichTextEdit& e) { e.GetHwnd()->setOptions(richedit::ECOOP_OR, 0); }, 1},
        {"typography",
         [](IRichTextEdit& e) {
             e.GetHwnd()->setTypographyOptions(richedit::TO_ADVANCEDTYPOGRAPHY,
                                               richedit::TO_ADVANCEDTYPOGRAPHY);
         },
         1},
        {"background", [](IRichTextEdit& e) { e.GetHwnd()->setBackgroundColor(true, 0); }, 1},
        {"bidi options", [](IRichTextEdit& e) { e.GetHwnd()->setBidiOptions(0, 0); }, 1},
        {"object callback", [](IRichTextEdit& e) { e.GetHwnd()->setOleCallback(nullptr); }, 1},
        {"margins", [](IRichTextEdit& e) { e.GetHwnd()->setMargins(0, 0, 0); }, 1},
        {"undo limit", [](IRichTextEdit& e) { e.SetUndoLimit(50); }, 0},
        {"selection", [](IRichTextEdit& e) { e.GetSelection()->Set(0, 1); }, 0},
        {"char format", [](IRichTextEdit& e) { e.GetCharFormat(true)->GetWeight(); }, 0},
    };
    setText("abc");
    for (const Row& row : rows) {
        const int before = countOf(rtf);
        row.request(*edit);
        EXPECT_EQ(countOf(rtf) - before, row.delta) << row.what;
    }
}

// Remember stores the current selection. After a move, the last notification carries the Selection
// flag, and Changed reports the difference until Remember is called again.
TEST_F(RichTextTest, ASelectionMoveTellsTheSinkAgainstWhatItRemembered) {
    setText("hello world");
    rtf->SetCaret(0);
    edit->GetSelection()->Remember();
    sink.clear();
    rtf->Select(0, 5);
    ASSERT_FALSE(sink.notified.empty());
    EXPECT_TRUE(sink.notified.back() & NotifyFlag::Selection);
    EXPECT_TRUE(edit->GetSelection()->Changed());
    edit->GetSelection()->Remember();
    EXPECT_FALSE(edit->GetSelection()->Changed());
}

// Fonts set on the engine widget or on the outer window leave the engine's default character face
// and height as they were.
TEST_F(RichTextTest, FontsNeverReachTheEngineWindowAsWidgetFonts) {
    richedit::CharFormat2 before;
    edit->GetHwnd()->getCharFormat(richedit::SCF_DEFAULT, before);
    edit->GetHwnd()->getWidget()->setFont(QFont("Liberation Mono", 30));
    window.widget()->setFont(QFont("Liberation Serif", 25));
    richedit::CharFormat2 after;
    edit->GetHwnd()->getCharFormat(richedit::SCF_DEFAULT, after);
    EXPECT_STREQ(after.szFaceName, before.szFaceName);
    EXPECT_EQ(after.yHeight, before.yHeight);
}

// At x 1 the mouse is in the selection bar at the left edge and gets a bitmap cursor. At x 60 it
// is over the text and gets the I-beam.
TEST_F(RichTextTest, TheSelectionBarShowsItsOwnCursor) {
    auto* area = qobject_cast<QAbstractScrollArea*>(edit->GetHwnd()->getWidget());
    ASSERT_NE(area, nullptr);
    QWidget* viewport = area->viewport();
    auto move = [viewport](int x) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 5), viewport->mapToGlobal(QPointF(x, 5)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    move(1);
    EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);
    move(60);
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);
}

// A focus-out followed by a focus-in, both with the tab reason, keep the selection 2..4 instead of
// replacing it.
TEST_F(RichTextTest, TabbingIntoTheControlKeepsItsSelection) {
    setText("hello world");
    rtf->Select(2, 4);
    QWidget* engine = edit->GetHwnd()->getWidget();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(engine, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(engine, &in);
    EXPECT_EQ(selection(), std::make_pair(2, 4));
}

// All pending window events are drained after the focus loss. None of them may be Accepted, since
// the text was not changed.
TEST_F(RichTextTest, FocusLossWithoutChangesCommitsNothing) {
    setText("hello");
    QWidget* engine = edit->GetHwnd()->getWidget();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(engine, &out);
    processEvents();
    bool accepted = false;
    while (window.pendingEvents() > 0 && window.nextEvent())
        if (window.event() == platform::Event::Accepted) accepted = true;
    EXPECT_FALSE(accepted);
}
