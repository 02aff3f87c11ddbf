/*
 * Drives the real main window through scripted idle steps and checks what it shows, how it lays
 * out and what it does on Edit, on resizing and on the link line. Each test queues steps with
 * ScriptedUser::whenIdle; they run in turn while shell::MainWindow() runs, and the last one closes
 * the window so that call returns. The fixture gives each test a fresh settings file and the
 * classic look, and clears the editor procedure afterwards.
 */
#include "platform/dialogs.h"
#include "platform/control_factory.h"
#include "platform/ini_manager.h"
#include "platform/os_facts.h"
#include "platform/scripted_user.h"
#include "platform/theme_manager.h"
#include "platform/window.h"
#include "richtext/host_control.h"
#include "shell/windows.h"
#include "tests/support/runtime_test.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A window that reaches idle with no step left to run is reported as a failure by the base
// fixture.
class MainWindowTest : public testsupport::RuntimeTest {
protected:
    void TearDown() override {
        // The editor procedures below capture test locals by reference, so leaving one set would
        // let a later test call into a dead frame.
        shell::setEditorProcedure({});
        RuntimeTest::TearDown();
    }
    // Yields a marker string rather than crashing when the control's widget is not a
    // QPlainTextEdit, so a wrong control shows up in the failure message.
    static std::string viewText(Window& w, const char* use) {
        auto* edit = qobject_cast<QPlainTextEdit*>(w.control(w.controlNumber(use))->widget());
        return edit ? edit->toPlainText().toStdString() : "<no text view>";
    }
    // While each test runs, rich-text controls are made by richtext::makeRichTextControl.
    platform::ScopedControlKind richText{platform::ControlKind::RichText, richtext::makeRichTextControl};
};

} // namespace

TEST_F(MainWindowTest, OpensWithItsHeaderTabsFontsAndMinimumSize) {
    bool checked = false;
    ScriptedUser::instance().whenIdle([&](Window& w) {
        checked = true;
        EXPECT_EQ(w.title(), "Brinemoor Scrivlet");
        EXPECT_EQ(w.property(w.controlNumber("?KXC:LOC:HEADERSTRING"), PropId::Text).toText(),
                  "Click the Edit button to open/create RTF text.");
        auto* tabs = qobject_cast<QTabWidget*>(w.control(w.controlNumber("?SHEET1"))->widget());
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(0), "RTF Text");
        EXPECT_EQ(tabs->tabText(1), "RTF Code");
        EXPECT_EQ(tabs->tabText(2), "Clarion Code");
        EXPECT_EQ(tabs->currentIndex(), 0);
        // The window declares both buttons bold; the standard fonts make them normal weight.
        for (const char* use : {"?EDITBUTTON", "?CLOSE"}) {
            EXPECT_EQ(w.property(w.controlNumber(use), PropId::FontStyle).toInt() & kFontWeightMask,
                      kFontWeightNormal)
                << use;
            EXPECT_EQ(w.property(w.controlNumber(use), PropId::FontSize).toInt(), 8) << use;
            EXPECT_FALSE(w.control(w.controlNumber(use))->widget()->font().bold()) << use;
        }
        // Without visual styles every text control is flat and the panels stay panels.
        for (const char* use : {"?LOC:RTF", "?LOC:TEXT", "?LOC:CLARIONCODE"})
            EXPECT_TRUE(w.property(w.controlNumber(use), PropId::Flat).toBool()) << use;
        // With visual styles off there are 17 controls; the visual-styles test below expects an
        // 18th.
        EXPECT_EQ(w.controlCount(), 17);
        EXPECT_EQ(w.minimumSizeDlu(), QSize(388, 275));
        EXPECT_EQ(w.width(), 388);
        EXPECT_EQ(w.height(), 275);
        EXPECT_EQ(viewText(w, "?LOC:TEXT"), "");
        EXPECT_EQ(viewText(w, "?LOC:CLARIONCODE"), "");
        EXPECT_TRUE(w.property(w.controlNumber("?KXCHEADERIMAGEBOX"), PropId::Hide).toBool());
        // Closing through the close box rather than the Close button also has to save the
        // placement checked after MainWindow returns.
        w.widget()->close(); // the close box
    });
    shell::MainWindow();
    EXPECT_TRUE(checked);
    // The saved width is the designed width of 388, because the window was never resized.
    EXPECT_EQ(iniManager().fetch("MainWindow", "Width"), "388");
    EXPECT_EQ(iniManager().fetch("MainWindow", "Maximize"), "No");
}

TEST_F(MainWindowTest, EditRefreshesTheThreeViews) {
    std::string passedIn = "unset";
    // The 14-character prefix plus 49986 'y' gives exactly 50000 characters, which is the limit
    // the next test refuses to exceed, so this result is accepted in full.
    const std::string rtf = "{\\rtf1 {\\b x}}" + std::string(50000 - 14, 'y');
    shell::setEditorProcedure([&](std::string_view given, std::string_view title) {
        passedIn = std::string(given) + "|" + std::string(title);
        return rtf;
    });
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) {
        qobject_cast<QPushButton*>(w.control(w.controlNumber("?EDITBUTTON"))->widget())->click();
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(viewText(w, "?LOC:TEXT"), rtf);
        std::string code = viewText(w, "?LOC:CLARIONCODE");
        // The code view doubles each '{' but leaves '}' alone: "{\\rtf1 {\\b x}}" becomes
        // "{{\\rtf1 {{\\b x}}".
        EXPECT_EQ(code.substr(0, 18), "{{\\rtf1 {{\\b x}}yy");
        // The result holds two '{', so the code view is two characters longer.
        EXPECT_EQ(code.size(), rtf.size() + 2);
        qobject_cast<QPushButton*>(w.control(w.controlNumber("?CLOSE"))->widget())->click();
    });
    shell::MainWindow();
    // The first Edit hands the editor an empty text and the title "RTF text".
    EXPECT_EQ(passedIn, "|RTF text");
}

TEST_F(MainWindowTest, AResultLongerThanTheWindowHoldsIsRefusedNotCut) {
    // The first result is accepted; the second is 14 + 60000 = 60014 characters, over the 50000
    // limit.
    std::vector<std::string> results = {"{\\rtf1 first}", "{\\rtf1 {\\b x}}" + std::string(60000, 'y')};
    // Each call takes the next result in order, so the first Edit gets the short text and the
    // second gets the long one.
    shell::setEditorProcedure([&](std::string_view, std::string_view) {
        std::string next = results.front();
        results.erase(results.begin());
        return next;
    });
    ScriptedUser& user = ScriptedUser::instance();
    auto pressEdit = [](Window& w) {
        qobject_cast<QPushButton*>(w.control(w.controlNumber("?EDITBUTTON"))->widget())->click();
    };
    user.whenIdle(pressEdit);
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(viewText(w, "?LOC:TEXT"), "{\\rtf1 first}");
        // The answer is queued before Edit is pressed so that the too-long message is answered
        // with Ok.
        user.answerMessage(platform::Button::Ok);
        pressEdit(w);
    });
    user.whenIdle([&](Window& w) {
        ASSERT_FALSE(user.requests().empty());
        // The refused length and the limit both appear in the message.
        EXPECT_EQ(user.requests().back().text, shell::tooLongMessage(60014, 50000));
        EXPECT_EQ(user.requests().back().caption, "RTF too long");
        // The refused result leaves both views holding the earlier text; nothing is cut to fit.
        EXPECT_EQ(viewText(w, "?LOC:TEXT"), "{\\rtf1 first}");
        EXPECT_EQ(viewText(w, "?LOC:CLARIONCODE"), "{{\\rtf1 first}");
        w.post(Event::CloseWindow);
    });
    shell::MainWindow();
}

TEST_F(MainWindowTest, ResizingKeepsTheDesignedLayoutAndStretchesTheViews) {
    ScriptedUser::instance().whenIdle([](Window& w) {
        auto rectOf = [&](const char* use) { return w.control(w.controlNumber(use))->pixelRect(); };
        std::map<std::string, QRect> start;
        const char* uses[] = {"?SHEET1", "?LOC:TEXT",       "?EDITBUTTON",  "?URLSTRING",
                              "?CLOSE",  "?KXCHEADERIMAGE", "?BOTTOMPANEL", "?KXCHEADERPANEL"};
        for (const char* use : uses)
            start[use] = rectOf(use);
        // Sizes are in pixels here, while width() and height() report dialog units.
        QSize designed = w.clientSizePixels();
        const int dw = 120, dh = 80;
        // After growing by 120 by 80 pixels, the sheet and text view grow both ways, the Edit
        // button and link line move down, Close moves down and right, the header image moves
        // right, the bottom panel moves down and widens, and the header panel only widens.
        w.resizePixels(designed + QSize(dw, dh));
        EXPECT_EQ(rectOf("?SHEET1"), start["?SHEET1"].adjusted(0, 0, dw, dh));
        EXPECT_EQ(rectOf("?LOC:TEXT"), start["?LOC:TEXT"].adjusted(0, 0, dw, dh));
        EXPECT_EQ(rectOf("?EDITBUTTON"), start["?EDITBUTTON"].translated(0, dh));
        EXPECT_EQ(rectOf("?URLSTRING"), start["?URLSTRING"].translated(0, dh));
        EXPECT_EQ(rectOf("?CLOSE"), start["?CLOSE"].translated(dw, dh));
        EXPECT_EQ(rectOf("?KXCHEADERIMAGE"), start["?KXCHEADERIMAGE"].translated(dw, 0));
        EXPECT_EQ(rectOf("?BOTTOMPANEL"), start["?BOTTOMPANEL"].translated(0, dh).adjusted(0, 0, dw, 0));
        EXPECT_EQ(rectOf("?KXCHEADERPANEL"), start["?KXCHEADERPANEL"].adjusted(0, 0, dw, 0));
        // It cannot be made smaller than designed.
        w.resizePixels(designed - QSize(100, 100));
        // Asking for less than the designed size leaves the window at 388 by 275, and every
        // control goes back to where it started.
        EXPECT_EQ(w.width(), 388);
        EXPECT_EQ(w.height(), 275);
        for (const char* use : uses)
            EXPECT_EQ(rectOf(use), start[use]) << use;
        w.post(Event::CloseWindow);
    });
    shell::MainWindow();
}

TEST_F(MainWindowTest, WithVisualStylesTheBottomPanelBecomesATablessSheet) {
    themeManager().setVisualStylesActive(true);
    ScriptedUser::instance().whenIdle([](Window& w) {
        int panel = w.controlNumber("?BOTTOMPANEL");
        // Visual styles add an 18th control, a wizard sheet that takes the bottom panel's place
        // and rectangle while the panel is hidden.
        ASSERT_EQ(w.controlCount(), 18);
        EXPECT_EQ(w.property(18, PropId::Type).toInt(), int(ControlKind::Sheet));
        EXPECT_TRUE(w.property(18, PropId::Wizard).toBool());
        EXPECT_TRUE(w.property(18, PropId::Visible).toBool());
        EXPECT_TRUE(w.property(panel, PropId::Hide).toBool());
        EXPECT_EQ(w.control(18)->pixelRect(), w.control(panel)->pixelRect());
        // With visual styles on, the text view is no longer flat.
        EXPECT_FALSE(w.property(w.controlNumber("?LOC:TEXT"), PropId::Flat).toBool());
        w.post(Event::CloseWindow);
    });
    shell::MainWindow();
}

TEST_F(MainWindowTest, TheLinkLineOpensTheIconSite) {
    std::vector<std::string> opened;
    // The handler records each file that is asked to open, so nothing is launched.
    setShellExecuteHandler([&](const ShellRequest& request) {
        opened.push_back(request.file);
        return 42;
    });
    ScriptedUser::instance().whenIdle(
        [](Window& w) { w.post(Event::Accepted, w.controlNumber("?URLREGION")); });
    ScriptedUser::instance().whenIdle([](Window& w) { w.post(Event::CloseWindow); });
    shell::MainWindow();
    setShellExecuteHandler({});
    // Exactly one open was requested, for the icon site address.
    EXPECT_EQ(opened, std::vector<std::string>{shell::kIconSiteAddress});
}
