/*
 * Checks the dialog helpers against a scripted user. Answers are queued on the ScriptedUser
 * singleton before each call. Each dialog call takes one answer of its own kind and records a
 * request holding its text, caption, icon, buttons and default. The test then compares the
 * returned value and that record. In script-only mode a dialog with nothing queued for it returns
 * its cancel value and logs a failure instead of waiting. The last test checks escapeAnswer
 * against both the scripted Escape and a real QMessageBox, which a zero-delay timer drives with
 * key and close events.
 */
#include "platform/dialogs.h"
#include "platform/scripted_user.h"
#include "window_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace platform;

// Adds nothing to the ScriptedTest fixture; each test reaches the scripted user through
// ScriptedUser::instance().
class DialogsTest : public platformtest::ScriptedTest {};

TEST_F(DialogsTest, MessageBoxTakesTheScriptedAnswerAndRecordsTheQuestion) {
    ScriptedUser& user = ScriptedUser::instance();
    // Queued before the call, so message() returns No even though the box's default button is Yes.
    user.answerMessage(Button::No);
    int answer = message("The RTF has changed.  Do you want to bring changes back to the main window?",
                         "RTF has changed", MessageIcon::Exclamation, Button::Yes | Button::No, Button::Yes);
    EXPECT_EQ(answer, Button::No);
    // One message call leaves exactly one recorded request.
    ASSERT_EQ(user.requests().size(), 1u);
    const ScriptedUser::Request& asked = user.requests()[0];
    EXPECT_EQ(asked.text, "The RTF has changed.  Do you want to bring changes back to the main window?");
    EXPECT_EQ(asked.caption, "RTF has changed");
    EXPECT_EQ(asked.icon, MessageIcon::Exclamation);
    EXPECT_EQ(asked.buttons, Button::Yes | Button::No);
    EXPECT_EQ(asked.defaultButton, Button::Yes);
}

TEST_F(DialogsTest, FileAndPrinterDialogsTakeScriptedAnswers) {
    ScriptedUser& user = ScriptedUser::instance();
    // Four answers, taken in the order of the four dialog calls below: a file chosen with filter
    // index 2, a cancelled file dialog, a confirmed printer dialog, a cancelled one.
    user.chooseFile("/tmp/doc.txt", 2);
    user.cancelFileDialog();
    user.confirmPrinterDialog();
    user.cancelPrinterDialog();

    // Description and pattern pairs separated by '|'.
    const char* filter =
        "Rich Text Format (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt|All Documents (*.*)|*.*";
    std::string name = "old.rtf";
    int filterIndex = 1;
    // The chosen file replaces the name, and index 2 replaces the passed-in 1.
    EXPECT_TRUE(fileDialog("Save As", name, filter, FileFlag::Save, &filterIndex));
    EXPECT_EQ(name, "/tmp/doc.txt");
    EXPECT_EQ(filterIndex, 2);
    EXPECT_FALSE(fileDialog("Open", name, filter, FileFlag::Open, &filterIndex));
    EXPECT_EQ(name, "/tmp/doc.txt"); // a cancelled dialog leaves the name alone
    EXPECT_TRUE(printerDialog("Choose Printer"));
    EXPECT_FALSE(printerDialog("Choose Printer"));
    // Request 0 is the Save As dialog, whose filter string is recorded as its caption; request 2
    // is the first printer dialog, whose title is recorded as text.
    EXPECT_EQ(user.requests()[0].caption, filter);
    EXPECT_EQ(user.requests()[2].text, "Choose Printer");
    // All four queued answers have been used.
    EXPECT_EQ(user.pendingAnswers(), 0);
}

TEST_F(DialogsTest, UnscriptedDialogsAnswerCancelWithoutBlocking) {
    ScriptedUser& user = ScriptedUser::instance();
    // Script-only mode: a dialog with nothing queued for it returns its cancel answer at once and
    // adds a failure message.
    user.setScriptOnly(true);
    EXPECT_EQ(message("Unexpected", "Oops", MessageIcon::Hand, Button::Ok | Button::Cancel), Button::Cancel);
    std::string name;
    EXPECT_FALSE(fileDialog("Open", name, "All|*.*", FileFlag::Open));
    // A queued answer of the wrong kind is not taken by another dialog.
    user.answerMessage(Button::Yes);
    // The queued message answer Yes is not given to the printer dialog. That dialog fails as
    // unscripted and leaves the answer queued.
    EXPECT_FALSE(printerDialog("Choose Printer"));
    EXPECT_EQ(user.pendingAnswers(), 1);
    ASSERT_EQ(user.failures().size(), 4u);
    // Each failure message names the dialog kind, followed by the message text or the file
    // dialog's title.
    EXPECT_EQ(user.failures()[0], "message box with no scripted answer: Unexpected");
    EXPECT_EQ(user.failures()[1], "file dialog with no scripted answer: Open");
    // Dropping the override and resetting keeps the leftover answer and the failures out of later
    // tests.
    user.setScriptOnly(std::nullopt);
    user.reset();
}

// Escape and the close button answer a question only where that answer leaves the user's work as it
// is; a box whose buttons all do something stays open. The scripted Escape and the real box's keys
// must agree.
TEST_F(DialogsTest, EscapeAndCloseAnswerOnlyWhatTheBoxSaysTheyMean) {
    // Each row holds the buttons shown, the button Escape is told to mean (0 for none) and the
    // expected Escape answer. For example, Yes|No with no escape button has no answer that leaves
    // the work alone, so Escape gives 0; with escapeButton Yes it gives Yes.
    struct Row {
        int buttons;
        int escapeButton;
        int onEscape; // 0: the box stays open
    } rows[] = {
        {Button::Ok, 0, Button::Ok},
        {Button::Ok | Button::Cancel, 0, Button::Cancel},
        {Button::Yes | Button::No, 0, 0},
        {Button::Yes | Button::No | Button::Cancel, 0, Button::Cancel},
        {Button::Yes | Button::No, Button::Yes, Button::Yes},
        {Button::Abort | Button::Retry | Button::Ignore, 0, 0},
    };
    ScriptedUser& user = ScriptedUser::instance();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.buttons);
        // The rule itself, checked directly before the scripted and real boxes.
        EXPECT_EQ(escapeAnswer(r.buttons, r.escapeButton), r.onEscape);
        // Scripted: an Escape that means nothing leaves the box up for the next answer.
        user.reset();
        user.answerMessage(Button::Escape);
        // A mask ANDed with its own negation keeps only its lowest set bit; for example, 0b0110
        // gives 0b0010. That bit is one of the box's own buttons, usable as a second answer.
        const int lastButton = r.buttons & -r.buttons;
        // An Escape that means nothing leaves the box up, so a second answer is queued for it.
        // Either way the queue must end empty.
        if (r.onEscape == 0) user.answerMessage(lastButton);
        EXPECT_EQ(message("Question", "Caption", MessageIcon::Question, r.buttons, 0, r.escapeButton),
                  r.onEscape != 0 ? r.onEscape : lastButton);
        EXPECT_EQ(user.pendingAnswers(), 0);

        // The real box, with real keys: Escape, then the close button, then (if still up) a click.
        user.reset();
        // false overrides script-only, so message() shows a real modal QMessageBox.
        user.setScriptOnly(false);
        int escapesSeen = 0;
        // The zero-delay timer fires once message() is inside the box's modal loop, so the lambda
        // finds the box as the active modal widget. escapesSeen counts how many of Escape and
        // close() the box stayed open through.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
            // The box closed on Escape, so escapesSeen stays 0.
            if (QApplication::activeModalWidget() != box) return;
            ++escapesSeen;
            box->close();
            // Still open after close(): escapesSeen reaches 2, and clicking the first button ends
            // the modal loop.
            if (QApplication::activeModalWidget() != box) return;
            ++escapesSeen;
            auto* messageBox = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(messageBox, nullptr);
            messageBox->buttons().first()->click();
        });
        const int answer =
            message("Question", "Caption", MessageIcon::Question, r.buttons, 0, r.escapeButton);
        user.setScriptOnly(std::nullopt);
        // An Escape with a meaning must close the box on the key alone. Otherwise the box must
        // survive both Escape and close, and the click yields a nonzero answer.
        if (r.onEscape != 0) {
            EXPECT_EQ(answer, r.onEscape);
            EXPECT_EQ(escapesSeen, 0);
        } else {
            EXPECT_EQ(escapesSeen, 2);
            EXPECT_NE(answer, 0);
        }
    }
}
