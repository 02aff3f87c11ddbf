// Find and Find and Replace from the editor window, as a user works them: the start text, Find Next
// in both directions with its options, Replace pressed after a Find Next (in both directions, with
// a match at the very start, and after the user moved the caret), Replace All undone in one step,
// the not-found message, the toolbar inert while a dialog is open, closing the editor with one
// open, and what the launcher answers.
#include "editor/rtf_editor.h"
#include "editor/search_dialogs.h"
#include "platform/beep.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QDir>
#include <QLineEdit>

#include <functional>
#include <optional>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;

namespace {

// qobject_cast gives null when the widget found for `use` is not a line edit, and typeOver checks
// for that before typing.
QLineEdit* entry(Window& w, const char* use) {
    return qobject_cast<QLineEdit*>(widgetOf(w, use));
}

// Types over whatever the entry holds, key by key.
void typeOver(Window& w, const char* use, const std::string& text) {
    QLineEdit* e = entry(w, use);
    // ASSERT_NE inside this void helper returns only from typeOver, so the calling step goes on
    // after the failure is recorded.
    ASSERT_NE(e, nullptr) << use;
    e->setFocus();
    // Selecting everything and pressing Delete clears what the dialog filled in, such as the
    // selected word or the last search, so the typed text is all the entry holds.
    e->selectAll();
    key(e, Qt::Key_Delete);
    // Each character goes in as its own key event carrying its text, so a character with no key
    // code of its own is still typed; only the space gets a real key code.
    for (QChar c : QString::fromStdString(text))
        key(e, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
}

// Start and end come back in text order whatever way the selection was made, and they are equal
// when only a caret is placed.
std::pair<int, int> selectionOf(QTextEdit* engine) {
    const QTextCursor c = engine->textCursor();
    return {c.selectionStart(), c.selectionEnd()};
}

std::string plain(QTextEdit* engine) {
    return engine->toPlainText().toStdString();
}

// Each flag that is true becomes one click on its box in setOptions; the defaults click nothing.
struct Options {
    bool up = false;
    bool wholeWord = false;
    bool matchCase = false;
};

// Only set flags are clicked, so a flag left false sends no click and the box keeps whatever state
// the dialog opened with.
void setOptions(Window& d, const Options& o) {
    if (o.up) click(d, "?TOTOP");
    if (o.wholeWord) click(d, "?WHOLEWORD");
    if (o.matchCase) click(d, "?MATCHCASE");
}

// Places the caret or selection in the editor's text: a word of the first line (word, length) or,
// with word -1, the caret at the end.
void place(QTextEdit* engine, int word, int length) {
    // Ctrl+End puts the caret after the last character, for example at 12 in "abc abcd abc", which
    // is where the upward search in that row starts.
    if (word < 0)
        key(engine, Qt::Key_End, Qt::ControlModifier);
    else
        selectWord(engine, word, length);
}

} // namespace

// Each row opens the editor on its text, places the selection, opens Find, types and sets options,
// clicks Find Next once, records the editor's selection and then cancels the dialog and the
// editor; for example "one two one two" with "two" selected at 4..7 finds the next "two" at
// 12..15.
TEST_F(EndToEndTest, FindNextFindsWhatTheOptionsSay) {
    struct Row {
        const char* name;
        const char* text;
        int word, length;   // the selection before the dialog opens (word -1: caret at the end)
        const char* search; // typed into "Find what" (null: what the dialog starts with)
        Options options;
        std::pair<int, int> selected; // {-1, -1}: not found
    };
    const Row rows[] = {
        {"the selected word is the search text", "one two one two", 1, 3, nullptr, {}, {12, 15}},
        {"down from the caret", "abc abcd abc", 0, 0, "abc", {}, {0, 3}},
        {"up towards the start", "abc abcd abc", -1, 0, "abc", {.up = true}, {9, 12}},
        {"up from a selected word", "abc x abc", 1, 1, "abc", {.up = true}, {0, 3}},
        {"whole words skip abcd", "abcd abc", 0, 0, "abc", {.wholeWord = true}, {5, 8}},
        {"whole words: none", "abcd", 0, 0, "abc", {.wholeWord = true}, {-1, -1}},
        {"case: none", "Abc", 0, 0, "abc", {.matchCase = true}, {-1, -1}},
        {"case: the same case", "Abc abc", 0, 0, "abc", {.matchCase = true}, {4, 7}},
        {"characters beyond the code page", "x \\u8364?\\u945? y", 0, 0, "\xCE\xB1", {}, {3, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedUser& user = ScriptedUser::instance();
        QTextEdit* engine = nullptr;
        // -2 differs from the {-1, -1} that marks not found, so a step that never ran cannot pass
        // as a result.
        std::pair<int, int> selected{-2, -2};
        std::size_t asked = 0;
        // The beep count is read before the editor opens, so a not-found row has to add exactly
        // one beep.
        const int beeps = platform::beepCount();
        user.whenIdle([&](Window& w) {
            engine = engineOf(w);
            place(engine, row.word, row.length);
            click(w, "?RTFTOOLFIND");
        });
        user.whenIdle([&](Window& d) {
            EXPECT_EQ(d.title(), "Find");
            if (row.search) typeOver(d, "?STEXT", row.search);
            if (&row == &rows[0]) saveShot(d, "find-dialog");
            setOptions(d, row.options);
            // The answer is queued before the click because the not-found message comes up during
            // Find Next.
            if (row.selected.first < 0) user.answerMessage(Button::Ok);
            // The request count is taken just before Find Next, so a not-found row must add
            // exactly one request, the message.
            asked = user.requests().size();
            click(d, "?FIND");
        });
        user.whenIdle([&](Window& d) {
            selected = selectionOf(engine);
            click(d, "?CANCEL");
        });
        // This step runs in the editor window after the Find dialog has closed.
        user.whenIdle([&](Window& w) {
            // The text has the keyboard again, once the desktop hands the window back.
            EXPECT_EQ(w.widget()->focusWidget(), engineOf(w));
            click(w, "?CANCEL");
        });
        // The whenIdle steps run in order inside RTFEditor's own loop, and it returns once the
        // editor's Cancel is clicked.
        shell::RTFEditor(std::string("{\\rtf1\\ansi\\ansicpg1252 ") + row.text + "}", "RTF text");
        if (row.selected.first < 0) {
            ASSERT_EQ(user.requests().size(), asked + 1);
            const auto& message = user.requests().back();
            // Only rows that type a search are not-found rows, so row.search is never null here.
            EXPECT_EQ(message.text, "\"" + std::string(row.search) + "\" not found.");
            EXPECT_EQ(message.caption, "Search");
            EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
            EXPECT_EQ(platform::beepCount(), beeps + 1);
        } else {
            EXPECT_EQ(selected, row.selected);
        }
        // Reset clears the recorded requests and queued answers, so each row counts its requests
        // from zero.
        user.reset();
    }
}

// Each row opens "cat dog cat", looks for "cat" to replace with "cow", and presses Find Next and
// then Replace twice; upward from "dog" the first Replace changes the "cat" at 0, and the second
// finds nothing above it.
TEST_F(EndToEndTest, ReplaceReplacesTheMatchFoundThenFindsTheNextOne) {
    struct Row {
        const char* name;
        int word, length; // the selection before the dialog opens
        Options options;
        bool moveCaret;          // the user clicks into the text between Find Next and Replace
        const char* afterFirst;  // after the first Replace
        const char* afterSecond; // after the second (null: not found)
    };
    const Row rows[] = {
        {"down, from a match at the start", 0, 0, {}, false, "cow dog cat", "cow dog cow"},
        {"up, to a match at the start", 1, 3, {.up = true}, false, "cow dog cat", nullptr},
        {"the user moved on: the next match instead", 0, 0, {}, true, "cat dog cow", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedUser& user = ScriptedUser::instance();
        QTextEdit* engine = nullptr;
        // Both texts are captured inside the steps and checked only after RTFEditor has returned.
        std::string afterFirst, afterSecond;
        std::size_t asked = 0;
        user.whenIdle([&](Window& w) {
            engine = engineOf(w);
            place(engine, row.word, row.length);
            click(w, "?RTFTOOLFINDANDREPLACE");
        });
        user.whenIdle([&](Window& d) {
            EXPECT_EQ(d.title(), "Find and Replace");
            typeOver(d, "?STEXT", "cat");
            typeOver(d, "?RTEXT", "cow");
            setOptions(d, row.options);
            if (&row == &rows[0]) saveShot(d, "find-and-replace-dialog");
            click(d, "?FIND");
        });
        user.whenIdle([&](Window& d) {
            // The Right arrow drops the selection of the match found, so the first Replace acts on
            // the next "cat" and gives "cat dog cow".
            if (row.moveCaret) key(engine, Qt::Key_Right);
            click(d, "?REPLACE");
        });
        user.whenIdle([&](Window& d) {
            afterFirst = plain(engine);
            // A row without a second text expects the not-found message, so its Ok is queued
            // before the click.
            if (!row.afterSecond) user.answerMessage(Button::Ok);
            asked = user.requests().size();
            click(d, "?REPLACE");
        });
        user.whenIdle([&](Window& d) {
            afterSecond = plain(engine);
            click(d, "?CANCEL");
        });
        user.whenIdle([&](Window& w) { click(w, "?SAVEBUTTON"); });
        shell::RTFEditor("{\\rtf1\\ansi cat dog cat}", "RTF text");
        EXPECT_EQ(afterFirst, row.afterFirst);
        if (row.afterSecond) {
            EXPECT_EQ(afterSecond, row.afterSecond);
        } else {
            // A Replace that finds nothing leaves the text as the first Replace left it.
            EXPECT_EQ(afterSecond, row.afterFirst);
            ASSERT_EQ(user.requests().size(), asked + 1);
            EXPECT_EQ(user.requests().back().text, "\"cat\" not found.");
        }
        user.reset();
    }
}

TEST_F(EndToEndTest, ReplaceAllIsOneStepAndTheToolbarWaitsWhileADialogIsOpen) {
    ScriptedUser& user = ScriptedUser::instance();
    QTextEdit* engine = nullptr;
    // The editor window is kept because the later steps receive the dialog window, and the toolbar
    // click and the focus check need the editor.
    Window* editorWindow = nullptr;
    std::string replaced;
    user.whenIdle([&](Window& w) {
        editorWindow = &w;
        engine = engineOf(w);
        key(engine, Qt::Key_End, Qt::ControlModifier);
        type(engine, "!"); // an edit of the user's own, before the replacements
        key(engine, Qt::Key_H, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& d) {
        EXPECT_EQ(d.title(), "Find and Replace") << "Ctrl+H opens it";
        typeOver(d, "?STEXT", "cat");
        typeOver(d, "?RTEXT", "cow");
        // Meanwhile the text takes typing and the toolbar does nothing: New would empty the text.
        key(engine, Qt::Key_Home, Qt::ControlModifier);
        type(engine, ">");
        click(*editorWindow, "?RTFTOOLNEW");
        click(d, "?REPLACEALL");
    });
    user.whenIdle([&](Window& d) {
        replaced = plain(engine);
        click(d, "?CANCEL");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(w.widget()->focusWidget(), engineOf(w));
        // The first Undo has to remove both replacements at once, and the second then removes only
        // the ">" typed before them.
        click(w, "?RTFTOOLUNDO");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(plain(engine), ">cat dog cat!") << "every replacement undone at once";
        click(w, "?RTFTOOLUNDO");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(plain(engine), "cat dog cat!") << "the typing before stays undoable";
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("{\\rtf1\\ansi cat dog cat}", "RTF text");
    EXPECT_EQ(replaced, ">cow dog cow!");
}

// The Find dialog is open when the editor's close box is used, and the queued Yes answers the
// question about unsaved changes that comes after the dialog ends.
TEST_F(EndToEndTest, ClosingTheEditorWithADialogOpenStillAsksAboutTheChanges) {
    ScriptedUser& user = ScriptedUser::instance();
    Window* editorWindow = nullptr;
    user.whenIdle([&](Window& w) {
        editorWindow = &w;
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        type(engineOf(w), " changed");
        key(engineOf(w), Qt::Key_F, Qt::ControlModifier);
    });
    std::size_t asked = 0;
    user.whenIdle([&](Window& d) {
        EXPECT_EQ(d.title(), "Find");
        // The count is taken while the dialog is up, so exactly one message, the question about
        // the changes, may follow.
        asked = user.requests().size();
        user.answerMessage(Button::Yes);
        editorWindow->widget()->close(); // the editor's close box
    });
    const std::string result = shell::RTFEditor("{\\rtf1\\ansi Text}", "RTF text");
    ASSERT_EQ(user.requests().size(), asked + 1) << "the question about the changes, once the dialog ended";
    EXPECT_EQ(user.requests().back().dialog, ScriptedUser::Dialog::Message);
    EXPECT_NE(result.find("Text changed"), std::string::npos) << "Yes kept the changes: " << result;
}

// The launcher's answer, and the dialogs' start texts, through the editor object itself.
class SearchLauncherTest : public EndToEndTest {
protected:
    // The window is opened and one event is taken before the Find buttons are handed to the editor
    // and Init attaches it to the rich text control, which hostOf then returns for setText.
    void SetUp() override {
        EndToEndTest::SetUp();
        ASSERT_TRUE(window.open(QStringLiteral("RTFEditor")));
        ASSERT_TRUE(window.nextEvent());
        editor.SetControl(editor::ToolIndex::ButtonFind, window.controlNumber("?RTFTOOLFIND"));
        editor.SetControl(editor::ToolIndex::ButtonFindAndReplace,
                          window.controlNumber("?RTFTOOLFINDANDREPLACE"));
        editor.Init(window.controlNumber("?LOC:RTF"), 1, "");
        rtf = hostOf(window);
        ASSERT_NE(rtf, nullptr);
    }
    void TearDown() override {
        // Kill comes before the window closes, the reverse of the order SetUp used.
        editor.Kill();
        window.close();
        EndToEndTest::TearDown();
    }
    // Selecting 0 to -1 covers the whole text, and the caret goes back to 0 so that every row
    // starts from the same place.
    void setText(const std::string& text) {
        rtf->Select(0, -1);
        rtf->ReplaceSelection(text);
        rtf->SetCaret(0);
    }

    Window window;
    editor::RtfEditorClass editor;
    richtext::IRichTextControl* rtf = nullptr;
};

// OpenFind returns 0 when Find Next found nothing and 1 when it found something, while Replace All
// returns 1 even with nothing replaced; the window's event and its open state must stay as they
// were.
TEST_F(SearchLauncherTest, TheLauncherSaysWhetherAnythingWasFound) {
    struct Row {
        const char* name;
        bool replacing;
        std::function<void(Window&)> work; // in the dialog, before it is closed by its close box
        std::uint8_t answer;
    };
    ScriptedUser& user = ScriptedUser::instance();
    const Row rows[] = {
        {"Find, nothing found", false,
         [&](Window& d) {
             typeOver(d, "?STEXT", "zebra");
             user.answerMessage(Button::Ok);
             click(d, "?FIND");
         },
         0},
        {"Find, found", false,
         [&](Window& d) {
             typeOver(d, "?STEXT", "two");
             click(d, "?FIND");
         },
         1},
        // Replace All with nothing to replace: the message, and the dialog still ends as found.
        {"Replace All, nothing to replace", true,
         [&](Window& d) {
             typeOver(d, "?STEXT", "zebra");
             user.answerMessage(Button::Ok);
             click(d, "?REPLACEALL");
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setText("one two three");
        user.whenIdle([&](Window& d) { row.work(d); });
        user.whenIdle([&](Window& d) { d.widget()->close(); });
        // The window's event is read before the dialog opens, to show the dialog leaves it
        // unchanged.
        const int before = window.event();
        const std::uint8_t answer = row.replacing ? editor.OpenFindAndReplace("") : editor.OpenFind("");
        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(window.event(), before) << "the window's event is what it was";
        EXPECT_TRUE(window.isOpen());
    }
}

// The search entry shows the given text without trailing blanks, else the selection, else the last
// search; the replace entry always shows "ox" here, the replacement stored before the rows run.
TEST_F(SearchLauncherTest, TheDialogsStartWithTheGivenTextTheSelectionOrTheLastSearch) {
    ScriptedUser& user = ScriptedUser::instance();
    std::string longWord;
    for (int i = 0; i < 200; ++i)
        longWord += "\xC3\xA9"; // 400 bytes of two-byte characters
    struct Row {
        const char* name;
        std::string given;
        int selStart, selEnd;
        std::string shown;
        std::string replaceShown;
    };
    const Row rows[] = {
        {"the given text wins, without trailing blanks", "three  ", 0, 3, "three", "ox"},
        {"the selected word", "", 4, 7, "two", "ox"},
        {"nothing selected: the last search", "", 0, 0, "one", "ox"},
        {"a long selection: its first 255 bytes, whole characters", "", 14, 214, longWord.substr(0, 254),
         "ox"},
    };
    rtf->Replace("zzz", "ox", 0, 0); // stores "zzz" and "ox"
    rtf->Find("one", 0, 0);          // the last search is "one"
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // "one two three " has 14 characters, so the long word occupies characters 14 to 214, and
        // that is the last row's selection.
        setText("one two three " + longWord);
        rtf->Select(row.selStart, row.selEnd);
        std::string shown, replaceShown;
        user.whenIdle([&](Window& d) {
            shown = entry(d, "?STEXT")->text().toStdString();
            replaceShown = entry(d, "?RTEXT")->text().toStdString();
            // The entry holds at most 255 characters, the same number as the byte limit on the
            // text the dialog starts with.
            EXPECT_EQ(entry(d, "?STEXT")->maxLength(), 255);
            click(d, "?CANCEL");
        });
        editor.OpenFindAndReplace(row.given);
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(replaceShown, row.replaceShown);
    }
}
