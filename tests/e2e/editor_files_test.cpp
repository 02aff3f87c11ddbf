// Files from the editor window: the toolbar's New, Open and Save through the real control and the
// scripted file dialog, failures shown with the system's reason, and the question before a
// modified file document is replaced.
#include "editor/rtf_editor.h"
#include "platform/error_manager.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <filesystem>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;

// Each whenIdle action is queued to run while the editor window waits for input. The editor only
// starts at the shell::RTFEditor call below, so every check inside the lambdas happens while that
// call is still open.
TEST_F(EndToEndTest, SaveNewAndOpenAFileFromTheToolbar) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "letter.rtf").string();
    user.whenIdle([&](Window& w) {
        type(engineOf(w), "Dear reader");
        // The file answer is queued before the click because the Save dialog opens while the click
        // is being handled; queued answers are used in the order they were given.
        user.chooseFile(file, 1);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        ASSERT_TRUE(std::filesystem::exists(file));
        const std::string written = testsupport::readFile(file);
        // rfind with position 0 matches only at the very start, so this checks that the file
        // begins with the RTF header, not just that it contains one somewhere.
        EXPECT_EQ(written.rfind("{\\rtf1", 0), 0u);
        EXPECT_NE(written.find("Dear reader"), std::string::npos);
        // The last request is the Save dialog. Its caption carries the filter list as
        // label|pattern pairs, with RTF first, then text, then all documents.
        EXPECT_EQ(user.requests().back().caption,
                  "Rich Text Format (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt|All Documents (*.*)|*.*");
        click(w, "?RTFTOOLNEW");
    });
    user.whenIdle([&](Window& w) {
        // New empties the document without asking, since the text was just saved; the loop at the
        // end confirms that only file dialogs were requested.
        EXPECT_EQ(engineOf(w)->toPlainText(), "");
        user.chooseFile(file, 1);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        // Opening the same file brings back the text typed before saving, which closes the round
        // trip through disk.
        EXPECT_EQ(engineOf(w)->toPlainText(), "Dear reader");
        click(w, "?SAVEBUTTON");
    });
    // The editor starts empty; it returns when ?SAVEBUTTON is clicked in the last idle action.
    std::string result = shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
    // The result is the document as RTF, so the typed words are looked for inside it rather than
    // compared to the whole string.
    EXPECT_NE(result.find("Dear reader"), std::string::npos);
    // Only the file dialogs were asked: in the editor window the text lives in its variable.
    for (const auto& request : user.requests())
        EXPECT_EQ(request.dialog, ScriptedUser::Dialog::File) << request.text;
}

TEST_F(EndToEndTest, OpenAndSaveFailuresAreShownAndLoseNothing) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string missing = (dir.path() / "gone.rtf").string();
    // The parent folder does not exist, so a save to this path must fail and create nothing.
    const std::string unwritable = (dir.path() / "no-such-folder" / "x.rtf").string();
    // The document starts as "Precious text", from the RTF given to RTFEditor below; Ctrl+End
    // moves to its end before typing.
    user.whenIdle([&](Window& w) {
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        type(engineOf(w), ", typed");
        // The edit is dropped for the file to open; as that open fails, the text stays all the same.
        user.answerMessage(Button::No);
        // Three answers are queued for the one click, in the order they are asked for: No to
        // saving the changed text, the missing file in the Open dialog, and Ok to the error.
        user.chooseFile(missing, 1);
        user.answerMessage(Button::Ok);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        const auto& asked = user.requests().back();
        EXPECT_EQ(asked.dialog, ScriptedUser::Dialog::Message);
        // The error shows the system's own reason, so the phrase is searched for in the text
        // rather than matched exactly.
        EXPECT_NE(asked.text.find("No such file or directory"), std::string::npos) << asked.text;
        EXPECT_EQ(asked.caption, "Error");
        EXPECT_TRUE(w.isOpen());
        EXPECT_EQ(engineOf(w)->toPlainText(), "Precious text, typed"); // the failed open took nothing away
        // Answers for the save that will fail: the unwritable path in the Save dialog, then Ok to
        // the error.
        user.chooseFile(unwritable, 1);
        user.answerMessage(Button::Ok);
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        type(engineOf(w), "!");
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        const auto& asked = user.requests().back();
        EXPECT_NE(asked.text.find("No such file or directory"), std::string::npos) << asked.text;
        EXPECT_FALSE(std::filesystem::exists(unwritable));
        // A failed save leaves the modified flag set, so the edit still counts as unsaved.
        EXPECT_TRUE(hostOf(w)->GetEdit()->IsModified());
        click(w, "?SAVEBUTTON");
    });
    std::string result = shell::RTFEditor("{\\rtf1 Precious text}", "RTF text", shell::kRtfBufferSize);
    // Both additions survive both failures: ", typed" from the first step and "!" from the second.
    EXPECT_NE(result.find("Precious text, typed!"), std::string::npos) << result;
}

TEST_F(EndToEndTest, AFileTooLongForTheEditorLoadsAndSaysSo) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "long.rtf").string();
    // The RTF is 7000 repeats of a 17-byte line, that is 119,000 bytes, which is over the 100000
    // the message says will fit.
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 7000; ++i)
        rtf += "Line of text\\par ";
    rtf += "}";
    testsupport::writeFile(file, rtf);
    const std::string shortFile = (dir.path() / "short.rtf").string();
    testsupport::writeFile(shortFile, "{\\rtf1\\ansi Short}");
    // The count is saved here so the next step can prove that exactly one more request, the Open
    // dialog, was made.
    std::size_t asked = 0;
    user.whenIdle([&](Window& w) {
        user.chooseFile(file, 1);
        // Ok answers the too-long message that comes after the load.
        user.answerMessage(Button::Ok);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_TRUE(engineOf(w)->toPlainText().startsWith("Line of text"));
        ASSERT_EQ(user.requests().back().dialog, ScriptedUser::Dialog::Message);
        EXPECT_NE(user.requests().back().text.find("too long to keep"), std::string::npos)
            << user.requests().back().text;
        EXPECT_NE(user.requests().back().text.find("only 100000 fit"), std::string::npos)
            << user.requests().back().text;
        // Unmodified, it is still all in its file: another file may take its place, unasked.
        asked = user.requests().size();
        user.chooseFile(shortFile, 1);
        // No message answer is queued: the loaded document is unmodified, so Open replaces it
        // without asking.
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), QStringLiteral("Short"));
        ASSERT_EQ(user.requests().size(), asked + 1);
        EXPECT_EQ(user.requests().back().dialog, ScriptedUser::Dialog::File);
        user.chooseFile(file, 1);
        user.answerMessage(Button::Ok);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        // Inserting through the cursor marks the document as modified, so the next New asks first.
        engineOf(w)->textCursor().insertText("x");
        // Cancel to that question keeps the long text in place.
        user.answerMessage(Button::Cancel);
        click(w, "?RTFTOOLNEW");
    });
    user.whenIdle([&](Window& w) {
        // Once it is changed, New asks first; Cancel keeps it.
        EXPECT_TRUE(engineOf(w)->toPlainText().startsWith("xLine of text"));
        EXPECT_EQ(user.requests().back().text, "Text is changed. Do you want to save it?");
        // No is queued for the question about the changed text that comes when the window is
        // cancelled, so the window closes without saving.
        user.answerMessage(Button::No);
        click(w, "?CANCEL");
    });
    // A cancelled window returns the RTF it was given, unchanged; this call uses the default
    // buffer size.
    EXPECT_EQ(shell::RTFEditor("{\\rtf1 old}", "RTF text"), "{\\rtf1 old}");
}

// A window whose rich-text control keeps its document in a file, with the editor's status displays.
namespace {

// The controls are found by their "use" names. There are four status strings, then New, Open and
// Save buttons, then the rich-text control that holds the file.
constexpr const char* kFileWindow = R"({
  "title": "File editor", "at": [10, 10, 300, 160], "font": { "name": "MS Sans Serif", "size": 10 },
  "controls": [
    { "kind": "string", "use": "?FILE", "at": [5, 5, 80, 10] },
    { "kind": "string", "use": "?LINE", "at": [90, 5, 60, 10] },
    { "kind": "string", "use": "?COL", "at": [155, 5, 40, 10] },
    { "kind": "string", "use": "?DIRTY", "at": [200, 5, 10, 10] },
    { "kind": "button", "use": "?NEW", "at": [5, 20, 12, 11], "icon": "New.ico" },
    { "kind": "button", "use": "?OPEN", "at": [18, 20, 12, 11], "icon": "Open.ico" },
    { "kind": "button", "use": "?SAVE", "at": [31, 20, 12, 11], "icon": "Save.ico" },
    { "kind": "richtext", "use": "?TEXT", "at": [5, 35, 290, 120], "vscroll": true }
  ]
})";

class FileModeTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        auto desc = platform::parseWindowDescription(kFileWindow);
        // Asserting inside SetUp stops the test if the description does not parse or the window
        // does not open.
        ASSERT_TRUE(desc);
        ASSERT_TRUE(window.open(*desc));
        hostOf(window, "?TEXT")->SetFileMode(true);
        const char* uses[] = {"?FILE", "?LINE", "?COL", "?DIRTY", "?NEW", "?OPEN", "?SAVE"};
        // Slots are numbered from 1, so uses[index - 1] puts ?FILE in slot 1 and so on up to ?SAVE
        // in slot 7. The order of this array decides which control fills which slot.
        for (int index = 1; index <= 7; ++index)
            editor.SetControl(index, window.controlNumber(uses[index - 1]));
        // Init comes only after every slot is set; run() then hands the editor any events that are
        // pending.
        editor.Init(window.controlNumber("?TEXT"), 0, "");
        run();
    }
    void TearDown() override {
        // Teardown goes in reverse order: the editor is killed first, then the window is closed,
        // then the base fixture tears down.
        editor.Kill();
        window.close();
        EndToEndTest::TearDown();
    }
    // Lets the editor take every queued event, as a window procedure does.
    void run() {
        // Qt events are delivered first. Then each window event is fetched and passed to
        // TakeEvent, until the queue is empty or nextEvent fails.
        QApplication::processEvents();
        while (window.pendingEvents() > 0 && window.nextEvent())
            editor.TakeEvent();
    }
    std::string text(const char* use) {
        return window.property(window.controlNumber(use), platform::PropId::Text).toText();
    }
    QTextEdit* engine() { return engineOf(window, "?TEXT"); }

    platform::Window window;
    editor::RtfEditorClass editor;
};

} // namespace

TEST_F(FileModeTest, AModifiedFileIsOfferedForSavingBeforeNewAndOpen) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string first = (dir.path() / "first.rtf").string();
    testsupport::writeFile(first, "{\\rtf1\\ansi One}");
    // Before any document is opened, the file display shows the editor's unknown-name marker.
    EXPECT_EQ(text("?FILE"), "<<< UNKNOWN >>>");
    editor.OpenDocument(first.c_str());
    // Each action is followed by run() so the editor takes the resulting events before the
    // displays are read.
    run();
    EXPECT_EQ(engine()->toPlainText(), "One");
    EXPECT_EQ(text("?FILE"), "first.rtf");
    EXPECT_EQ(text("?DIRTY"), "");

    // Changed, New asks; Yes saves into the file first.
    key(engine(), Qt::Key_End, Qt::ControlModifier);
    type(engine(), " two");
    run();
    EXPECT_EQ(text("?DIRTY"), "*");
    // Yes is queued before the click, because the question comes up while New is being handled.
    user.answerMessage(Button::Yes);
    click(window, "?NEW");
    run();
    // Only one request is made: Yes saves straight into the open file, with no file dialog.
    ASSERT_EQ(user.requests().size(), 1u);
    const auto asked = user.requests().back();
    EXPECT_EQ(asked.text, "Text is changed. Do you want to save it?");
    EXPECT_EQ(asked.caption, "Text is changed");
    EXPECT_EQ(asked.icon, platform::MessageIcon::Asterisk);
    EXPECT_EQ(asked.defaultButton, Button::Yes);
    EXPECT_NE(testsupport::readFile(first).find("One two"), std::string::npos);
    EXPECT_EQ(engine()->toPlainText(), "");
    EXPECT_EQ(text("?FILE"), "<<< UNKNOWN >>>");
    EXPECT_EQ(text("?LINE"), "Line: 1 of 1");
    EXPECT_EQ(text("?COL"), "Col: 1");

    // Changed, Open asks; No discards, and the file named is loaded.
    type(engine(), "Scratch");
    run();
    user.answerMessage(Button::No);
    // No drops "Scratch", and OpenDocument then loads first.rtf, which holds "One two" from the
    // save above.
    editor.OpenDocument(first.c_str());
    run();
    // The count rises by one, for the question only; the path is passed directly, so no file
    // dialog is shown.
    EXPECT_EQ(user.requests().size(), 2u);
    EXPECT_EQ(engine()->toPlainText(), "One two");
    EXPECT_EQ(text("?FILE"), "first.rtf");
    EXPECT_EQ(text("?DIRTY"), "");
}

TEST_F(FileModeTest, AFailedSaveBeforeReplacingKeepsTheText) {
    ScriptedUser& user = ScriptedUser::instance();
    const auto folder = dir.path() / "folder";
    std::filesystem::create_directory(folder);
    const std::string file = (folder / "a.rtf").string();
    testsupport::writeFile(file, "{\\rtf1\\ansi Do not}");
    editor.OpenDocument(file.c_str());
    run();
    key(engine(), Qt::Key_End, Qt::ControlModifier);
    type(engine(), " lose me");
    run();
    // The file's place is taken by a folder: saving fails.
    std::filesystem::remove(file);
    // A folder now has the file's name, so writing to that path fails.
    std::filesystem::create_directory(file);
    user.answerMessage(Button::Yes); // save it first?
    user.chooseFile(file, 1);        // the host offers another place; the same one fails again
    user.answerMessage(Button::Ok);  // the failure
    click(window, "?NEW");
    run();
    EXPECT_EQ(engine()->toPlainText(), "Do not lose me");
    // Three requests: the question, the Save dialog, and the error.
    ASSERT_EQ(user.requests().size(), 3u);
    EXPECT_EQ(user.requests()[2].caption, "Error");
    // Only a colon is checked, because the error ends with a reason worded by the system.
    EXPECT_NE(user.requests()[2].text.find(":"), std::string::npos) << user.requests()[2].text;
    EXPECT_TRUE(hostOf(window, "?TEXT")->GetEdit()->IsModified());

    // Abandoning the save in its dialog keeps the text as well.
    user.answerMessage(Button::Yes);
    // Yes followed by a cancelled dialog must stop Open without replacing the text.
    user.cancelFileDialog();
    click(window, "?OPEN");
    run();
    EXPECT_EQ(engine()->toPlainText(), "Do not lose me");
    // Two more requests, the question and the abandoned dialog, take the count from 3 to 5.
    EXPECT_EQ(user.requests().size(), 5u);
    // Closing the window would offer the save once more.
    hostOf(window, "?TEXT")->GetEdit()->SetModified(false);
}
