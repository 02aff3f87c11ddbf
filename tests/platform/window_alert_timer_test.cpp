// Alert keys reach the window whichever of its controls has the focus, and stay within their own
// window; the window's timer feeds its event loop.
#include "platform/window.h"
#include "window_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

using namespace platform;
using platformtest::ScriptedTest;

namespace {

// A key press and release delivered the way the application delivers them (through its filters).
void keyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

class AlertTimerTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        ASSERT_TRUE(window.open(platformtest::testWindow()));
        ASSERT_TRUE(window.nextEvent());
    }
    QWidget* widgetOf(const char* use) { return window.control(window.controlNumber(use))->widget(); }
    Window window;
};

} // namespace

TEST_F(AlertTimerTest, ArmedKeysFireWhicheverControlHasTheFocus) {
    window.alert(Qt::Key_Escape);
    window.alert(Qt::Key_Return);
    window.alert(Qt::Key_F3);
    window.alert(int(Qt::ControlModifier) | Qt::Key_F);
    struct Row {
        const char* use;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool fires;
    };
    const std::vector<Row> rows = {
        {"?ENTRY", Qt::Key_Escape, Qt::NoModifier, true},
        {"?ENTRY", Qt::Key_Return, Qt::NoModifier, true}, // a line edit would take Return itself
        {"?TEXTA", Qt::Key_Return, Qt::NoModifier, true}, // so would a multi-line text
        {"?COLORS", Qt::Key_F3, Qt::NoModifier, true},
        {"?OK", Qt::Key_F, Qt::ControlModifier, true},
        {"?ENTRY", Qt::Key_F, Qt::NoModifier, false}, // armed only with Ctrl
        {"?ENTRY", Qt::Key_F4, Qt::NoModifier, false},
    };
    for (const Row& row : rows) {
        window.select(window.controlNumber(row.use));
        keyClick(widgetOf(row.use), row.key, row.modifiers);
        if (!row.fires) {
            EXPECT_EQ(window.pendingEvents(), 0) << row.use << " " << row.key;
            continue;
        }
        ASSERT_EQ(window.pendingEvents(), 1) << row.use << " " << row.key;
        ASSERT_TRUE(window.nextEvent());
        EXPECT_EQ(window.event(), Event::AlertKey);
        EXPECT_EQ(window.keyCode(), row.key | int(row.modifiers)) << row.use;
    }
    // An alert key never reaches the control: the text got no line break.
    EXPECT_EQ(window.property(window.controlNumber("?TEXTA"), PropId::LineCount).toInt(), 1);
    // Keys that are not armed still go to the control.
    keyClick(widgetOf("?ENTRY"), Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(qobject_cast<QLineEdit*>(widgetOf("?ENTRY"))->text(), "x");
    window.clearAlerts();
    keyClick(widgetOf("?ENTRY"), Qt::Key_Escape);
    EXPECT_EQ(window.pendingEvents(), 0);
}

TEST_F(AlertTimerTest, AlertKeysStayWithinTheirWindow) {
    window.alert(Qt::Key_Escape);
    Window other;
    ASSERT_TRUE(other.open(platformtest::testWindow()));
    keyClick(other.control(other.controlNumber("?ENTRY"))->widget(), Qt::Key_Escape);
    EXPECT_EQ(window.pendingEvents(), 0);
    EXPECT_EQ(other.pendingEvents(), 1); // its own open-window event only
    other.close();
    keyClick(widgetOf("?ENTRY"), Qt::Key_Escape);
    EXPECT_EQ(window.pendingEvents(), 1);
}

TEST_F(AlertTimerTest, TimerEventsArriveInTheLoop) {
    ScriptedUser::instance().setFailWhenIdle(false);
    // Should the timer never fire, the window closes instead of waiting for ever.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] { window.post(Event::CloseWindow); });
    guard.start(5000);
    window.setTimer(1);
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.event(), Event::Timer);
    window.setTimer(0);
    guard.stop();
}
