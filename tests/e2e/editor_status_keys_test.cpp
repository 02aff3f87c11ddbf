// The editor's status line and both windows from the keyboard: the file name, caret line and column
// and modified mark as the user types and saves; Save As; Escape; access keys; tab order in reading
// order from the text; a focus frame on whatever has the focus.
#include "editor/rtf_editor.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QElapsedTimer>
#include <QPixmap>

#include <filesystem>

using namespace e2e;
namespace Button = platform::Button;
using platform::PropId;
using platform::ScriptedUser;
using platform::Window;

namespace {

std::string shown(Window& w, const char* use) {
    return w.property(w.controlNumber(use), PropId::Text).toText();
}

// The four displays of the status line, left to right.
std::vector<std::string> statusLine(Window& w) {
    return {shown(w, "?SHOWFILENAME"), shown(w, "?SHOWLINENO"), shown(w, "?SHOWPOSINLINE"),
            shown(w, "?SHOWDIRTY")};
}

using Status = std::vector<std::string>;

// The window as the desktop hands it to a person: active, keys going to its focus widget.
QWidget* activate(Window& w) {
    w.widget()->activateWindow();
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// The use-name of the innermost control a widget belongs to ("" when none of the window's). An
// option group is one stop, whichever of its radio buttons takes the focus.
std::string controlOf(Window& w, QWidget* widget) {
    for (QWidget* p = widget; p; p = p->parentWidget())
        for (int n = w.nextControl(0); n; n = w.nextControl(n)) {
            platform::Control* c = w.control(n);
            if (c->widget() != p) continue;
            if (c->kind() == platform::ControlKind::Radio && w.control(c->parent()))
                return w.control(c->parent())->use();
            return c->use();
        }
    return {};
}

// Alt and a letter, as a person presses them: a button's access key clicks it a moment later, once
// it has shown itself pressed.
void accessKey(Window& w, int letter) {
    key(activate(w), letter, Qt::AltModifier);
    QElapsedTimer waited;
    waited.start();
    while (w.isOpen() && w.pendingEvents() == 0 && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Presses `k` on whatever has the focus and says where the focus went.
std::string pressAndFollow(Window& w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "(no focus)";
    key(focus, k, modifiers);
    return controlOf(w, QApplication::focusWidget());
}

} // namespace

TEST_F(EndToEndTest, TheStatusLineFollowsTheCaretTheChangesAndTheFile) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "letter.rtf").string();
    user.whenIdle([&](Window& w) {
        activate(w);
        // Nothing typed, no file: the text passed in is all there is.
        EXPECT_EQ(statusLine(w), (Status{"<<< UNKNOWN >>>", "Line: 1 of 1", "Col: 1", ""}));
        type(engineOf(w), "First\nSecond line");
        EXPECT_EQ(statusLine(w), (Status{"<<< UNKNOWN >>>", "Line: 2 of 2", "Col: 12", "*"}));
        key(engineOf(w), Qt::Key_Up);
        EXPECT_EQ(shown(w, "?SHOWLINENO"), "Line: 1 of 2");
        EXPECT_EQ(shown(w, "?SHOWPOSINLINE"), "Col: 6");
        key(engineOf(w), Qt::Key_Home);
        EXPECT_EQ(shown(w, "?SHOWPOSINLINE"), "Col: 1");
        // Leaving the text writes the variable, which clears the host's flag: the text is still
        // not in any file.
        key(engineOf(w), Qt::Key_Backtab, Qt::ShiftModifier);
        engineOf(w)->setFocus();
        key(engineOf(w), Qt::Key_Down);
        EXPECT_EQ(shown(w, "?SHOWDIRTY"), "*");
        user.chooseFile(file, 1);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(statusLine(w), (Status{"letter.rtf", "Line: 2 of 2", "Col: 1", ""}));
        type(engineOf(w), "x");
        EXPECT_EQ(shown(w, "?SHOWDIRTY"), "*");
        EXPECT_EQ(shown(w, "?SHOWPOSINLINE"), "Col: 2");
        // New: no file, nothing changed, the caret in the only line.
        user.answerMessage(Button::No);
        click(w, "?RTFTOOLNEW");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(statusLine(w), (Status{"<<< UNKNOWN >>>", "Line: 1 of 1", "Col: 1", ""}));
        // Open shows the file's name.
        user.chooseFile(file, 1);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "First\nSecond line");
        EXPECT_EQ(shown(w, "?SHOWFILENAME"), "letter.rtf");
        EXPECT_EQ(shown(w, "?SHOWDIRTY"), "");
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("", "RTF text");
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}

// Counting a long document's lines would lay all of it out at every key and on Open: past a million
// characters the line display shows the caret's line alone.
TEST_F(EndToEndTest, TheLineDisplayLeavesOutTheCountOfAVeryLongDocument) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "long.txt").string();
    std::string text;
    for (int i = 0; i < 110000; ++i)
        text += "line " + std::to_string(100000 + i) + "\n"; // 12 characters a line
    testsupport::writeFile(file, text);
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(shown(w, "?SHOWLINENO"), "Line: 1 of 1");
        user.chooseFile(file, 3);
        user.answerMessage(Button::Ok); // too long for the window's variable: kept in the editor
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        ASSERT_GT(hostOf(w)->GetEdit()->TextLength(), 1 << 20);
        EXPECT_EQ(shown(w, "?SHOWFILENAME"), "long.txt");
        EXPECT_EQ(shown(w, "?SHOWLINENO"), "Line: 1");
        EXPECT_EQ(shown(w, "?SHOWPOSINLINE"), "Col: 1");
        key(engineOf(w), Qt::Key_Down);
        key(engineOf(w), Qt::Key_End);
        EXPECT_EQ(shown(w, "?SHOWLINENO"), "Line: 2");
        EXPECT_EQ(shown(w, "?SHOWPOSINLINE"), "Col: 12");
        user.answerMessage(Button::No);
        click(w, "?CANCEL");
    });
    shell::RTFEditor("", "RTF text");
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}

// The status line stays in the bottom band, beside Save and Cancel, whatever the window's size.
TEST_F(EndToEndTest, TheStatusLineStaysAtTheBottom) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([&](Window& w) {
        auto rect = [&](const char* use) {
            platform::Control* c = w.control(w.controlNumber(use));
            EXPECT_NE(c, nullptr) << use;
            return c ? c->widget()->geometry() : QRect();
        };
        for (QSize grow : {QSize(0, 0), QSize(300, 200)}) {
            w.resizePixels(w.designSizePixels() + grow);
            const QRect text = rect("?LOC:RTF");
            const QRect save = rect("?SAVEBUTTON");
            const int bottom = w.clientSizePixels().height();
            for (const char* use : {"?SHOWFILENAME", "?SHOWLINENO", "?SHOWPOSINLINE", "?SHOWDIRTY"}) {
                const QRect r = rect(use);
                EXPECT_GT(r.top(), text.bottom()) << use;
                EXPECT_LT(r.bottom(), bottom) << use;
                EXPECT_LT(r.right(), save.left()) << use;
                EXPECT_TRUE(r.intersects(QRect(0, save.top(), w.clientSizePixels().width(), save.height())))
                    << use;
            }
            // Left to right without overlapping.
            EXPECT_LT(rect("?SHOWFILENAME").right(), rect("?SHOWLINENO").left());
            EXPECT_LT(rect("?SHOWLINENO").right(), rect("?SHOWPOSINLINE").left());
            EXPECT_LT(rect("?SHOWPOSINLINE").right(), rect("?SHOWDIRTY").left());
        }
        click(w, "?CANCEL");
    });
    shell::RTFEditor("", "RTF text");
}

// Ctrl+S asks only while the document has no file; Ctrl+Shift+S asks every time, offering the name
// it has, and the document is the new file's from then on.
TEST_F(EndToEndTest, SaveAsAlwaysAsksForAName) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string first = (dir.path() / "first.rtf").string();
    const std::string second = (dir.path() / "second.rtf").string();
    std::size_t asked = 0;
    auto fileDialogs = [&] {
        return std::count_if(user.requests().begin(), user.requests().end(),
                             [](const auto& r) { return r.dialog == ScriptedUser::Dialog::File; });
    };
    user.whenIdle([&](Window& w) {
        type(engineOf(w), "One");
        user.chooseFile(first, 1);
        key(engineOf(w), Qt::Key_S, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(fileDialogs(), 1);
        type(engineOf(w), " two");
        asked = std::size_t(fileDialogs());
        key(engineOf(w), Qt::Key_S, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(std::size_t(fileDialogs()), asked) << "Save with a name asks nothing";
        EXPECT_NE(testsupport::readFile(first).find("One two"), std::string::npos);
        type(engineOf(w), " three");
        user.chooseFile(second, 1);
        key(engineOf(w), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(std::size_t(fileDialogs()), asked + 1) << "Save As asks";
        EXPECT_NE(testsupport::readFile(second).find("One two three"), std::string::npos);
        EXPECT_EQ(testsupport::readFile(first).find("three"), std::string::npos);
        EXPECT_EQ(shown(w, "?SHOWFILENAME"), "second.rtf");
        EXPECT_EQ(shown(w, "?SHOWDIRTY"), "");
        // A cancelled Save As writes nothing and keeps the name.
        type(engineOf(w), " four");
        user.cancelFileDialog();
        key(engineOf(w), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(std::size_t(fileDialogs()), asked + 2);
        EXPECT_EQ(testsupport::readFile(second).find("four"), std::string::npos);
        EXPECT_EQ(shown(w, "?SHOWFILENAME"), "second.rtf");
        EXPECT_EQ(shown(w, "?SHOWDIRTY"), "*");
        // Then the same document goes to the second file without a question.
        key(engineOf(w), Qt::Key_S, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(std::size_t(fileDialogs()), asked + 2);
        EXPECT_NE(testsupport::readFile(second).find("four"), std::string::npos);
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("", "RTF text");
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}

// Escape is the closing button of each window: the editor's Cancel with its question, the main
// window's Close.
TEST_F(EndToEndTest, EscapeIsCancelInTheEditorAndCloseInTheMainWindow) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) { click(w, "?EDITBUTTON"); });
    user.whenIdle([](Window& w) {
        type(engineOf(w), "Kept");
        click(w, "?SAVEBUTTON");
    });
    user.whenIdle([](Window& w) { accessKey(w, Qt::Key_E); });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(w.title(), "RTF Editor");
        type(engineOf(w), " dropped");
        // Asked, and No throws the typing away.
        user.answerMessage(Button::No);
        key(engineOf(w), Qt::Key_Escape);
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(w.title(), "Brinemoor Scrivlet");
        ASSERT_FALSE(user.requests().empty());
        EXPECT_EQ(user.requests().back().text, shell::kChangedQuestion);
        EXPECT_EQ(engineOf(w)->toPlainText(), "Kept");
        click(w, "?EDITBUTTON");
    });
    user.whenIdle([&](Window& w) {
        // Unchanged: Escape closes without a question.
        const std::size_t before = user.requests().size();
        key(activate(w), Qt::Key_Escape);
        user.whenIdle([before, &user](Window& main) {
            EXPECT_EQ(user.requests().size(), before);
            ASSERT_EQ(main.title(), "Brinemoor Scrivlet");
            key(activate(main), Qt::Key_Escape);
        });
    });
    shell::MainWindow();
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}

// Alt and the underlined letter work the buttons at the bottom of both windows.
TEST_F(EndToEndTest, AccessKeysWorkTheWindowsButtons) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([](Window& w) { accessKey(w, Qt::Key_E); });
    user.whenIdle([](Window& w) {
        ASSERT_EQ(w.title(), "RTF Editor");
        type(engineOf(w), "Saved by key");
        accessKey(w, Qt::Key_S);
    });
    user.whenIdle([](Window& w) {
        ASSERT_EQ(w.title(), "Brinemoor Scrivlet");
        EXPECT_EQ(engineOf(w)->toPlainText(), "Saved by key");
        accessKey(w, Qt::Key_E);
    });
    user.whenIdle([](Window& w) {
        type(engineOf(w), "Not kept ");
        ScriptedUser::instance().answerMessage(Button::No);
        accessKey(w, Qt::Key_C);
    });
    user.whenIdle([](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Saved by key");
        // The visible texts keep their words.
        for (const char* use : {"?EDITBUTTON", "?CLOSE"})
            EXPECT_EQ(qobject_cast<QAbstractButton*>(widgetOf(w, use))->text().remove('&'),
                      use == std::string("?CLOSE") ? "Close" : "Edit");
        accessKey(w, Qt::Key_L);
    });
    shell::MainWindow();
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}

// The focus starts in the text; Tab and Shift+Tab go through the controls as they are read, row by
// row, left to right, and come back to the text.
TEST_F(EndToEndTest, TabOrderIsReadingOrderFromTheText) {
    ScriptedUser& user = ScriptedUser::instance();
    std::vector<std::string> mainOrder;
    std::vector<std::string> editorBackwards;
    std::vector<std::string> expectedBackwards;
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(controlOf(w, activate(w)), "?LOC:RTF");
        for (int i = 0; i < 4; ++i)
            mainOrder.push_back(pressAndFollow(w, Qt::Key_Tab));
        click(w, "?EDITBUTTON");
    });
    user.whenIdle([&](Window& w) {
        // The toolbar as it reads, first row then second; disabled buttons are no stops.
        for (const char* use :
             {"?RTFTOOLNEW",      "?RTFTOOLOPEN",           "?RTFTOOLSAVE",       "?RTFTOOLPRINT",
              "?RTFTOOLFIND",     "?RTFTOOLFINDANDREPLACE", "?RTFTOOLCUT",        "?RTFTOOLCOPY",
              "?RTFTOOLPASTE",    "?RTFTOOLUNDO",           "?RTFTOOLREDO",       "?RTFTOOLTABS",
              "?RTFTOOLPARA",     "?RTFTOOLALIGNMENT",      "?RTFTOOLBULLETS",    "?RTFTOOLBULLETSTYLE",
              "?RTFTOOLFONTNAME", "?RTFTOOLFONTSIZE",       "?RTFTOOLFONTSCRIPT", "?RTFTOOLBOLD",
              "?RTFTOOLITALIC",   "?RTFTOOLUNDERLINE",      "?RTFTOOLFONTCOLOR",  "?RTFTOOLFONTBKCOLOR"})
            if (!w.property(w.controlNumber(use), PropId::Disable).toBool())
                expectedBackwards.insert(expectedBackwards.begin(), use);
        // Then the buttons under the text, right to left, and the text again.
        expectedBackwards.insert(expectedBackwards.end(), {"?CANCEL", "?SAVEBUTTON", "?LOC:RTF"});
        EXPECT_EQ(controlOf(w, activate(w)), "?LOC:RTF");
        // Tab types a tab in the text; Shift+Tab leaves it backwards.
        for (int i = 0; i < 40; ++i) {
            editorBackwards.push_back(pressAndFollow(w, Qt::Key_Backtab, Qt::ShiftModifier));
            if (editorBackwards.back() == "?LOC:RTF") break;
        }
        click(w, "?CANCEL");
    });
    user.whenIdle([](Window& w) { click(w, "?CLOSE"); });
    shell::MainWindow();
    // From the text: Edit, Close, the tab strip over the views, and the text again.
    EXPECT_EQ(mainOrder, (std::vector<std::string>{"?EDITBUTTON", "?CLOSE", "?SHEET1", "?LOC:RTF"}));
    EXPECT_EQ(editorBackwards, expectedBackwards);
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}

// Whatever has the focus is ringed in the highlight colour, flat toolbar buttons included, and the
// ring goes with the control when the window is resized.
TEST_F(EndToEndTest, TheFocusedControlHasAVisibleFrame) {
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([&](Window& w) {
        activate(w);
        // From the text backwards onto the last toolbar control, then to a flat tool button.
        key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        for (const char* use : {"?RTFTOOLFONTBKCOLOR", "?RTFTOOLBOLD", "?CANCEL"}) {
            widgetOf(w, use)->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const QRect control = widgetOf(w, use)->geometry();
            const QPixmap shot = w.widget()->grab();
            const QColor ring = w.widget()->palette().color(QPalette::Active, QPalette::Highlight);
            // Just outside the control's left edge, halfway down, and just above its top.
            const QImage image = shot.toImage();
            const qreal scale = shot.devicePixelRatio();
            auto at = [&](QPoint p) { return image.pixelColor(int(p.x() * scale), int(p.y() * scale)); };
            EXPECT_EQ(at(QPoint(control.left() - 1, control.center().y())), ring) << use;
            EXPECT_EQ(at(QPoint(control.center().x(), control.top() - 1)), ring) << use;
        }
        w.resizePixels(w.clientSizePixels() + QSize(120, 80));
        const QRect cancel = widgetOf(w, "?CANCEL")->geometry();
        const QImage image = w.widget()->grab().toImage();
        EXPECT_EQ(image.pixelColor(cancel.left() - 1, cancel.center().y()),
                  w.widget()->palette().color(QPalette::Active, QPalette::Highlight));
        click(w, "?CANCEL");
    });
    shell::RTFEditor("", "RTF text");
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}
