// The one edit path of the engine window: every way text enters takes the upper-case and
// text-limit rules, read-only refuses the user's edits and not the program's, typing joins undo
// steps by the history's rules, and a fresh window is not modified.
#include "engine_fixture.h"

#include "base/clipboard_formats.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace enginetest {
namespace {

// Drives a RichEditWindow through Qt events and public calls, then checks its text, undo history,
// modified flag and notifications. The helpers send only key presses, with no releases, and
// input-method commits straight to the window. entryPaths is one table of every way text reaches
// the selection, shared by the upper-case and text-limit tests; the limit test pairs its
// expectations with it by index. The fixture tests use the fixture's window w, its recorder rec
// and loadText, which resets the window for each case.
void typeText(RichEditWindow& w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &press);
    }
}

// Carries no text, so a key only moves the caret or edits; it never inserts a character.
void pressKey(RichEditWindow& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&w, &press);
}

// A commit arrives as one event holding the whole string, unlike typeText's one press per
// character.
void commitText(RichEditWindow& w, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(&w, &commit);
}

// The ways text enters at the selection.
struct EntryPath {
    const char* name;
    void (*enter)(RichEditWindow& w, const std::string& utf8);
};

// Order matters: TextLimitOnEveryWayTextEnters matches its expected texts to these entries by
// position and checks each name.
const std::vector<EntryPath>& entryPaths() {
    static const std::vector<EntryPath> paths = {
        {"typing", [](RichEditWindow& w, const std::string& t) { typeText(w, QString::fromStdString(t)); }},
        {"input method",
         [](RichEditWindow& w, const std::string& t) { commitText(w, QString::fromStdString(t)); }},
        {"replace selection", [](RichEditWindow& w, const std::string& t) { w.replaceSel(t, true); }},
        {"replace selection without undo",
         [](RichEditWindow& w, const std::string& t) { w.replaceSel(t, false); }},
        {"paste text",
         [](RichEditWindow& w, const std::string& t) {
             // The paths share the process clipboard, so each paste path first sets what it
             // pastes.
             QApplication::clipboard()->setText(QString::fromStdString(t));
             w.paste();
         }},
        {"paste RTF",
         [](RichEditWindow& w, const std::string& t) {
             // QClipboard::setMimeData takes ownership of the data, so it is not deleted here.
             auto* mime = new QMimeData;
             mime->setData(QString::fromLatin1(base::kMimeRtf), QByteArray::fromStdString(rtfOf(t)));
             QApplication::clipboard()->setMimeData(mime);
             w.paste();
         }},
        {"stream-in over the selection",
         [](RichEditWindow& w, const std::string& t) { streamInString(w, SF_TEXT | SFF_SELECTION, t); }},
        {"drop", [](RichEditWindow& w, const std::string& t) { dropText(w, QString::fromStdString(t)); }},
    };
    return paths;
}

TEST(EngineEditPath, UpperCaseOnEveryWayTextEnters) {
    for (const EntryPath& path : entryPaths()) {
        SCOPED_TRACE(path.name);
        RichEditWindow w(nullptr, ES_MULTILINE | ES_UPPERCASE);
        w.resize(300, 100);
        // The non-ASCII letters check that upper-casing reaches past ASCII, not just a-z.
        path.enter(w, "Mixed case \xC3\xA9t\xC3\xA9");
        EXPECT_EQ(w.getTextRange(0, -1), "MIXED CASE \xC3\x89T\xC3\x89");
    }
    const struct {
        const char* name;
        std::uint32_t format;
        const char* bytes;
    } loads[] = {{"stream-in text", SF_TEXT, "lower\r\ncase"},
                 {"stream-in RTF", SF_RTF, "{\\rtf1 lower\\par case}"}};
    for (const auto& load : loads) {
        SCOPED_TRACE(load.name);
        RichEditWindow w(nullptr, ES_MULTILINE | ES_UPPERCASE);
        streamInString(w, load.format, load.bytes);
        // A plain-text CRLF and an RTF \par both come back as one \r, and a whole load is
        // upper-cased as well.
        EXPECT_EQ(w.getTextRange(0, -1), "LOWER\rCASE");
    }
    RichEditWindow plain(nullptr, ES_MULTILINE);
    plain.replaceSel("Mixed", true);
    // Shows that without ES_UPPERCASE the same call keeps the case.
    EXPECT_EQ(plain.getTextRange(0, -1), "Mixed") << "only under ES_UPPERCASE";
}

TEST(EngineEditPath, TextLimitOnEveryWayTextEnters) {
    struct Expected {
        const char* name;
        const char* text;
    };
    // Typing stops at the key that does not fit; an input-method commit is taken whole or not at
    // all; everything else is cut to the room.
    const std::vector<Expected> expected = {
        {"typing", "abcd12"},
        {"input method", "abcd"},
        {"replace selection", "abcd12"},
        {"replace selection without undo", "abcd12"},
        {"paste text", "abcd12"},
        {"paste RTF", "abcd12"},
        {"stream-in over the selection", "abcd12"},
        {"drop", "abcd12"},
    };
    // Without this check a new entry path would be tested against the wrong expected text.
    ASSERT_EQ(expected.size(), entryPaths().size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const EntryPath& path = entryPaths()[i];
        SCOPED_TRACE(path.name);
        ASSERT_STREQ(path.name, expected[i].name);
        RichEditWindow w(nullptr, ES_MULTILINE);
        w.resize(300, 100);
        Recorder rec;
        w.setListener(&rec);
        // A limit of 6 over "abcd" leaves room for 2 characters: "12345" is cut to "12", while a
        // 5-character commit does not fit and is dropped whole.
        w.exLimitText(6);
        streamInString(w, SF_TEXT, "abcd");
        w.setSel(4, 4);
        path.enter(w, "12345");
        EXPECT_EQ(w.getTextRange(0, -1), expected[i].text);
        EXPECT_GE(rec.count(EN_MAXTEXT), 1);
    }

    // A load is cut as well, and an object needs a place of its own.
    RichEditWindow w(nullptr, ES_MULTILINE);
    Recorder rec;
    w.setListener(&rec);
    w.exLimitText(6);
    // Ten characters are cut to six, with exactly one EN_MAXTEXT for the load.
    streamInString(w, SF_RTF, "{\\rtf1 0123456789}");
    EXPECT_EQ(w.getTextRange(0, -1), "012345");
    EXPECT_EQ(rec.count(EN_MAXTEXT), 1);
    w.setSel(6, 6);
    // The text already fills the limit, so the object is refused and a second EN_MAXTEXT is sent.
    EXPECT_FALSE(w.getOleInterface()->insertObject(pictureObject(200)));
    EXPECT_EQ(w.getOleInterface()->getObjectCount(), 0);
    EXPECT_EQ(rec.count(EN_MAXTEXT), 2);
}

TEST(EngineEditPath, ReadOnlyRefusesTheUsersEditsNotTheProgramsOnes) {
    struct Case {
        const char* name;
        void (*act)(RichEditWindow& w);
        bool changes;
        // The default takes the value given to changes, so only stream-in, which passes a fourth
        // value, has them differ.
        bool modifies = changes; // a load changes the text and leaves it unmodified
    };
    const std::vector<Case> cases = {
        {"typing", [](RichEditWindow& w) { typeText(w, "x"); }, false},
        {"Backspace", [](RichEditWindow& w) { pressKey(w, Qt::Key_Backspace); }, false},
        {"input method", [](RichEditWindow& w) { commitText(w, "x"); }, false},
        {"cut", [](RichEditWindow& w) { w.cut(); }, false},
        {"clear", [](RichEditWindow& w) { w.clear(); }, false},
        {"paste",
         [](RichEditWindow& w) {
             QApplication::clipboard()->setText("x");
             w.paste();
         },
         false},
        {"drop", [](RichEditWindow& w) { dropText(w, "x"); }, false},
        {"object", [](RichEditWindow& w) { w.getOleInterface()->insertObject(pictureObject(200)); }, false},
        {"replace selection", [](RichEditWindow& w) { w.replaceSel("x", true); }, true},
        {"stream-in over the selection",
         [](RichEditWindow& w) { streamInString(w, SF_TEXT | SFF_SELECTION, "x"); }, true},
        {"stream-in", [](RichEditWindow& w) { streamInString(w, SF_TEXT, "x"); }, true, false},
        {"character format",
         [](RichEditWindow& w) {
             CharFormat2 bold;
             bold.dwMask = CFM_BOLD;
             bold.dwEffects = CFE_BOLD;
             w.setCharFormat(SCF_SELECTION, bold);
         },
         true},
        {"paragraph format",
         [](RichEditWindow& w) {
             ParaFormat2 centred;
             centred.dwMask = PFM_ALIGNMENT;
             centred.wAlignment = PFA_CENTER;
             w.setParaFormat(centred);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichEditWindow w(nullptr, ES_MULTILINE | ES_READONLY);
        w.resize(300, 100);
        // Loaded after ES_READONLY was set: a program's stream-in still works. Selecting 1..3
        // gives cut and clear something to remove.
        streamInString(w, SF_RTF, "{\\rtf1 abcd}");
        w.setSel(1, 3);
        // Comparing RTF rather than text also catches format-only changes such as bold or
        // centring.
        const std::string rtfBefore = streamOutString(w, SF_RTF);
        c.act(w);
        EXPECT_EQ(streamOutString(w, SF_RTF) != rtfBefore, c.changes);
        EXPECT_EQ(w.getModify(), c.modifies);
    }
}

TEST(EngineEditPath, FreshWindowIsNotModifiedAndHasNothingToUndo) {
    const struct {
        const char* name;
        std::uint32_t styles;
        std::uint16_t alignment;
    } rows[] = {
        {"plain", ES_MULTILINE, PFA_LEFT},
        {"centred", ES_MULTILINE | ES_CENTER, PFA_CENTER},
        {"right-aligned", ES_MULTILINE | ES_RIGHT, PFA_RIGHT},
        {"read-only, centred", ES_MULTILINE | ES_READONLY | ES_CENTER, PFA_CENTER},
        {"upper case", ES_MULTILINE | ES_UPPERCASE, PFA_LEFT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RichEditWindow w(nullptr, row.styles);
        EXPECT_FALSE(w.getModify());
        EXPECT_FALSE(w.canUndo());
        ParaFormat2 pf;
        w.getParaFormat(pf);
        EXPECT_EQ(pf.wAlignment, row.alignment);

        // Setting the default format up is no edit either, and the text takes it.
        CharFormat2 bold;
        bold.dwMask = CFM_BOLD;
        bold.dwEffects = CFE_BOLD;
        // SCF_DEFAULT sets the format the text takes, yet counts as neither an edit nor an undo
        // step.
        ASSERT_TRUE(w.setCharFormat(SCF_DEFAULT, bold));
        EXPECT_FALSE(w.getModify());
        EXPECT_FALSE(w.canUndo());
        // This is the window's first real edit, so the flag goes up, and the new "x" carries the
        // default bold.
        w.replaceSel("x", true);
        w.setSel(0, 1);
        CharFormat2 got;
        w.getCharFormat(SCF_SELECTION, got);
        EXPECT_TRUE(got.dwEffects & CFE_BOLD);
        EXPECT_TRUE(w.getModify());
    }
}

TEST_F(EngineTest, TypingJoinsOneUndoStepUntilSomethingBreaksIt) {
    struct Case {
        const char* name;
        void (*between)(RichEditWindow& w); // after "ab" was typed at the end of "text "
        const char* afterOneUndo;           // once "cd" was typed too
        int undoName;                       // before that undo
    };
    // All cases but "nothing" break the typing step, so one undo removes only "cd". After a
    // Backspace that removed "b", the text is "text a". The undo name stays UID_TYPING because
    // "cd" was typed last.
    const std::vector<Case> cases = {
        {"nothing", [](RichEditWindow&) {}, "text ", UID_TYPING},
        {"the caret moved away and back",
         [](RichEditWindow& w) {
             w.setSel(0, 0);
             w.setSel(7, 7);
         },
         "text ab", UID_TYPING},
        {"a paste",
         [](RichEditWindow& w) {
             QApplication::clipboard()->setText("P");
             w.paste();
         },
         "text abP", UID_TYPING},
        {"a format",
         [](RichEditWindow& w) {
             CharFormat2 bold;
             bold.dwMask = CFM_BOLD;
             bold.dwEffects = CFE_BOLD;
             w.setSel(0, 4);
             w.setCharFormat(SCF_SELECTION, bold);
             w.setSel(7, 7);
         },
         "text ab", UID_TYPING},
        {"a save point", [](RichEditWindow& w) { w.setModify(false); }, "text ab", UID_TYPING},
        {"Enter", [](RichEditWindow& w) { pressKey(w, Qt::Key_Return); }, "text ab\r", UID_TYPING},
        {"a Backspace", [](RichEditWindow& w) { pressKey(w, Qt::Key_Backspace); }, "text a", UID_TYPING},
        {"a program's replacement", [](RichEditWindow& w) { w.replaceSel("R", true); }, "text abR",
         UID_TYPING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded for each case so that no history carries over between cases.
        loadText("text ");
        w->setSel(5, 5);
        typeText(*w, "ab");
        c.between(*w);
        typeText(*w, "cd");
        EXPECT_EQ(w->getUndoName(), c.undoName);
        ASSERT_TRUE(w->undo());
        EXPECT_EQ(w->getTextRange(0, -1), c.afterOneUndo);
    }

    // Backspaces join one another; Delete at the same place joins them too.
    loadText("abcdef");
    w->setSel(4, 4);
    pressKey(*w, Qt::Key_Backspace);
    pressKey(*w, Qt::Key_Backspace);
    pressKey(*w, Qt::Key_Delete);
    EXPECT_EQ(w->getTextRange(0, -1), "abf");
    EXPECT_EQ(w->getUndoName(), UID_DELETE);
    ASSERT_TRUE(w->undo());
    EXPECT_EQ(w->getTextRange(0, -1), "abcdef");
    EXPECT_FALSE(w->canUndo());
}

TEST_F(EngineTest, ModifiedFlagFollowsTheSavePointThroughUndo) {
    loadText("abc");
    w->setSel(3, 3);
    w->replaceSel("d", true);
    EXPECT_TRUE(w->getModify());
    ASSERT_TRUE(w->undo());
    EXPECT_FALSE(w->getModify()) << "back at the loaded text";
    ASSERT_TRUE(w->redo());
    EXPECT_TRUE(w->getModify());
    // Moves the save point to "abcd", so undoing "e" back to it clears the flag.
    w->setModify(false);
    w->replaceSel("e", true);
    ASSERT_TRUE(w->undo());
    EXPECT_FALSE(w->getModify());

    // Emptying the history keeps the flag; an edit nothing can undo sets it for good.
    w->replaceSel("f", true);
    // The flag does not depend on the history: clearing it leaves the text still modified.
    w->emptyUndoBuffer();
    EXPECT_TRUE(w->getModify());
    w->setModify(false);
    // Passing false records no undo step, yet the flag is set and nothing can clear it by undoing.
    w->replaceSel("g", false);
    EXPECT_TRUE(w->getModify());
    EXPECT_FALSE(w->canUndo());
    w->setModify(false);
    // With a limit of 0, typing records no step either, but still marks the text modified.
    w->setUndoLimit(0);
    typeText(*w, "h");
    EXPECT_TRUE(w->getModify());
    EXPECT_FALSE(w->canUndo());
    // The d was redone and the e undone; f, g and h were each kept.
    EXPECT_EQ(w->getTextRange(0, -1), "abcdfgh");
}

TEST_F(EngineTest, KeysThatOnlyMoveChangeNothing) {
    loadText("abc");
    w->setSel(1, 1);
    // Cleared so that notifications sent by the load do not count.
    rec.seen.clear();
    pressKey(*w, Qt::Key_Right);
    pressKey(*w, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(rec.count(EN_CHANGE), 0);
    // One EN_SELCHANGE for each key, and no EN_CHANGE, because nothing was edited.
    EXPECT_EQ(rec.count(EN_SELCHANGE), 2);
    EXPECT_FALSE(w->getModify());
    EXPECT_FALSE(w->canUndo());
    // Right moves the caret from 1 to 2; Shift+Left then keeps the anchor at 2 and moves the caret
    // to 1.
    EXPECT_EQ(w->exGetSel(), (CharRange{1, 2}));
}

TEST_F(EngineTest, SelectionKeepsItsCaretEnd) {
    loadText("0123456789");
    // exGetSel returns the range in order, while selection() keeps which end is the caret.
    w->setSel(7, 2); // anchor 7, caret 2
    EXPECT_EQ(w->exGetSel(), (CharRange{2, 7}));
    EXPECT_EQ(w->selection(), (Selection{7, 2}));
    EXPECT_EQ(w->exLineFromChar(-1), 0);
    // Only the caret end moves, from 2 to 1, and the anchor stays at 7.
    pressKey(*w, Qt::Key_Left, Qt::ShiftModifier); // moves the caret end
    EXPECT_EQ(w->exGetSel(), (CharRange{1, 7}));
    // A start of -1 collapses the selection onto its end at 7, leaving nothing selected.
    w->setSel(-1, 0); // collapses onto the end
    EXPECT_EQ(w->selection(), Selection::at(7));
    // An end of -1 reaches the end of the 10-character text.
    w->setSel(3, -1);
    EXPECT_EQ(w->selection(), (Selection{3, 10}));
}

} // namespace
} // namespace enginetest
