#include "platform/dialogs.h"
#include "platform/scripted_user.h"
#include "window_test_support.h"

using namespace platform;

class DialogsTest : public platformtest::ScriptedTest {};

TEST_F(DialogsTest, MessageBoxTakesTheScriptedAnswerAndRecordsTheQuestion) {
    ScriptedUser& user = ScriptedUser::instance();
    user.answerMessage(Button::No);
    int answer = message("The RTF has changed.  Do you want to bring changes back to the main window?",
                         "RTF has changed", MessageIcon::Exclamation, Button::Yes | Button::No, Button::Yes);
    EXPECT_EQ(answer, Button::No);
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
    user.chooseFile("/tmp/doc.txt", 2);
    user.cancelFileDialog();
    user.confirmPrinterDialog();
    user.cancelPrinterDialog();

    const char* filter =
        "Rich Text Format (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt|All Documents (*.*)|*.*";
    std::string name = "old.rtf";
    int filterIndex = 1;
    EXPECT_TRUE(fileDialog("Save As", name, filter, FileFlag::Save, &filterIndex));
    EXPECT_EQ(name, "/tmp/doc.txt");
    EXPECT_EQ(filterIndex, 2);
    EXPECT_FALSE(fileDialog("Open", name, filter, FileFlag::Open, &filterIndex));
    EXPECT_EQ(name, "/tmp/doc.txt"); // a cancelled dialog leaves the name alone
    EXPECT_TRUE(printerDialog("Choose Printer"));
    EXPECT_FALSE(printerDialog("Choose Printer"));
    EXPECT_EQ(user.requests()[0].caption, filter);
    EXPECT_EQ(user.requests()[2].text, "Choose Printer");
    EXPECT_EQ(user.pendingAnswers(), 0);
}

TEST_F(DialogsTest, UnscriptedDialogsAnswerCancelWithoutBlocking) {
    ScriptedUser& user = ScriptedUser::instance();
    user.setScriptOnly(true);
    EXPECT_EQ(message("Unexpected", "Oops", MessageIcon::Hand, Button::Ok | Button::Cancel), Button::Cancel);
    std::string name;
    EXPECT_FALSE(fileDialog("Open", name, "All|*.*", FileFlag::Open));
    // A queued answer of the wrong kind is not taken by another dialog.
    user.answerMessage(Button::Yes);
    EXPECT_FALSE(printerDialog("Choose Printer"));
    EXPECT_EQ(user.pendingAnswers(), 1);
    ASSERT_EQ(user.failures().size(), 4u);
    EXPECT_EQ(user.failures()[0], "message box with no scripted answer: Unexpected");
    EXPECT_EQ(user.failures()[1], "file dialog with no scripted answer: Open");
    user.setScriptOnly(std::nullopt);
    user.reset();
}
