// Ordinary actions that must never lose the user's text: typing the moment the editor opens, the
// answers to the questions before a document is replaced or the window closes, Escape on each.
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QAbstractButton>

#include <filesystem>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;

namespace {

// A click moves the focus to the button first, as a mouse click does: the text loses the focus and
// the control writes its variable, which clears its modified flag.
void clickLikeAMouse(Window& w, const char* use) {
    QWidget* button = widgetOf(w, use);
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::MouseFocusReason);
    click(w, use);
}

} // namespace

TEST_F(EndToEndTest, TypingTheMomentTheEditorOpensGoesIntoTheText) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([](Window& w) {
        type(engineOf(w), "Keep me please");
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([](Window& w) {
        ASSERT_EQ(w.title(), "RTF Editor");
        typeIntoFocus(w, "Hello world");
        EXPECT_EQ(engineOf(w)->toPlainText(), "Hello worldKeep me please");
        EXPECT_TRUE(hostOf(w)->GetEdit()->CanUndo());
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([](Window& w) { click(w, "?CLOSE"); });
    shell::MainWindow();
    EXPECT_TRUE(user.requests().empty());
}

// New and Open ask before they replace a changed document, even after the text lost the focus;
// Cancel and Escape keep it, No drops it, Yes saves it to a file first.
TEST_F(EndToEndTest, NewAndOpenAskBeforeReplacingAChangedDocument) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string saved = (dir.path() / "kept.rtf").string();
    const std::string other = (dir.path() / "other.rtf").string();
    testsupport::writeFile(other, "{\\rtf1\\ansi Other}");
    std::size_t askedBefore = 0;
    auto changeAnd = [&](const char* typed, const char* button, std::vector<int> answers) {
        user.whenIdle([=](Window& w) {
            key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
            type(engineOf(w), typed);
            for (int answer : answers)
                ScriptedUser::instance().answerMessage(answer);
            clickLikeAMouse(w, button);
        });
    };
    changeAnd(" one", "?RTFTOOLNEW", {Button::Cancel});
    user.whenIdle([&](Window& w) {
        ASSERT_FALSE(user.requests().empty());
        const auto& asked = user.requests().back();
        EXPECT_EQ(asked.text, "Text is changed. Do you want to save it?");
        EXPECT_EQ(asked.buttons, Button::Yes | Button::No | Button::Cancel);
        EXPECT_EQ(asked.defaultButton, Button::Yes);
        EXPECT_EQ(engineOf(w)->toPlainText(), "Precious one");
    });
    changeAnd(" two", "?RTFTOOLOPEN", {Button::Escape});
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Precious one two");
        // Yes with a cancelled Save dialog keeps the document too.
        user.answerMessage(Button::Yes);
        user.cancelFileDialog();
        clickLikeAMouse(w, "?RTFTOOLNEW");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Precious one two");
        // Yes saves to the file chosen, then Open goes on to the file to open.
        user.answerMessage(Button::Yes);
        user.chooseFile(saved, 1);
        user.chooseFile(other, 1);
        clickLikeAMouse(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Other");
        EXPECT_NE(testsupport::readFile(saved).find("Precious one two"), std::string::npos);
        // Unchanged since it was opened: nothing to ask.
        askedBefore = user.requests().size();
        clickLikeAMouse(w, "?RTFTOOLNEW");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(user.requests().size(), askedBefore);
        EXPECT_EQ(engineOf(w)->toPlainText(), "");
    });
    changeAnd("Dropped", "?RTFTOOLNEW", {Button::No});
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "");
        click(w, "?SAVEBUTTON");
    });
    EXPECT_EQ(shell::RTFEditor("{\\rtf1\\ansi Precious}", "RTF text", shell::kRtfBufferSize).find("Precious"),
              std::string::npos);
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}
