// The main window's views after a real edit: read-only, the code views in a fixed-pitch font, and
// selectable and copyable by keyboard and context menu.
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QClipboard>
#include <QFontInfo>
#include <QMenu>
#include <QPlainTextEdit>

using namespace e2e;
using platform::ScriptedUser;
using platform::Window;

// Each whenIdle step is queued on the scripted user and runs in the order given, whenever the
// window loop below goes idle: the first opens the editor, the second types and saves, and the
// third inspects both code views.
TEST_F(EndToEndTest, TheCodeViewsAreReadOnlyFixedPitchAndCopyable) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([](Window& w) {
        type(engineOf(w), "Copy me");
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([](Window& w) {
        EXPECT_TRUE(engineOf(w)->isReadOnly());
        for (const char* use : {"?LOC:TEXT", "?LOC:CLARIONCODE"}) {
            auto* view = qobject_cast<QPlainTextEdit*>(widgetOf(w, use));
            ASSERT_NE(view, nullptr) << use;
            EXPECT_TRUE(view->isReadOnly()) << use;
            EXPECT_TRUE(QFontInfo(view->font()).fixedPitch()) << use;
            // Clearing the clipboard first means a copy that does nothing fails the comparison
            // below, instead of passing on text left over from the previous view.
            QApplication::clipboard()->clear();
            key(view, Qt::Key_A, Qt::ControlModifier);
            key(view, Qt::Key_C, Qt::ControlModifier);
            const QString copied = QApplication::clipboard()->text();
            EXPECT_EQ(copied, view->toPlainText()) << use;
            EXPECT_TRUE(copied.contains("Copy me")) << use;
            // Typing changes nothing.
            key(view, Qt::Key_X, Qt::NoModifier, "x");
            EXPECT_EQ(view->toPlainText(), copied) << use;
            // The context menu offers copying and selecting all.
            std::unique_ptr<QMenu> menu(view->createStandardContextMenu());
            QStringList actions;
            for (QAction* action : menu->actions())
                if (action->isEnabled()) actions << action->text().remove('&');
            EXPECT_TRUE(actions.filter("Copy").size() == 1) << actions.join(",").toStdString();
            EXPECT_TRUE(actions.filter("Select All").size() == 1) << actions.join(",").toStdString();
        }
        EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(widgetOf(w, "?LOC:CLARIONCODE"))
                        ->toPlainText()
                        .startsWith("{{\\rtf1"));
        // Closing the window lets the MainWindow call below return, and that ends the test.
        click(w, "?CLOSE");
    });
    shell::MainWindow();
}
