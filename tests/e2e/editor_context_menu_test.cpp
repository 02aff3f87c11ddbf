// The context menu in the editor window as a user meets it: a right click over a selection (with a
// picture of the menu for reviewers), Select all and Copy from it putting HTML on the clipboard for
// other programs, and a file dropped on the text going in as an object, or with Ctrl held opening
// as the document.
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <fstream>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;

namespace {

// Right-clicks the engine window at a viewport point.
void rightClick(QTextEdit* engine, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, engine->viewport()->mapToGlobal(at));
    QApplication::sendEvent(engine->viewport(), &event);
}

// The window with the open popup menu drawn over it where it stands.
void saveShotWithMenu(Window& w, const char* name) {
    QApplication::processEvents();
    QPixmap shot = w.widget()->grab();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QPoint at = menu->pos() - w.widget()->mapToGlobal(QPoint(0, 0));
    const QPixmap drawn = menu->grab();
    // The menu may reach past the window's edge; the picture grows to hold it.
    QPixmap whole(shot.size().expandedTo(QSize(at.x() + drawn.width(), at.y() + drawn.height())));
    whole.fill(Qt::darkGray);
    QPainter painter(&whole);
    painter.drawPixmap(0, 0, shot);
    painter.drawPixmap(at, drawn);
    painter.end();
    EXPECT_TRUE(whole.save(screenshotPath(QString::fromLatin1(name))));
}

} // namespace

TEST_F(EndToEndTest, RightClickSelectAllAndCopyGiveOtherProgramsHtml) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([&](Window& w) {
        QTextEdit* engine = engineOf(w);
        type(engine, "Scrivlet writes ");
        key(engine, Qt::Key_B, Qt::ControlModifier);
        type(engine, "bold");
        key(engine, Qt::Key_B, Qt::ControlModifier);
        type(engine, " text.");
        selectWord(engine, 2, 4);
        const QPoint over = engine->cursorRect().center();
        // The menu over the selection, as drawn while it is up.
        user.chooseMenuItem(0x8006, [&] { saveShotWithMenu(w, "editor-context-menu"); });
        rightClick(engine, over);
        ASSERT_EQ(user.requests().back().dialog, ScriptedUser::Dialog::Menu);
        const std::vector<platform::MenuItem>& items = user.requests().back().menu;
        ASSERT_EQ(items.size(), 10u);
        EXPECT_FALSE(items[2].greyed); // Copy, over a selection
        EXPECT_EQ(engine->textCursor().selectedText(), "Scrivlet writes bold text.");
        user.chooseMenuItem(0x8002);
        rightClick(engine, over);
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_TRUE(mime->hasHtml());
        EXPECT_TRUE(mime->html().contains("bold"));
        EXPECT_EQ(mime->text(), "Scrivlet writes bold text.");
        // HTML from another program pastes through the menu's Paste, scripts left out.
        auto* html = new QMimeData;
        html->setHtml("<p>From <i>elsewhere</i><script>alert(1)</script></p>");
        QApplication::clipboard()->setMimeData(html);
        key(engine, Qt::Key_End, Qt::ControlModifier);
        user.chooseMenuItem(0x8004);
        rightClick(engine, over);
        EXPECT_EQ(engine->toPlainText(), "Scrivlet writes bold text.From elsewhere");
        // Shift+F10 at the caret, dismissed: nothing changes.
        user.dismissMenu();
        key(engine, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(user.pendingAnswers(), 0);
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
    QApplication::clipboard()->clear();
}

TEST_F(EndToEndTest, ADocumentDroppedWithCtrlOpensAndWithoutGoesInAsAnObject) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "dropped.rtf").string();
    std::ofstream(file) << R"({\rtf1\ansi Dropped document\par})";
    auto drop = [&](QTextEdit* engine, Qt::KeyboardModifiers modifiers) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        const QPoint at = engine->cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(engine->viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(engine->viewport(), &dropped);
        QApplication::processEvents();
    };
    user.whenIdle([&](Window& w) {
        QTextEdit* engine = engineOf(w);
        type(engine, "typed");
        drop(engine, Qt::NoModifier);
        // Without Ctrl the file is an object in the text: one character more.
        EXPECT_EQ(engine->toPlainText(), QString("typed") + QChar(0xFFFC));
        EXPECT_EQ(hostOf(w)->GetControl()->richEditOle()->getObjectCount(), 1);
        // With Ctrl it replaces the document as Open does, after the same question: Cancel keeps
        // the text, No lets the file replace it.
        user.answerMessage(Button::Cancel);
        drop(engine, Qt::ControlModifier);
        EXPECT_EQ(engine->toPlainText(), QString("typed") + QChar(0xFFFC));
        user.answerMessage(Button::No);
        drop(engine, Qt::ControlModifier);
        EXPECT_EQ(engine->toPlainText(), "Dropped document");
        // Opened by the editor's own Open: its status line names the file.
        auto* fileName = qobject_cast<QLabel*>(widgetOf(w, "?SHOWFILENAME"));
        ASSERT_NE(fileName, nullptr);
        EXPECT_EQ(fileName->text(), "dropped.rtf");
        click(w, "?SAVEBUTTON");
    });
    std::string result = shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
    EXPECT_NE(result.find("Dropped document"), std::string::npos);
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
    ASSERT_EQ(user.requests().size(), 2u);
    for (const ScriptedUser::Request& asked : user.requests())
        EXPECT_EQ(asked.text, "Text is changed. Do you want to save it?");
}
