// Keyboard shortcuts work the toolbar's controls, so the text and the toolbar stay in step.
#include "platform/dialogs.h"
#include "tests/editor/editor_fixture.h"

#include <QApplication>
#include <QKeyEvent>

using namespace editortest;
using platform::PropId;

namespace {

// Builds a key-press event, with Ctrl unless other modifiers are given, and hands it to the widget
// through QApplication::sendEvent, so the widget's handlers have run before press returns.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class ShortcutTest : public EditorTest {
protected:
    // The order matters: the toolbar is opened before the rich-text control's widget is looked up,
    // and host.calls is cleared last, so each test sees only the calls its own keys cause.
    void SetUp() override {
        EditorTest::SetUp();
        openToolbar();
        text = window.control(n("?LOC:RTF"))->widget();
        deliver(0);
        host.calls.clear();
    }
    // Each key is followed by deliver(0), as SetUp does, before the test inspects host.calls or
    // the toolbar.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        press(text, k, modifiers);
        deliver(0);
    }
    QWidget* text = nullptr;
};

// Ctrl+B works as a toggle: the first press sends weight 700 and ticks the Bold box, and the
// second sends 400 and clears it.
TEST_F(ShortcutTest, StyleKeysToggleTheBoxesAndTheSelection) {
    key(Qt::Key_B);
    EXPECT_TRUE(host.called("SetWeight 700"));
    EXPECT_EQ(prop("?RTFTOOLBOLD", PropId::Value).toInt(), 1);
    key(Qt::Key_B);
    EXPECT_TRUE(host.called("SetWeight 400"));
    EXPECT_EQ(prop("?RTFTOOLBOLD", PropId::Value).toInt(), 0);
    key(Qt::Key_I);
    EXPECT_TRUE(host.called("SetItalic 1"));
    key(Qt::Key_U);
    EXPECT_TRUE(host.called("SetUnderline 1"));
    EXPECT_EQ(prop("?RTFTOOLUNDERLINE", PropId::Value).toInt(), 1);
}

// Each row pairs a key with the alignment value that both the host and editor.ALIGNMENT must hold
// afterwards, for example Ctrl+E gives 3 and Ctrl+L gives 1.
TEST_F(ShortcutTest, AlignmentKeysChooseTheirRadio) {
    struct Row {
        int key;
        int value;
    } rows[] = {{Qt::Key_E, 3}, {Qt::Key_R, 2}, {Qt::Key_J, 4}, {Qt::Key_L, 1}};
    for (const Row& r : rows) {
        key(r.key);
        EXPECT_EQ(host.alignment, r.value);
        EXPECT_EQ(editor.ALIGNMENT, r.value);
    }
}

// With the justify radio disabled, Ctrl+J must not reach the host as SetAlignment 4.
TEST_F(ShortcutTest, JustifyIsRefusedWhereTheEngineLacksIt) {
    window.disable(n("?RTFTOOLALIGNMENTJUST"));
    key(Qt::Key_J);
    EXPECT_FALSE(host.called("SetAlignment 4"));
}

// At first there is nothing to undo and no selection, so Ctrl+Z and Ctrl+C cause no calls. The
// host flags are then set and a Selection notification lets the editor enable the buttons before
// the keys are tried again.
TEST_F(ShortcutTest, EditKeysFollowTheirButtonsEnableState) {
    key(Qt::Key_Z);
    key(Qt::Key_C);
    EXPECT_TRUE(host.calls.empty()); // nothing to undo, nothing selected
    host.canUndo = host.canRedo = host.canPaste = true;
    host.selectionType = 1;
    editor.Notify(richtext::NotifyFlag::Selection);
    host.calls.clear();
    key(Qt::Key_Z);
    key(Qt::Key_Y);
    // Ctrl+Shift+Z counts as a second Redo, which is why "Redo" appears twice in the expected
    // list.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_X);
    key(Qt::Key_C);
    key(Qt::Key_V);
    // Each gives the focus back to the text as well, as its button does.
    std::erase(host.calls, "Activate");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Undo", "Redo", "Redo", "Cut", "Copy", "Paste"}));
}

// Any message box shown during these keys is answered Ok by the scripted user. The reset at the
// end keeps that answer from reaching later tests.
TEST_F(ShortcutTest, DocumentKeysAreTheToolbarsNewOpenAndSave) {
    platform::ScriptedUser::instance().answerMessage(platform::Button::Ok);
    key(Qt::Key_N);
    EXPECT_TRUE(host.called("NewDocument"));
    key(Qt::Key_O);
    EXPECT_TRUE(host.called("LoadFile (none)"));
    key(Qt::Key_S);
    EXPECT_TRUE(host.called("SaveFile (none)"));
    platform::ScriptedUser::instance().reset();
}

// For each find key, the idle callback records the dialog's title and posts Accepted on its Cancel
// control, which closes the dialog before the checks run.
TEST_F(ShortcutTest, FindKeysOpenTheirDialogsAndPrintTakesThePrintButtonsPath) {
    platform::ScriptedUser& user = platform::ScriptedUser::instance();
    struct Row {
        int key;
        const char* title;
    } rows[] = {{Qt::Key_F, "Find"}, {Qt::Key_H, "Find and Replace"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        std::string title;
        user.whenIdle([&](platform::Window& d) {
            title = d.title();
            d.post(platform::Event::Accepted, d.controlNumber("?CANCEL"));
        });
        key(r.key);
        EXPECT_EQ(title, r.title);
        // As after the button: the text has the keyboard again.
        EXPECT_EQ(host.calls, std::vector<std::string>{"Activate"});
        host.calls.clear();
    }
    // As the Print button: straight to the current printer, no printer dialog.
    host.textLength = 5;
    key(Qt::Key_P);
    // The expected title takes the whole DOCUMENTTITLE buffer (sizeof, not its string length). An
    // empty request list means no printer dialog was opened.
    EXPECT_TRUE(
        host.called("Print [" + std::string(editor.DOCUMENTTITLE, sizeof editor.DOCUMENTTITLE) + "] 2"));
    EXPECT_TRUE(user.requests().empty());
}
