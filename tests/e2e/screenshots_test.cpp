// Pictures of both windows as they are drawn, at their designed size and enlarged, with the editor's
// status line and a focus frame close up, saved under build/screenshots/ for reviewers; the test
// checks that each toolbar picture is a real theme icon.
#include "platform/icon_map.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QDir>
#include <QPixmap>

using namespace e2e;
using platform::ScriptedUser;
using platform::Window;

TEST_F(EndToEndTest, ScreenshotsOfBothWindows) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([](Window& w) {
        type(engineOf(w), "Scrivlet writes ");
        key(engineOf(w), Qt::Key_B, Qt::ControlModifier);
    });
    user.whenIdle([](Window& w) {
        type(engineOf(w), "formatted");
        key(engineOf(w), Qt::Key_B, Qt::ControlModifier);
    });
    user.whenIdle([](Window& w) {
        type(engineOf(w), " text for programs.");
        saveShot(w, "editor-window");
        // The toolbar three times over, to judge the pictures.
        const QRect band(0, w.toPixelsY(33), w.toPixelsX(262), w.toPixelsY(30));
        QPixmap toolbar = w.widget()->grab(band);
        EXPECT_TRUE(toolbar.scaled(toolbar.size() * 3).save(screenshotPath("editor-toolbar-zoomed")));
        // The status line and the buttons beside it, twice over.
        const QRect bottom(0, w.toPixelsY(193), w.clientSizePixels().width(), w.toPixelsY(21));
        QPixmap status = w.widget()->grab(bottom);
        EXPECT_TRUE(status.scaled(status.size() * 2).save(screenshotPath("editor-status-line-zoomed")));
        w.resizePixels(w.clientSizePixels() + QSize(240, 160));
        saveShot(w, "editor-window-enlarged");
        // The focus frame on a flat toolbar button, as Shift+Tab from the text leaves it.
        w.widget()->activateWindow();
        QApplication::processEvents();
        key(engineOf(w), Qt::Key_Backtab, Qt::ShiftModifier);
        key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        QPixmap focused = w.widget()->grab(band);
        EXPECT_TRUE(focused.scaled(focused.size() * 3).save(screenshotPath("editor-toolbar-focus-zoomed")));
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([](Window& w) {
        saveShot(w, "main-window");
        w.setProperty(w.controlNumber("?SHEET1"), platform::PropId::ChoiceFeq, w.controlNumber("?TAB1"));
        saveShot(w, "main-window-rtf-code");
        w.setProperty(w.controlNumber("?SHEET1"), platform::PropId::ChoiceFeq, w.controlNumber("?TAB2"));
        w.resizePixels(w.clientSizePixels() + QSize(240, 160));
        saveShot(w, "main-window-code-enlarged");
        click(w, "?CLOSE");
    });
    shell::MainWindow();
}

TEST(Icons, EveryToolbarAndWindowPictureIsAThemeIcon) {
    for (const char* name : {"New.ico",
                             "Open.ico",
                             "Save.ico",
                             "Print.ico",
                             "RFind.ico",
                             "RReplace.ico",
                             "cut.ico",
                             "Copy.ico",
                             "Paste.ico",
                             "undo.ico",
                             "redo.ico",
                             "tabstop.ico",
                             "para.ico",
                             "JUSTLFT.ICO",
                             "JUSTCTR.ICO",
                             "JUSTRT.ICO",
                             "JUSTJUST.ICO",
                             "BULLETS.ICO",
                             "~SBULLETS.ICO",
                             "bold.ico",
                             "italic.ico",
                             "undrline.ico",
                             "~color.ico",
                             "~BColor.ico",
                             "RO-Mx1_notebook-pen.ico",
                             "RO-Mx2_hand-pen.ico",
                             "RO-Mx2_pen.ico",
                             "RO-Mx2_door-2.ico",
                             "~PRNFONT.ICO"})
        EXPECT_TRUE(platform::hasThemeIcon(name)) << name;
    unsigned rgb = 0;
    EXPECT_TRUE(platform::swatchColor("~FUSCHIA.BMP", rgb));
    EXPECT_EQ(rgb, 0xFF00FFu);
}
