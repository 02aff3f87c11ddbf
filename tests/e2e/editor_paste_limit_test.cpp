// Text that does not fit the editor's text limit (the 100,000 characters of its LOC:RTF): a paste
// or a drop says how much the clipboard holds and how much fits, and the user's answer decides
// between what fits and nothing; a key typed at the limit only sounds the warning.
#include "platform/beep.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;

namespace {

constexpr int kLimit = int(shell::kEditorBufferSize);

std::string grouped(int n) {
    std::string digits = std::to_string(n);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), 1, ',');
    return digits;
}

// Drops text on the engine window where its caret is, as a drag from another program does.
void dropText(QTextEdit* engine, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    const QPoint at = engine->cursorRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(engine->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(engine->viewport(), &drop);
}

} // namespace

// Each answer through another way to paste: the answer is the paste's, whichever way it came.
TEST_F(EndToEndTest, APasteThatDoesNotFitAsksAndPastesWhatFitsOrNothing) {
    struct Case {
        const char* name;
        int answer; // Escape: the box's Escape key or close button
        void (*paste)(Window& w);
    };
    const Case cases[] = {
        {"Yes, by Ctrl+V", Button::Yes, [](Window& w) { key(engineOf(w), Qt::Key_V, Qt::ControlModifier); }},
        {"No, by the toolbar's Paste", Button::No, [](Window& w) { click(w, "?RTFTOOLPASTE"); }},
        {"Escape, by Shift+Insert", Button::Escape,
         [](Window& w) { key(engineOf(w), Qt::Key_Insert, Qt::ShiftModifier); }},
    };
    // More than fits, with a line break in the part that fits.
    const QString clipboard = QStringLiteral("first line\n") + QString(150000, QLatin1Char('x'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser& user = ScriptedUser::instance();
        user.reset();
        QString before;
        int undoName = 0;
        user.whenIdle([&](Window& w) {
            QApplication::clipboard()->setText(clipboard);
            key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
            type(engineOf(w), " world");
            before = engineOf(w)->toPlainText();
            ASSERT_TRUE(hostOf(w)->GetEdit()->CanUndo());
            undoName = hostOf(w)->GetEdit()->UndoType();
            user.answerMessage(c.answer);
            c.paste(w);
        });
        user.whenIdle([&](Window& w) {
            const int fits = kLimit - int(before.size());
            ASSERT_EQ(user.requests().size(), 1u);
            const ScriptedUser::Request& asked = user.requests().back();
            EXPECT_EQ(asked.caption, "Text too long");
            EXPECT_EQ(asked.text, "The clipboard holds 150,011 characters, but only " + grouped(fits) +
                                      " more fit in this document.  Paste the first " + grouped(fits) + "?");
            EXPECT_EQ(asked.buttons, Button::Yes | Button::No);
            EXPECT_EQ(asked.defaultButton, Button::No);
            QTextEdit* engine = engineOf(w);
            richtext::IRichTextEdit* edit = hostOf(w)->GetEdit();
            if (c.answer != Button::Yes) {
                // Nothing changed, not even the undo history.
                EXPECT_EQ(engine->toPlainText(), before);
                EXPECT_TRUE(edit->CanUndo());
                EXPECT_EQ(edit->UndoType(), undoName);
                key(engine, Qt::Key_Z, Qt::ControlModifier);
                return;
            }
            const QString pasted = engine->toPlainText();
            ASSERT_EQ(pasted.size(), kLimit);
            EXPECT_EQ(pasted.left(before.size() + 11), before + "first line\n");
            EXPECT_EQ(pasted.count(QLatin1Char('x')), fits - 11);
            // At the limit a key is refused with the warning sound, and no question.
            const int beeps = platform::beepCount();
            type(engine, "y");
            EXPECT_EQ(platform::beepCount(), beeps + 1);
            EXPECT_EQ(engine->toPlainText(), pasted);
            key(engine, Qt::Key_Return);
            EXPECT_EQ(platform::beepCount(), beeps + 2);
            EXPECT_EQ(engine->toPlainText(), pasted);
            EXPECT_EQ(user.requests().size(), 1u);
            // The paste is one step: one undo takes all of it away, and only it.
            key(engine, Qt::Key_Z, Qt::ControlModifier);
        });
        user.whenIdle([&](Window& w) {
            // No paste: the typing was still the step to undo.
            EXPECT_EQ(engineOf(w)->toPlainText(), c.answer == Button::Yes ? before : QStringLiteral("Hello"));
            click(w, "?SAVEBUTTON");
        });
        const std::string result = shell::RTFEditor("{\\rtf1\\ansi Hello}", "RTF text");
        EXPECT_NE(result.find("Hello"), std::string::npos) << result;
        EXPECT_EQ(result.find("xxx"), std::string::npos);
        EXPECT_EQ(user.pendingAnswers(), 0);
        for (const std::string& failure : user.failures())
            ADD_FAILURE() << failure; // the next case's reset would forget it
    }
}

TEST_F(EndToEndTest, ADropThatDoesNotFitAsksToo) {
    ScriptedUser& user = ScriptedUser::instance();
    const QString dropped = QString(120000, QLatin1Char('d'));
    user.whenIdle([&](Window& w) {
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        user.answerMessage(Button::No);
        dropText(engineOf(w), dropped);
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(user.requests().size(), 1u);
        const int fits = kLimit - 5;
        EXPECT_EQ(user.requests().back().text,
                  "The dropped text holds 120,000 characters, but only " + grouped(fits) +
                      " more fit in this document.  Insert the first " + grouped(fits) + "?");
        EXPECT_EQ(engineOf(w)->toPlainText(), "Hello");
        EXPECT_FALSE(hostOf(w)->GetEdit()->IsModified());
        user.answerMessage(Button::Yes);
        dropText(engineOf(w), dropped);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Hello" + QString(kLimit - 5, QLatin1Char('d')));
        key(engineOf(w), Qt::Key_Z, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Hello");
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("{\\rtf1\\ansi Hello}", "RTF text");
    EXPECT_EQ(user.pendingAnswers(), 0);
}

// A full document has no choice to offer: the box only says so, and a paste changes nothing.
TEST_F(EndToEndTest, APasteIntoAFullDocumentSaysThereIsNoRoom) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([&](Window& w) {
        QApplication::clipboard()->setText(QString(kLimit, QLatin1Char('f')));
        key(engineOf(w), Qt::Key_V, Qt::ControlModifier); // fits exactly: nothing to ask
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(engineOf(w)->toPlainText().size(), kLimit);
        EXPECT_TRUE(user.requests().empty());
        QApplication::clipboard()->setText(QStringLiteral("more"));
        user.answerMessage(Button::Ok);
        key(engineOf(w), Qt::Key_V, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(user.requests().size(), 1u);
        EXPECT_EQ(user.requests().back().text,
                  "The clipboard holds 4 characters, but this document has no room for more.");
        EXPECT_EQ(user.requests().back().buttons, Button::Ok);
        EXPECT_EQ(engineOf(w)->toPlainText().size(), kLimit);
        key(engineOf(w), Qt::Key_Z, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "");
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("", "RTF text");
}
