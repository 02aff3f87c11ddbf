// The whole round trip through the real windows: the main window, Edit, typing and formatting in
// the editor window, Save or Cancel, and the three views afterwards.
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QPlainTextEdit>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;

namespace {

// What a text view shows, its line breaks as the RTF writes them.
std::string viewText(Window& w, const char* use) {
    // Returns a marker instead of crashing when the control is not a QPlainTextEdit. Line breaks
    // become "\r\n" so the text compares equal to the saved RTF string.
    auto* edit = qobject_cast<QPlainTextEdit*>(widgetOf(w, use));
    if (!edit) return "<no text view>";
    return edit->toPlainText().replace(QChar('\n'), QStringLiteral("\r\n")).toStdString();
}

// The text a view's variable holds (without the padding).
std::string viewValue(Window& w, const char* use) {
    return w.control(w.controlNumber(use))->variable().text();
}

// The format of a range of the main window's rendered view.
struct Shown {
    int weight, size;
    std::int32_t color;
};

// This moves the selection of the main window's rendered view to the range, then reads the
// character format of that selection.
Shown shownAt(Window& w, int start, int end) {
    richtext::IRichTextControl* rtf = hostOf(w);
    rtf->Select(start, end);
    richtext::ICharFormat* format = rtf->GetEdit()->GetCharFormat(false);
    return {format->GetWeight(), format->GetSize(), format->GetColor()};
}

} // namespace

// The RTF is captured just before Save, and both views are compared with it in the main window. In
// "Hello bold red world", ranges 0–5, 6–10 and 11–14 are "Hello", "bold" and "red". Size 14 was
// applied with everything selected, so the bold word has it too.
TEST_F(EndToEndTest, EditFormatSaveAndTheViewsShowExactlyThatDocument) {
    ScriptedUser& user = ScriptedUser::instance();
    std::string saved;
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([](Window& w) {
        ASSERT_EQ(w.title(), "RTF Editor");
        type(engineOf(w), "Hello bold red world");
        selectWord(engineOf(w), 1, 4);
        click(w, "?RTFTOOLBOLD");
    });
    user.whenIdle([](Window& w) {
        selectWord(engineOf(w), 2, 3);
        chooseRow(w, "?RTFTOOLFONTCOLOR", 10); // Red
    });
    user.whenIdle([](Window& w) {
        key(engineOf(w), Qt::Key_A, Qt::ControlModifier);
        chooseRow(w, "?RTFTOOLFONTSIZE", 6); // 14
    });
    user.whenIdle([](Window& w) { click(w, "?RTFTOOLALIGNMENTCENTER"); });
    user.whenIdle([](Window& w) { click(w, "?RTFTOOLBULLETS"); });
    user.whenIdle([&](Window& w) {
        saved = hostOf(w)->GetEdit()->GetTextAsString(richtext::kRtfFormat);
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(w.title(), "Brinemoor Scrivlet");
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(viewValue(w, "?LOC:TEXT"), saved);
        EXPECT_EQ(viewValue(w, "?LOC:CLARIONCODE"), shell::MakeCodeText(saved));
        EXPECT_EQ(viewText(w, "?LOC:TEXT"), saved);
        EXPECT_EQ(viewText(w, "?LOC:CLARIONCODE"), shell::MakeCodeText(saved));
        // The code view starts with "{{\rtf1", the form MakeCodeText gives it.
        EXPECT_EQ(viewText(w, "?LOC:CLARIONCODE").rfind("{{\\rtf1", 0), 0u);
        // The rendered view holds the same document: the formats where they were made.
        Shown bold = shownAt(w, 6, 10);
        EXPECT_EQ(bold.weight, 700);
        EXPECT_EQ(bold.size, 14);
        Shown red = shownAt(w, 11, 14);
        EXPECT_EQ(red.color, 0x0000FF);
        EXPECT_LT(red.weight, 700);
        Shown plain = shownAt(w, 0, 5);
        EXPECT_LT(plain.weight, 700);
        EXPECT_NE(plain.color, 0x0000FF);
        EXPECT_EQ(hostOf(w)->GetEdit()->GetAlignment(), 3);
        EXPECT_EQ(hostOf(w)->GetEdit()->GetNumbering(), 1);
        click(w, "?CLOSE");
    });
    // The queued steps run inside MainWindow's loop, which returns once Close is clicked.
    shell::MainWindow();
    // No message box was raised anywhere in the round trip.
    EXPECT_TRUE(user.requests().empty());
}

// Opening the saved text again and cancelling without typing raises no question and leaves both
// views exactly as saved.
TEST_F(EndToEndTest, CancelWithoutChangesAsksNothingAndChangesNothing) {
    ScriptedUser& user = ScriptedUser::instance();
    std::string before;
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([](Window& w) {
        type(engineOf(w), "Kept");
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([&](Window& w) {
        before = viewValue(w, "?LOC:TEXT");
        ASSERT_NE(before.find("Kept"), std::string::npos);
        click(w, "?EDITBUTTON");
    });
    user.whenIdle([](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Kept");
        click(w, "?CANCEL");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(viewValue(w, "?LOC:TEXT"), before);
        EXPECT_EQ(viewValue(w, "?LOC:CLARIONCODE"), shell::MakeCodeText(before));
        click(w, "?CLOSE");
    });
    shell::MainWindow();
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(EndToEndTest, CancelAfterTypingBringsBackTheOldTextOnNoAndTheNewOnYes) {
    ScriptedUser& user = ScriptedUser::instance();
    std::string first;
    // The typed text and the answer are captured by value, because the step runs after
    // editAndCancel has returned. The answer is queued before Cancel is clicked, so it is ready
    // for the question Cancel raises.
    auto editAndCancel = [&](const char* typed, int answer) {
        user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
        user.whenIdle([=](Window& w) {
            key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
            type(engineOf(w), typed);
            ScriptedUser::instance().answerMessage(answer);
            click(w, "?CANCEL");
        });
    };
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([](Window& w) {
        type(engineOf(w), "First");
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([&](Window& w) {
        first = viewValue(w, "?LOC:TEXT");
        w.post(platform::Event::Timer);
    });
    editAndCancel(" and second", Button::No);
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(user.requests().size(), 1u);
        EXPECT_EQ(user.requests()[0].text,
                  "The RTF has changed.  Do you want to bring changes back to the main window?");
        EXPECT_EQ(user.requests()[0].caption, "RTF has changed");
        EXPECT_EQ(user.requests()[0].defaultButton, Button::Yes);
        EXPECT_EQ(viewValue(w, "?LOC:TEXT"), first);
        w.post(platform::Event::Timer);
    });
    editAndCancel(" and third", Button::Yes);
    user.whenIdle([&](Window& w) {
        // Questions add up across rounds: this is the second, from the Yes round.
        EXPECT_EQ(user.requests().size(), 2u);
        const std::string now = viewValue(w, "?LOC:TEXT");
        EXPECT_NE(now.find("First and third"), std::string::npos) << now;
        EXPECT_EQ(viewValue(w, "?LOC:CLARIONCODE"), shell::MakeCodeText(now));
        w.post(platform::Event::Timer);
    });
    // Escape (or the box's close button) is not No: the edits come back.
    editAndCancel(" and fourth", Button::Escape);
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(user.requests().size(), 3u);
        const std::string now = viewValue(w, "?LOC:TEXT");
        // The No round left no trace, so the fourth text follows the third directly.
        EXPECT_NE(now.find("First and third and fourth"), std::string::npos) << now;
        click(w, "?CLOSE");
    });
    shell::MainWindow();
}
