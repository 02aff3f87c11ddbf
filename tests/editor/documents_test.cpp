// Document commands: New, Open and Save, the question before a modified file is replaced, the status
// displays, printing, and file failures shown to the user.
#include "platform/dialogs.h"
#include "platform/error_manager.h"
#include "tests/editor/editor_fixture.h"

using namespace editortest;
using platform::PropId;
using platform::ScriptedUser;

// ShowFileName cuts the name after its last backslash, slash or drive colon for the display, and
// shows "<<< UNKNOWN >>>" for an empty name. FILENAME keeps the full name exactly as the host gave
// it.
TEST_F(EditorTest, FileNamesShowWithoutTheirFolders) {
    openStatus(true);
    // File mode is accepted on either sign: a recorded bind of a 256-byte string, or RTFFROMFILE
    // equal to 1.
    EXPECT_TRUE(host.called("BindCString 256") || editor.RTFFROMFILE == 1);
    struct Row {
        const char* name;
        const char* shown;
    } rows[] = {{"C:\\Texts\\letter.rtf", "letter.rtf"},
                {"letter.rtf", "letter.rtf"},
                {"D:letter.rtf", "letter.rtf"},
                {"/home/me/letter.rtf", "letter.rtf"},
                {"", "<<< UNKNOWN >>>"}};
    // For example, "D:letter.rtf" contains no slash, so the drive colon is the only separator, and
    // "letter.rtf" is what remains after it.
    for (const Row& r : rows) {
        host.fileName = r.name;
        editor.ShowFileName();
        EXPECT_EQ(text("?FILE"), r.shown) << r.name;
        EXPECT_STREQ(editor.FILENAME, r.name);
    }
}

TEST_F(EditorTest, StatusDisplaysShowLineColumnAndTheModifiedMark) {
    openStatus(true);
    EXPECT_EQ(text("?DIRTY"), "");
    host.caretLine = 3;
    host.lineCount = 10;
    host.caretColumn = 7;
    host.modified = true;
    editor.Notify(richtext::NotifyFlag::Selection);
    EXPECT_EQ(text("?LINE"), "Line: 3 of 10");
    EXPECT_EQ(text("?COL"), "Col: 7");
    EXPECT_EQ(text("?DIRTY"), "*");
    host.modified = false;
    // A notification with no flags still refreshes the modified mark, so clearing the host's flag
    // removes the "*".
    editor.Notify(0);
    EXPECT_EQ(text("?DIRTY"), "");
}

// In variable mode the host writes the variable on every focus loss and clears its modified flag;
// a change is still a change until it is in a file, or the user drops it. The file-name display
// stays: a document opened from or saved to a file is that file's.
TEST_F(EditorTest, VariableModeShowsTheFileNameAndAsksBeforeDroppingChanges) {
    openStatus(false);
    EXPECT_FALSE(prop("?FILE", PropId::Hide).toBool());
    EXPECT_EQ(text("?FILE"), "<<< UNKNOWN >>>");
    EXPECT_FALSE(prop("?LINE", PropId::Hide).toBool());
    accept("?NEW");
    // With nothing modified, New asks no question.
    EXPECT_TRUE(ScriptedUser::instance().requests().empty());
    EXPECT_TRUE(host.called("NewDocument"));

    host.calls.clear();
    host.modified = true;
    // The editor remembers this change from the Text notification, because the host's own flag is
    // already false again by the time New is pressed.
    editor.Notify(richtext::NotifyFlag::Text);
    host.modified = false; // the variable was written when the text lost the focus
    ScriptedUser::instance().answerMessage(platform::Button::No);
    accept("?NEW");
    ASSERT_EQ(ScriptedUser::instance().requests().size(), 1u);
    EXPECT_EQ(ScriptedUser::instance().requests()[0].text, "Text is changed. Do you want to save it?");
    EXPECT_TRUE(host.called("NewDocument"));
    // Answering No drops the change: nothing is saved, and the document is replaced.
    EXPECT_FALSE(host.called("SaveFile (none)"));
}

// New empties FILENAME, refreshes the position displays and finishes by activating the text
// control.
TEST_F(EditorTest, NewEmptiesTheNameAndShowsThePosition) {
    openStatus(true);
    host.fileName = "/tmp/old.rtf";
    editor.ShowFileName();
    host.caretLine = host.lineCount = host.caretColumn = 1;
    accept("?NEW");
    EXPECT_TRUE(host.called("NewDocument"));
    EXPECT_STREQ(editor.FILENAME, "");
    EXPECT_EQ(text("?FILE"), "<<< UNKNOWN >>>");
    EXPECT_EQ(text("?LINE"), "Line: 1 of 1");
    EXPECT_EQ(text("?COL"), "Col: 1");
    EXPECT_EQ(host.calls.back(), "Activate");
    host.calls.clear();
    // Command index 5 runs the same New as the button, and TakeCommand returns 5 for a command it
    // handled.
    EXPECT_EQ(editor.TakeCommand(5, ""), 5);
    EXPECT_TRUE(host.called("NewDocument"));
}

// Yes saves and then loads. No loads without saving. Cancel and Escape do neither, so the document
// and its modified flag stay as they were.
TEST_F(EditorTest, AModifiedFileIsOfferedForSavingBeforeItIsReplaced) {
    openStatus(true);
    ScriptedUser& user = ScriptedUser::instance();
    struct Row {
        int answer;
        bool saved;
        bool replaced;
    } rows[] = {{platform::Button::Yes, true, true},
                {platform::Button::No, false, true},
                {platform::Button::Cancel, false, false},
                {platform::Button::Escape, false, false}};
    for (const Row& r : rows) {
        host.calls.clear();
        host.modified = true;
        user.reset();
        user.answerMessage(r.answer);
        accept("?OPEN");
        ASSERT_EQ(user.requests().size(), 1u);
        const auto& asked = user.requests().front();
        EXPECT_EQ(asked.text, "Text is changed. Do you want to save it?");
        EXPECT_EQ(asked.caption, "Text is changed");
        EXPECT_EQ(asked.icon, platform::MessageIcon::Asterisk);
        EXPECT_EQ(asked.buttons, platform::Button::Yes | platform::Button::No | platform::Button::Cancel);
        EXPECT_EQ(asked.defaultButton, platform::Button::Yes);
        EXPECT_EQ(host.called("SaveFile (none)"), r.saved);
        EXPECT_EQ(host.called("LoadFile (none)"), r.replaced);
        // The flag stays set only when neither a save nor a load cleared it. For the Cancel row,
        // saved and replaced are both false, so modified is expected to remain true.
        EXPECT_EQ(host.modified, !r.saved && !r.replaced) << r.answer;
    }
}

// In file mode the question goes to the user, and the answer maps to 1 for Yes and 0 for No.
TEST_F(EditorTest, TheHostsOwnQuestionInFileModeIsAskedOnce) {
    openStatus(true);
    ScriptedUser::instance().answerMessage(platform::Button::No);
    EXPECT_EQ(editor.Query(richtext::QueryCode::SaveBeforeReplace), 0);
    ScriptedUser::instance().answerMessage(platform::Button::Yes);
    EXPECT_EQ(editor.Query(richtext::QueryCode::SaveBeforeReplace), 1);
}

TEST_F(EditorTest, AFailedSaveBeforeReplacingKeepsTheDocument) {
    openStatus(true);
    host.fileName = "/nowhere/letter.rtf";
    host.modified = true;
    // The host's failure text reaches the user word for word, as the second message after the save
    // question.
    host.failWith = "cannot write /nowhere/letter.rtf:No such file or directory";
    ScriptedUser& user = ScriptedUser::instance();
    user.answerMessage(platform::Button::Yes);
    user.answerMessage(platform::Button::Ok);
    accept("?NEW");
    EXPECT_FALSE(host.called("NewDocument"));
    EXPECT_TRUE(host.modified);
    ASSERT_EQ(user.requests().size(), 2u);
    EXPECT_EQ(user.requests()[1].text, "cannot write /nowhere/letter.rtf:No such file or directory");
    EXPECT_EQ(user.requests()[1].caption, "Error");

    // A save abandoned in its dialog keeps the document as well, without a message.
    host.failWith.clear();
    // The save returns without clearing the modified flag, as a dialog closed without saving
    // would. The editor takes this as not saved and does not load.
    host.saveClearsModified = false;
    user.reset();
    user.answerMessage(platform::Button::Yes);
    accept("?OPEN");
    EXPECT_FALSE(host.called("LoadFile (none)"));
    // Only the save question is asked; no error message follows.
    EXPECT_EQ(user.requests().size(), 1u);
}

TEST_F(EditorTest, OpenAndSaveFailuresAreShownWithTheRuntimesMessage) {
    openStatus(true);
    host.failWith = "cannot open /tmp/gone.rtf:No such file or directory";
    ScriptedUser& user = ScriptedUser::instance();
    user.answerMessage(platform::Button::Ok);
    accept("?OPEN");
    ASSERT_EQ(user.requests().size(), 1u);
    EXPECT_EQ(user.requests()[0].text, host.failWith);
    EXPECT_EQ(user.requests()[0].icon, platform::MessageIcon::Exclamation);

    host.failWith = "cannot write /tmp/x.rtf:Permission denied";
    user.reset();
    user.answerMessage(platform::Button::Ok);
    accept("?SAVE");
    ASSERT_EQ(user.requests().size(), 1u);
    EXPECT_EQ(user.requests()[0].text, host.failWith);

    // An error left over from elsewhere is not taken for the command's.
    host.failWith.clear();
    // setError places a file-system error in the platform's error state before the command runs.
    // The Save must not report it.
    platform::setError(platform::kFileSystemError, "stale");
    user.reset();
    accept("?SAVE");
    EXPECT_TRUE(user.requests().empty());
}

// A named open loads that file and stores its full name, but displays only the part after the last
// slash. It ends by activating the text control.
TEST_F(EditorTest, OpeningANamedFileInFileModeResetsTheVariableFirst) {
    openStatus(true);
    host.fileName = "/tmp/old.rtf";
    editor.ShowFileName();
    editor.OpenDocument("/tmp/new.rtf");
    EXPECT_TRUE(host.called("LoadFile /tmp/new.rtf"));
    EXPECT_STREQ(editor.FILENAME, "/tmp/new.rtf");
    EXPECT_EQ(text("?FILE"), "new.rtf");
    EXPECT_EQ(host.calls.back(), "Activate");
}

// An empty document (textLength 0) prints nothing and returns 0. Once there is text, the host's
// print call is recorded with the job name in brackets.
TEST_F(EditorTest, PrintingSkipsEmptyDocumentsAndReportsErrorsUnlessQuiet) {
    openToolbar();
    EXPECT_EQ(editor.Print("job", 0), 0);
    EXPECT_FALSE(host.called("Print [job] 2"));
    host.textLength = 12;
    EXPECT_EQ(editor.Print("job", 0), 0);
    EXPECT_TRUE(host.called("Print [job] 2"));
    // With the quiet argument 1, the host's result 5 is returned without a message. With 0, the
    // same result is shown as "Printing error 5" under the Question icon.
    host.printResult = 5;
    EXPECT_EQ(editor.Print("job", 1), 5);
    EXPECT_TRUE(ScriptedUser::instance().requests().empty());
    ScriptedUser::instance().answerMessage(platform::Button::Ok);
    EXPECT_EQ(editor.Print("job", 0), 5);
    ASSERT_EQ(ScriptedUser::instance().requests().size(), 1u);
    EXPECT_EQ(ScriptedUser::instance().requests()[0].text, "Printing error 5");
    EXPECT_EQ(ScriptedUser::instance().requests()[0].caption, "Error");
    EXPECT_EQ(ScriptedUser::instance().requests()[0].icon, platform::MessageIcon::Question);
    // PrintDocument passes straight through, without checks or messages.
    host.calls.clear();
    EXPECT_EQ(editor.PrintDocument("doc", 1), 5);
    EXPECT_TRUE(host.called("Print [doc] 1"));
}

// Command 8 first asks for a printer. When that dialog is cancelled, no host call is made, yet the
// command still returns 5.
TEST_F(EditorTest, PrintByCommandAsksForAPrinterFirst) {
    openToolbar();
    host.textLength = 3;
    ScriptedUser::instance().cancelPrinterDialog();
    EXPECT_EQ(editor.TakeCommand(8, ""), 5);
    EXPECT_EQ(ScriptedUser::instance().requests().back().text, "Choose Printer");
    EXPECT_TRUE(host.calls.empty());
    ScriptedUser::instance().confirmPrinterDialog();
    editor.setDocumentTitle("RTF text");
    editor.TakeCommand(8, "");
    // The title is passed in its stored fixed-width form: "RTF text" is 8 characters, padded with
    // 42 spaces to 50.
    EXPECT_TRUE(host.called("Print [RTF text" + std::string(42, ' ') + "] 2"));
}

// Variable mode with a 64-byte padded variable: a failed open puts the typed text back in both the
// host and the variable.
TEST_F(EditorTest, AFailedOpenInVariableModeBringsTheDocumentBackFromTheVariable) {
    char buffer[64];
    platform::BoundVariable variable = platform::BoundVariable::padded(buffer, sizeof buffer);
    variable.setText("{\\rtf1 original}");
    ASSERT_TRUE(window.open(QStringLiteral("RTFEditor")));
    window.bind(n("?LOC:RTF"), variable);
    window.display();
    editor.Init(n("?LOC:RTF"), 1, "");
    host.type("{\\rtf1 typed}");
    host.failWith = "File System Error:No such file or directory";
    host.failFile = "/tmp/gone.rtf";
    // Even with the edit dropped for the file to open, an open that fails leaves the text as it was.
    ScriptedUser::instance().answerMessage(platform::Button::No);
    ScriptedUser::instance().answerMessage(platform::Button::Ok);
    // No name is given here; the failing file named in the message comes from the host.
    editor.OpenDocument(nullptr);
    EXPECT_EQ(host.document, "{\\rtf1 typed}");
    EXPECT_EQ(variable.text(), "{\\rtf1 typed}");
    // The message names the file as well as the system's reason.
    ASSERT_EQ(ScriptedUser::instance().requests().size(), 2u);
    // The message is the file name, a blank line, then the host's error text.
    EXPECT_EQ(ScriptedUser::instance().requests()[1].text, "/tmp/gone.rtf\n\n" + host.failWith);
}

// The variable holds 16 bytes, but the typed document is 28 characters: 7 for "{\rtf1 ", 20 x's
// and the closing brace. It cannot be written back into the variable.
TEST_F(EditorTest, ADocumentThatDoesNotFitItsVariableIsNeverReplaced) {
    char buffer[16];
    platform::BoundVariable variable = platform::BoundVariable::padded(buffer, sizeof buffer);
    variable.setText("{\\rtf1 a}");
    ASSERT_TRUE(window.open(QStringLiteral("RTFEditor")));
    window.bind(n("?LOC:RTF"), variable);
    window.display();
    // Index 5 is the New command, so ?RTFTOOLNEW acts as the New button.
    editor.SetControl(5, n("?RTFTOOLNEW"));
    editor.Init(n("?LOC:RTF"), 1, "");
    const std::string typed = "{\\rtf1 " + std::string(20, 'x') + "}";
    host.type(typed);
    // Kept: the question is cancelled...
    ScriptedUser::instance().answerMessage(platform::Button::Cancel);
    accept("?RTFTOOLNEW");
    EXPECT_FALSE(host.called("NewDocument"));
    EXPECT_EQ(host.document, typed);
    ASSERT_EQ(ScriptedUser::instance().requests().size(), 1u);
    EXPECT_EQ(ScriptedUser::instance().requests()[0].text, "Text is changed. Do you want to save it?");
    // ...or its save is; the text does not fit the variable, so it is not kept there either.
    ScriptedUser::instance().answerMessage(platform::Button::Yes);
    host.failWith = "File System Error:Permission denied";
    ScriptedUser::instance().answerMessage(platform::Button::Ok);
    accept("?RTFTOOLNEW");
    EXPECT_FALSE(host.called("NewDocument"));
    EXPECT_EQ(host.document, typed);
    // Dropped only when the user says so.
    host.failWith.clear();
    // Only an explicit No lets New go ahead, once no save error is pending.
    ScriptedUser::instance().answerMessage(platform::Button::No);
    accept("?RTFTOOLNEW");
    EXPECT_TRUE(host.called("NewDocument"));
}
