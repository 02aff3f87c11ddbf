// Keyboard shortcuts through the real control, and documents too long to bring back.
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QClipboard>

using namespace e2e;
namespace Button = platform::Button;
using platform::PropId;
using platform::ScriptedUser;
using platform::Window;

// Each step sends keys and leaves the checks to the next idle step, after the window has taken the
// key events.
TEST_F(EndToEndTest, ShortcutsWorkTheToolbarAndTheToolbarFollows) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) {
        type(engineOf(w), "Plain bold");
        // This selects the second word, "bold", as the clipboard check below confirms.
        selectWord(engineOf(w), 1, 4);
        key(engineOf(w), Qt::Key_B, Qt::ControlModifier);
    });
    user.whenIdle([](Window& w) {
        richtext::IRichTextEdit* edit = hostOf(w)->GetEdit();
        // 700 is Qt's bold font weight; the bold toolbar button's value follows it and reads 1.
        EXPECT_EQ(edit->GetCharFormat(false)->GetWeight(), 700);
        EXPECT_EQ(w.property(w.controlNumber("?RTFTOOLBOLD"), PropId::Value).toInt(), 1);
        key(engineOf(w), Qt::Key_E, Qt::ControlModifier);
    });
    user.whenIdle([](Window& w) {
        // The alignment values are read alongside the checked toolbar buttons: 3 with centre here,
        // and 1 with left after the undo.
        EXPECT_EQ(hostOf(w)->GetEdit()->GetAlignment(), 3);
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(widgetOf(w, "?RTFTOOLALIGNMENTCENTER"))->isChecked());
        // Undo takes the centring back, and the toolbar shows it.
        key(engineOf(w), Qt::Key_Z, Qt::ControlModifier);
    });
    user.whenIdle([](Window& w) {
        EXPECT_EQ(hostOf(w)->GetEdit()->GetAlignment(), 1);
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(widgetOf(w, "?RTFTOOLALIGNMENTLEFT"))->isChecked());
        // Copy and paste through the keys.
        QApplication::clipboard()->clear();
        selectWord(engineOf(w), 1, 4);
        key(engineOf(w), Qt::Key_C, Qt::ControlModifier);
    });
    user.whenIdle([](Window& w) {
        EXPECT_EQ(QApplication::clipboard()->text(), "bold");
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        key(engineOf(w), Qt::Key_V, Qt::ControlModifier);
    });
    user.whenIdle([](Window& w) {
        // Pasting after Ctrl+End adds the word at the end: "Plain bold" followed by "bold".
        EXPECT_EQ(engineOf(w)->toPlainText(), "Plain boldbold");
        click(w, "?SAVEBUTTON");
    });
    std::string result = shell::RTFEditor("", "RTF text");
    EXPECT_NE(result.find("Plain"), std::string::npos);
    // No message or file dialog was requested at any point.
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(EndToEndTest, ADocumentTooLongForTheMainWindowStaysInTheEditor) {
    ScriptedUser& user = ScriptedUser::instance();
    // 22 characters repeated 3000 times gives 66,000, above the 60,000 checked here and the 50000
    // the message states.
    const QString longText = QString("All work and no play. ").repeated(3000); // about 66,000 characters
    std::string before;
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([&](Window& w) {
        QApplication::clipboard()->setText(longText);
        key(engineOf(w), Qt::Key_V, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& w) {
        ASSERT_GT(engineOf(w)->toPlainText().size(), 60000);
        // Ok answers the too-long message that the save brings up.
        user.answerMessage(Button::Ok);
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([&](Window& w) {
        // Still the editor, with the text; the user was told how long it is.
        ASSERT_EQ(w.title(), "RTF Editor");
        ASSERT_FALSE(user.requests().empty());
        EXPECT_EQ(user.requests().back().caption, "RTF too long");
        EXPECT_NE(user.requests().back().text.find("only 50000 characters"), std::string::npos)
            << user.requests().back().text;
        EXPECT_GT(engineOf(w)->toPlainText().size(), 60000);
        // "&Yes" cannot bring it back either; "&No" leaves it.
        user.answerMessage(Button::Yes);
        user.answerMessage(Button::Ok);
        click(w, "?CANCEL");
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(w.title(), "RTF Editor");
        // No lets the window close without keeping the text.
        user.answerMessage(Button::No);
        click(w, "?CANCEL");
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(w.title(), "Brinemoor Scrivlet");
        // The main window never stored any of it.
        EXPECT_EQ(w.control(w.controlNumber("?LOC:TEXT"))->variable().text(), "");
        click(w, "?CLOSE");
    });
    shell::MainWindow();
}
