// Editing: typing, undo and redo with their names, the modified flag, read-only, the text limit,
// the clipboard and the notifications the engine sends.
#include "engine_fixture.h"

#include "richedit/rich_edit_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>

namespace enginetest {
namespace {

// Sends one key press per character, with key code 0 and the character as the event text, so the
// window takes it as typed input. No key release follows.
void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Sends a key press that carries only a key code and no text, for command keys such as Backspace.
void press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &e);
}

// Trace: with the caret at 7 in "abc def", typing "gh" gives "abc defgh", and Backspace removes
// the "h". Cutting 0..4 then removes "abc " to leave "defg", and pasting at 3 gives "defabc g".
// Each operation must leave its own undo name.
TEST_F(EngineTest, UndoAndRedoKnowWhatTheyUndo) {
    loadText("abc def");
    EXPECT_FALSE(w->canUndo());
    EXPECT_EQ(w->getUndoName(), UID_UNKNOWN);
    w->setSel(7, 7);
    type(w.get(), "gh");
    EXPECT_EQ(w->getTextRange(0, -1), "abc defgh");
    EXPECT_EQ(w->getUndoName(), UID_TYPING);
    // Backspace right after typing starts a new step named delete rather than joining the typing
    // step.
    press(w.get(), Qt::Key_Backspace);
    EXPECT_EQ(w->getUndoName(), UID_DELETE);
    w->setSel(0, 4);
    w->cut();
    EXPECT_EQ(w->getUndoName(), UID_CUT);
    w->setSel(3, 3);
    w->paste();
    EXPECT_EQ(w->getTextRange(0, -1), "defabc g");
    EXPECT_EQ(w->getUndoName(), UID_PASTE);

    // The state expected after each undo: the whole text, the name of the next undo, and the name
    // of the redo now available.
    struct Step {
        const char* text;
        int undoName;
        int redoName;
    };
    // Undo works in reverse order: the paste, then the cut, then the delete. Each step's redo name
    // is the operation just undone.
    const std::vector<Step> undos = {
        {"defg", UID_CUT, UID_PASTE},
        {"abc defg", UID_DELETE, UID_CUT},
        {"abc defgh", UID_TYPING, UID_DELETE},
    };
    for (const Step& s : undos) {
        SCOPED_TRACE(s.text);
        ASSERT_TRUE(w->undo());
        EXPECT_EQ(w->getTextRange(0, -1), s.text);
        EXPECT_EQ(w->getUndoName(), s.undoName);
        EXPECT_EQ(w->getRedoName(), s.redoName);
    }
    // Redo reapplies the delete undone last, taking "abc defgh" back to "abc defg". The next redo
    // then becomes the cut.
    ASSERT_TRUE(w->redo());
    EXPECT_EQ(w->getTextRange(0, -1), "abc defg");
    EXPECT_EQ(w->getRedoName(), UID_CUT);
    // A new edit drops what could be redone.
    w->replaceSel("!", true);
    EXPECT_FALSE(w->canRedo());
    EXPECT_EQ(w->getRedoName(), UID_UNKNOWN);

    w->emptyUndoBuffer();
    EXPECT_FALSE(w->canUndo());
    EXPECT_FALSE(w->undo());
}

// The three front insertions are separate steps, giving "cba". With a limit of 2 only the last two
// undo, leaving "a", and a third undo fails. setUndoLimit returns the limit it set.
TEST_F(EngineTest, UndoLimitBoundsTheHistoryAndZeroDisablesIt) {
    loadText("");
    EXPECT_EQ(w->setUndoLimit(2), 2);
    for (const char* s : {"a", "b", "c"}) {
        w->setSel(0, 0); // inserting in front keeps the steps apart
        w->replaceSel(s, true);
    }
    EXPECT_TRUE(w->undo());
    EXPECT_TRUE(w->undo());
    EXPECT_FALSE(w->undo());
    EXPECT_EQ(w->getTextRange(0, -1), "a");
    // A zero limit keeps no history, so even the next undoable replace cannot be undone.
    EXPECT_EQ(w->setUndoLimit(0), 0);
    w->replaceSel("x", true);
    EXPECT_FALSE(w->canUndo());
}

TEST_F(EngineTest, ModifiedFlagAndReadOnly) {
    loadText("text");
    // Streaming text in leaves the window unmodified. Typing sets the flag and setModify(false)
    // clears it.
    EXPECT_FALSE(w->getModify());
    w->setSel(4, 4);
    type(w.get(), "s");
    EXPECT_TRUE(w->getModify());
    w->setModify(false);
    EXPECT_FALSE(w->getModify());

    // With read-only on, all of these are refused and "texts" stays unchanged: typing, cut, clear,
    // undo of the earlier typing and paste special.
    w->setReadOnly(true);
    EXPECT_TRUE(w->isReadOnly());
    EXPECT_TRUE(w->getOptions() & ECO_READONLY);
    type(w.get(), "zz");
    w->setSel(0, 2);
    w->cut();
    w->clear();
    EXPECT_FALSE(w->undo());
    EXPECT_FALSE(w->pasteSpecial(0, DVASPECT_CONTENT));
    EXPECT_EQ(w->getTextRange(0, -1), "texts");
    // Programs may still replace text in a read-only window, and copy from it.
    w->replaceSel("TE", true);
    // The selection 0..2 set before the refused cut still holds, so "te" becomes "TE".
    EXPECT_EQ(w->getTextRange(0, -1), "TExts");
    w->setSel(0, 2);
    w->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "TE");
    // AND-ing the options with the complement of ECO_READONLY turns read-only off. isReadOnly
    // follows that bit.
    w->setOptions(ECOOP_AND, ~ECO_READONLY);
    EXPECT_FALSE(w->isReadOnly());
}

// A limit of 0 is stored as kExLimitTextZeroLimit, not zero. A window that never set a limit
// reports kDefaultTextLimit, while the fixture's window was given -1 in SetUp.
TEST_F(EngineTest, TextLimitBlocksTypingAndCutsPastes) {
    w->exLimitText(0);
    EXPECT_EQ(w->getLimitText(), kExLimitTextZeroLimit);
    RichEditWindow fresh;
    EXPECT_EQ(fresh.getLimitText(), kDefaultTextLimit);

    // With a limit of 6, "abcd" plus "ef" fills the text exactly without EN_MAXTEXT. The next
    // character is refused and sends it once.
    w->exLimitText(6);
    loadText("abcd");
    w->setSel(4, 4);
    type(w.get(), "ef");
    EXPECT_EQ(rec.count(EN_MAXTEXT), 0);
    type(w.get(), "g");
    EXPECT_EQ(w->getTextRange(0, -1), "abcdef");
    EXPECT_EQ(rec.count(EN_MAXTEXT), 1);
    // Typing over a selection makes room.
    w->setSel(0, 1);
    // Replacing one character with one keeps the length at 6, so the replacement passes.
    type(w.get(), "Z");
    EXPECT_EQ(w->getTextRange(0, -1), "Zbcdef");

    // No room is left, so inserting "12345" at 0 changes nothing and counts a second EN_MAXTEXT.
    w->setSel(0, 0);
    w->replaceSel("12345", true);
    EXPECT_EQ(w->getTextRange(0, -1), "Zbcdef");
    EXPECT_EQ(rec.count(EN_MAXTEXT), 2);
    // A limit of 8 over six characters leaves room for 2. The ten-character paste is cut to "01"
    // at the caret and sends a third EN_MAXTEXT.
    w->exLimitText(8);
    QApplication::clipboard()->setText("0123456789");
    w->paste();
    EXPECT_EQ(w->getTextRange(0, -1), "01Zbcdef");
    EXPECT_EQ(rec.count(EN_MAXTEXT), 3);
}

TEST_F(EngineTest, ClipboardCarriesRtfTextAndTheEnginesOwnFormat) {
    loadRtf("{\\rtf1 plain {\\b bold}\\par second}");
    // In "plain bold\rsecond", offsets 6..14 hold "bold", the paragraph break and "sec". The plain
    // text on the clipboard writes the break as CR LF.
    w->setSel(6, 14);
    w->copy();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(base::kMimeRtf));
    EXPECT_TRUE(mime->hasFormat(base::kMimeRichEdit));
    EXPECT_EQ(mime->text(), "bold\r\nsec");
    EXPECT_TRUE(QString::fromLatin1(mime->data(base::kMimeRtf)).contains("\\b"));

    // Registering by name returns a format id. The lowercase name yields the same id as
    // base::kFormatRtf, and registered ids are not below ClipboardFormat::FirstRegistered.
    const std::uint32_t rtfFormat = registerClipboardFormat(base::kFormatRtf);
    const std::uint32_t ownFormat = registerClipboardFormat(base::kFormatRichEdit);
    EXPECT_EQ(rtfFormat, registerClipboardFormat("rich text format"));
    EXPECT_GE(rtfFormat, base::ClipboardFormat::FirstRegistered);
    // Format 0 asks whether anything pasteable is present. The copy offers RTF, the engine's
    // format and text, but no bitmap.
    EXPECT_TRUE(w->canPaste(0));
    EXPECT_TRUE(w->canPaste(rtfFormat));
    EXPECT_TRUE(w->canPaste(ownFormat));
    EXPECT_TRUE(w->canPaste(CF_TEXT));
    EXPECT_FALSE(w->canPaste(CF_BITMAP));

    // Paste keeps the formats.
    w->setSel(0, 0);
    // Pasting at 0 puts "bold\rsec" in front, with the break stored as one CR, and the first four
    // characters keep their bold.
    w->paste();
    EXPECT_EQ(w->getTextRange(0, -1), "bold\rsecplain bold\rsecond");
    w->setSel(0, 4);
    CharFormat2 cf;
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);

    // Paste special as text drops them.
    loadText("x");
    w->setSel(1, 1);
    ASSERT_TRUE(w->pasteSpecial(CF_TEXT, DVASPECT_CONTENT));
    EXPECT_EQ(w->getTextRange(0, -1), "xbold\rsec");
    w->setSel(1, 5);
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_FALSE(cf.dwEffects & CFE_BOLD);

    // RTF from another program, under the older MIME name.
    auto* other = new QMimeData;
    other->setData(base::kMimeRichText, "{\\rtf1 {\\i from elsewhere}}");
    QApplication::clipboard()->setMimeData(other);
    EXPECT_TRUE(w->canPaste(rtfFormat));
    EXPECT_FALSE(w->canPaste(CF_TEXT));
    w->setSel(0, 0);
    w->paste();
    EXPECT_EQ(w->getTextRange(0, 14), "from elsewhere");
}

// An 8 by 4 pixel image pasted between "a" and "b" becomes one object at cp 1, taking one
// position. Its width is expected at 15 twips per pixel, so 8 × 15 = 120.
TEST_F(EngineTest, PastedImageBecomesAPictureObject) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    loadText("ab");
    EXPECT_TRUE(w->canPaste(CF_BITMAP));
    w->setSel(1, 1);
    w->paste();
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS, 0), 3);
    ObjectInfo info;
    ASSERT_TRUE(w->getOleInterface()->getObject(0, info));
    EXPECT_EQ(info.cp, 1);
    EXPECT_TRUE(info.isPicture);
    EXPECT_EQ(info.widthTwips, 8 * 15);
}

TEST_F(EngineTest, NotificationsFollowTheEventMask) {
    loadText("abc");
    rec.seen.clear();
    w->setSel(1, 2);
    ASSERT_EQ(rec.count(EN_SELCHANGE), 1);
    EXPECT_EQ(rec.seen.back().selection, (CharRange{1, 2}));
    EXPECT_EQ(rec.seen.back().selectionType, SEL_TEXT);
    w->setSel(1, 2); // no change, no notification
    EXPECT_EQ(rec.count(EN_SELCHANGE), 1);

    // One replace sends a single EN_CHANGE, and moving the caret past "XYZ" gives the second
    // EN_SELCHANGE.
    w->replaceSel("XYZ", true);
    EXPECT_EQ(rec.count(EN_CHANGE), 1); // one per operation
    EXPECT_EQ(rec.count(EN_SELCHANGE), 2);

    // Switching the paragraph to right-to-left sends EN_ALIGNRTL, and switching back sends
    // EN_ALIGNLTR.
    ParaFormat2 rtl;
    rtl.dwMask = PFM_RTLPARA;
    rtl.wEffects = PFE_RTLPARA;
    w->setParaFormat(rtl);
    EXPECT_EQ(rec.count(EN_ALIGNRTL), 1);
    rtl.wEffects = 0;
    w->setParaFormat(rtl);
    EXPECT_EQ(rec.count(EN_ALIGNLTR), 1);

    rec.seen.clear();
    // Each typed character is its own operation, so two characters give two of each notification.
    type(w.get(), "ab");
    EXPECT_EQ(rec.count(EN_CHANGE), 2);
    EXPECT_EQ(rec.count(EN_SELCHANGE), 2);

    // setEventMask returns the previous mask, here the one from SetUp. With no bits set, changes
    // and selection moves go unreported.
    EXPECT_EQ(w->setEventMask(ENM_NONE), ENM_CHANGE | ENM_SCROLL | ENM_SELCHANGE);
    rec.seen.clear();
    w->setSel(0, 1);
    w->replaceSel("Q", true);
    EXPECT_EQ(rec.count(EN_CHANGE), 0);
    EXPECT_EQ(rec.count(EN_SELCHANGE), 0);
    // The text already exceeds a limit of 1, so the replace is refused, and EN_MAXTEXT is recorded
    // even with an empty mask.
    w->exLimitText(1);
    w->replaceSel("more", true);
    EXPECT_EQ(rec.count(EN_MAXTEXT), 1); // always sent
}

TEST_F(EngineTest, ScrollingNotifiesAndMovesByLines) {
    // setTargetDevice(nullptr, 1) turns wrapping off, so each of the 50 paragraphs is one line and
    // the text overflows the 100 px height.
    w->resize(200, 100);
    w->show();
    w->setTargetDevice(nullptr, 1);
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    loadText(text);
    rec.seen.clear();
    // After scrolling 10 lines, the scroll range must exceed the page and the position must be
    // past 0.
    ASSERT_TRUE(w->lineScroll(0, 10));
    EXPECT_EQ(w->getFirstVisibleLine(), 10);
    EXPECT_GE(rec.count(EN_VSCROLL), 1);
    ScrollInfo info;
    ASSERT_TRUE(w->getScrollInfo(SB_VERT, info));
    EXPECT_GT(info.nMax, info.nPage);
    EXPECT_GT(info.nPos, 0);
    // With the caret at 0, scrollCaret brings the first line back into view.
    w->setSel(0, 0);
    w->scrollCaret();
    EXPECT_EQ(w->getFirstVisibleLine(), 0);
}

} // namespace
} // namespace enginetest
