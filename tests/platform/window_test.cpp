/*
 * Exercises the platform Window on the small test window from window_test_support.h. It covers
 * placement in dialog units, property reads and writes, tab visibility, control numbering and
 * creation, variables bound to controls, list rows, event order, modal nesting and the replaceable
 * control factory. Each WindowTest opens the window and takes its OpenWindow event in SetUp, so
 * each test starts with an empty queue. ScriptedUser decides what an idle wait does: with
 * fail-when-idle set by ScriptedTest, a loop that waits with nothing queued and nothing scripted
 * closes its window and logs a failure.
 */
#include "platform/control_factory.h"
#include "platform/controls.h"
#include "platform/current_window.h"
#include "platform/os_facts.h"
#include "platform/window.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <thread>

using namespace platform;
using platformtest::ScriptedTest;

class WindowTest : public ScriptedTest {
protected:
    // Opening queues OpenWindow first; taking it here means that a test's first nextEvent sees
    // only what the test itself caused.
    void SetUp() override {
        ScriptedTest::SetUp();
        ASSERT_TRUE(window.open(platformtest::testWindow()));
        ASSERT_TRUE(window.nextEvent());
        ASSERT_EQ(window.event(), Event::OpenWindow);
    }
    int n(const char* use) { return window.controlNumber(use); }
    Window window;
};

TEST_F(WindowTest, ControlsArePlacedInDialogUnitsOfTheWindowFont) {
    // Dialog units scale with the window font's base units, so every pixel check converts through
    // dluToPixelsX/Y with these same units rather than using fixed pixel numbers.
    DialogBaseUnits units = window.units();
    EXPECT_EQ(window.clientSizePixels(), QSize(dluToPixelsX(200, units), dluToPixelsY(100, units)));
    Control* entry = window.control(n("?ENTRY"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pixelRect(), QRect(dluToPixelsX(60, units), dluToPixelsY(5, units),
                                        dluToPixelsX(80, units), dluToPixelsY(12, units)));
    // Property reads are in dialog units by default. setPixels(true) switches them to pixels until
    // it is turned off again.
    EXPECT_EQ(window.property(n("?ENTRY"), PropId::XPos).toInt(), 60);
    EXPECT_EQ(window.property(n("?ENTRY"), PropId::Width).toInt(), 80);
    window.setPixels(true);
    EXPECT_EQ(window.property(n("?ENTRY"), PropId::XPos).toInt(), dluToPixelsX(60, units));
    window.setPixels(false);
    // Placement as the settings store sees it, in dialog units.
    EXPECT_EQ(window.width(), 200);
    EXPECT_EQ(window.height(), 100);
    window.setPosition(30, kNotStored);
    EXPECT_EQ(window.x(), 30);
    window.setWidth(250);
    EXPECT_EQ(window.width(), 250);
}

TEST_F(WindowTest, PropertiesReadBackAsWritten) {
    struct Row {
        const char* use;
        PropId id;
        PropValue value;
        PropValue expected;
    };
    // Some values read back in another type: Disable, Flat and Wizard written as 1 read back as
    // true. That is why each row gives its expected value separately.
    const std::vector<Row> rows = {
        {"?NAME", PropId::Text, "Surname", "Surname"},
        {"?OK", PropId::Disable, 1, true},
        {"?OK", PropId::FontStyle, kFontWeightNormal, kFontWeightNormal},
        {"?OK", PropId::FontSize, 8, 8},
        {"?OK", PropId::FontName, "Arial", "Arial"},
        {"?OK", PropId::Icon, "New.ico", "New.ico"},
        {"?NAME", PropId::FontColor, 0xFF0000, 0xFF0000},
        {"?TEXTA", PropId::Flat, 1, true},
        {"?ENTRY", PropId::YPos, 7, 7},
        {"?ENTRY", PropId::Height, 14, 14},
        {"?COLORS", PropId::Selected, 2, 2},
        {"?COLORS", PropId::LineHeight, 11, 11},
        {"?SHEET", PropId::Wizard, 1, true},
        {"?NAME", PropId::Tip, "Your name", "Your name"},
    };
    for (const Row& row : rows) {
        window.setProperty(n(row.use), row.id, row.value);
        EXPECT_EQ(window.property(n(row.use), row.id), row.expected) << row.use << " " << int(row.id);
    }
    // Type reports the ControlKind as a number, and Parent reports the number of the containing
    // tab.
    EXPECT_EQ(window.property(n("?OK"), PropId::Type).toInt(), int(ControlKind::Button));
    EXPECT_EQ(window.property(n("?TEXTA"), PropId::Parent).toInt(), n("?TABA"));
    EXPECT_FALSE(window.control(n("?OK"))->widget()->isEnabled());
    EXPECT_FALSE(window.control(n("?OK"))->widget()->font().bold());
    // Control 0 and numbers beyond the last are skipped quietly.
    window.setProperty(0, PropId::Text, "x");
    window.setProperty(99, PropId::Text, "x");
    // Reading from a missing control gives an empty PropValue.
    EXPECT_EQ(window.property(0, PropId::Text), PropValue());
}

TEST_F(WindowTest, TabsShowOnlyTheirOwnControls) {
    // Only the current tab's controls are visible. Tab A starts out current, so its text shows
    // while the check on tab B does not, even though the check itself is not hidden.
    EXPECT_TRUE(window.property(n("?TEXTA"), PropId::Visible).toBool());
    EXPECT_FALSE(window.property(n("?CHECK"), PropId::Visible).toBool());
    EXPECT_FALSE(window.property(n("?CHECK"), PropId::Hide).toBool());
    // ChoiceFeq takes a tab's control number and selects that tab; Selected then reports the tab's
    // 1-based position, which is 2 for ?TABB.
    window.setProperty(n("?SHEET"), PropId::ChoiceFeq, n("?TABB"));
    EXPECT_EQ(window.property(n("?SHEET"), PropId::Selected).toInt(), 2);
    EXPECT_FALSE(window.property(n("?TEXTA"), PropId::Visible).toBool());
    EXPECT_TRUE(window.property(n("?CHECK"), PropId::Visible).toBool());
    EXPECT_TRUE(window.control(n("?CHECK"))->widget()->isVisible());
    // Hiding the sheet also hides the controls on its tabs.
    window.hide(n("?SHEET"));
    EXPECT_FALSE(window.property(n("?CHECK"), PropId::Visible).toBool());
    window.unhide(n("?SHEET"));
    // A choice by the program raises no event; one by the user does.
    EXPECT_EQ(window.pendingEvents(), 0);
    // Changing the tab through the widget counts as the user's choice and queues NewSelection for
    // the sheet.
    qobject_cast<QTabWidget*>(window.control(n("?SHEET"))->widget())->setCurrentIndex(0);
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.event(), Event::NewSelection);
    EXPECT_EQ(window.field(), n("?SHEET"));
}

TEST_F(WindowTest, NextControlWalksAllControlsAndCreatedOnes) {
    std::vector<int> walk;
    // nextControl(0) gives the first number and returns 0 after the last; the test window
    // describes 13 controls.
    for (int c = window.nextControl(0); c; c = window.nextControl(c))
        walk.push_back(c);
    ASSERT_EQ(walk.size(), 13u);
    EXPECT_EQ(walk.front(), 1);
    EXPECT_EQ(walk.back(), 13);

    // A created control takes the next number after the described ones and joins the walk; parent
    // 0 places it at the top level.
    int sheet = window.createControl(ControlKind::Sheet, 0);
    EXPECT_EQ(sheet, 14);
    EXPECT_EQ(window.nextControl(13), 14);
    EXPECT_EQ(window.nextControl(14), 0);
    // A new control starts hidden until its Hide property is cleared.
    EXPECT_TRUE(window.property(sheet, PropId::Hide).toBool());
    window.setProperty(sheet, PropId::XPos, 5);
    window.setProperty(sheet, PropId::Width, 30);
    window.setProperty(sheet, PropId::Wizard, 1);
    window.setProperty(sheet, PropId::Hide, 0);
    EXPECT_TRUE(window.property(sheet, PropId::Visible).toBool());
    EXPECT_EQ(window.property(sheet, PropId::Width).toInt(), 30);
    // An unknown parent number makes creation fail and return 0.
    EXPECT_EQ(window.createControl(ControlKind::Button, 99), 0);
}

TEST_F(WindowTest, VariablesFlowBothWays) {
    // Each binding stores text its own way: FixedText and padded fields keep a fixed width filled
    // with spaces, cstring keeps a terminated string within its buffer, and longInt holds a
    // number.
    FixedText entryText(10);
    entryText.assign("start");
    char note[8];
    BoundVariable::cstring(note, sizeof note).setText("one");
    std::int32_t checked = 1;
    char option[4];
    // The option group's variable holds a radio's value; "3" matches ?R2, so display() checks that
    // radio.
    BoundVariable::padded(option, 4).setText("3");
    char style[4];
    BoundVariable::padded(style, 4).setText("2");
    window.bind(n("?ENTRY"), BoundVariable::padded(entryText));
    window.bind(n("?TEXTA"), BoundVariable::cstring(note, sizeof note));
    window.bind(n("?CHECK"), BoundVariable::longInt(checked));
    window.bind(n("?OPTION"), BoundVariable::padded(option, 4));
    window.bind(n("?STYLES"), BoundVariable::padded(style, 4));
    // display() copies every bound variable into its control.
    window.display();

    auto* edit = qobject_cast<QLineEdit*>(window.control(n("?ENTRY"))->widget());
    EXPECT_EQ(edit->text(), "start");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(window.control(n("?TEXTA"))->widget())->toPlainText(), "one");
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(window.control(n("?CHECK"))->widget())->isChecked());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(window.control(n("?R2"))->widget())->isChecked());
    EXPECT_EQ(window.property(n("?STYLES"), PropId::Selected).toInt(), 2);

    // The user types and leaves the entry: the variable takes the text (cut to its size) and the
    // entry is accepted.
    edit->setText(QString::fromUtf8("a long text \xC3\xA9"));
    edit->setModified(true);
    emit edit->editingFinished();
    // entryText holds 10 bytes, so only the first 10 bytes of what was typed are kept.
    EXPECT_EQ(entryText.bytes(), "a long tex");
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.accepted(), n("?ENTRY"));

    // A click on a radio sets the group's variable and accepts the group.
    qobject_cast<QAbstractButton*>(window.control(n("?R1"))->widget())->click();
    // The radio's value "1" is written padded with spaces to the field's 4 bytes, and the group's
    // other radio is cleared.
    EXPECT_EQ(std::string(option, 4), "1   ");
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.accepted(), n("?OPTION"));
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(window.control(n("?R2"))->widget())->isChecked());

    // change(): variable and control together.
    window.change(n("?TEXTA"), "a text that is longer");
    // change() cuts the text to fit the buffer: 8 bytes leave room for 7 characters plus the
    // terminator, and the control shows the same cut text.
    EXPECT_EQ(std::string(note), "a text ");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(window.control(n("?TEXTA"))->widget())->toPlainText(), "a text ");
    // update() copies the control back into its variable; the check is still ticked, so checked
    // stays 1.
    window.update(n("?CHECK"));
    EXPECT_EQ(checked, 1);
}

TEST_F(WindowTest, ListsTakeRowsValuesAndIcons) {
    auto* colors = dynamic_cast<DropListControl*>(window.control(n("?COLORS")));
    ASSERT_NE(colors, nullptr);
    // The from string alternates row text and icon number, giving two rows: Black with icon 1 and
    // Red with icon 10.
    ASSERT_EQ(colors->rowCount(), 2);
    EXPECT_EQ(colors->rowText(0), "Black");
    EXPECT_EQ(colors->rowIcon(0), 1);
    EXPECT_EQ(colors->rowIcon(1), 10);
    // IconList is indexed by icon number; setting entry 1 gives row 0 a real icon in the combo
    // box.
    colors->setIndexedProperty(PropId::IconList, 1, "~BLACK.BMP");
    EXPECT_EQ(colors->getIndexedProperty(PropId::IconList, 1).toText(), "~BLACK.BMP");
    EXPECT_FALSE(qobject_cast<QComboBox*>(colors->widget())->itemIcon(0).isNull());

    // A from string of bare values gives one row for each piece between the | separators.
    window.setProperty(n("?STYLES"), PropId::From, "8|9|10");
    EXPECT_EQ(window.property(n("?STYLES"), PropId::Items).toInt(), 3);

    // Once a ListSource is set, the control takes its rows from the source instead of from a from
    // string.
    struct Fonts : ListSource {
        std::vector<std::string> names{"Arial", "Courier New"};
        int rowCount() const override { return int(names.size()); }
        std::string rowText(int row) const override { return names[row]; }
        int rowIcon(int) const override { return 3; }
    };
    auto fonts = std::make_shared<Fonts>();
    colors->setFrom(fonts);
    EXPECT_EQ(colors->rowCount(), 2);
    fonts->names.push_back("Tahoma");
    window.display(n("?COLORS")); // a row source shows its rows afresh on display
    EXPECT_EQ(colors->rowCount(), 3);
    EXPECT_EQ(colors->rowText(2), "Tahoma");

    // The user picks a row: the variable takes the row's value and the list is accepted.
    char chosen[16];
    window.bind(n("?STYLES"), BoundVariable::cstring(chosen, sizeof chosen));
    auto* combo = qobject_cast<QComboBox*>(window.control(n("?STYLES"))->widget());
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    // ?STYLES has the rows 8, 9 and 10 from the earlier From, so picking row 1 writes "9".
    EXPECT_STREQ(chosen, "9");
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.accepted(), n("?STYLES"));
}

TEST_F(WindowTest, EventsComeOneAtATimeInOrder) {
    // Program posts, widget clicks and posts that carry a field are queued in the order they were
    // made. event() and field() describe the event that nextEvent took last. nextEvent returns
    // true for a CloseWindow and false after it.
    window.post(0x3000);
    qobject_cast<QPushButton*>(window.control(n("?OK"))->widget())->click();
    window.post(0x3001, n("?ENTRY"));
    std::vector<std::pair<int, int>> seen;
    while (window.nextEvent()) {
        seen.push_back({window.event(), window.field()});
        if (window.event() == 0x3001) window.post(Event::CloseWindow);
    }
    const std::vector<std::pair<int, int>> expected = {
        {0x3000, 0}, {Event::Accepted, n("?OK")}, {0x3001, n("?ENTRY")}, {Event::CloseWindow, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(window.nextEvent());
    EXPECT_TRUE(window.isOpen()); // until the procedure closes it
    window.close();
    EXPECT_FALSE(window.isOpen());
}

TEST_F(WindowTest, CancelledCloseKeepsTheWindowOpen) {
    // The close box queues CloseWindow instead of closing the window; cancelClose lets the loop
    // carry on.
    window.widget()->close(); // the close box
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.event(), Event::CloseWindow);
    window.cancelClose();
    window.post(0x3000);
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.event(), 0x3000);
    window.post(Event::CloseWindow);
    ASSERT_TRUE(window.nextEvent());
    // Once a CloseWindow has been taken, the next call returns false.
    EXPECT_FALSE(window.nextEvent());
}

TEST_F(WindowTest, PostFromAnotherThreadArrives) {
    // post may be called from another thread; the event is in the queue once that thread has been
    // joined.
    std::thread worker([this] { window.post(0x3001); });
    worker.join();
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.event(), 0x3001);
    window.post(Event::CloseWindow);
    window.nextEvent();
}

TEST_F(WindowTest, NestedModalWindowRunsItsOwnLoop) {
    std::vector<std::string> trace;
    window.post(0x3000);
    while (window.nextEvent()) {
        if (window.event() != 0x3000) continue;
        trace.push_back("outer 0x3000");
        // The outer procedure opens an inner window; events for the outer one wait meanwhile.
        window.post(0x3001);
        Window inner;
        ASSERT_TRUE(inner.open(platformtest::testWindow()));
        EXPECT_EQ(Window::current(), &inner);
        // The inner window opens application modal and is Window::current() until it is closed,
        // after which the outer window is current again.
        EXPECT_EQ(inner.widget()->windowModality(), Qt::ApplicationModal);
        // The idle hook runs when the inner loop has nothing queued, and it closes whichever
        // window is waiting.
        ScriptedUser::instance().whenIdle([&](Window& w) {
            trace.push_back(&w == &inner ? "idle inner" : "idle outer");
            w.post(Event::CloseWindow);
        });
        while (inner.nextEvent())
            trace.push_back("inner " + std::to_string(inner.event()));
        inner.close();
        EXPECT_EQ(Window::current(), &window);
        break;
    }
    // The 0x3001 posted before the inner window opened is taken only now, by the outer loop, after
    // all the inner window's events.
    ASSERT_TRUE(window.nextEvent());
    trace.push_back("outer " + std::to_string(window.event()));
    const std::vector<std::string> expected = {"outer 0x3000", "inner " + std::to_string(Event::OpenWindow),
                                               "idle inner", "inner " + std::to_string(Event::CloseWindow),
                                               "outer " + std::to_string(0x3001)};
    EXPECT_EQ(trace, expected);
    window.post(Event::CloseWindow);
    window.nextEvent();
}

TEST_F(WindowTest, AnIdleWindowWithNothingScriptedClosesAndIsReported) {
    // With nothing posted or scripted, the wait closes the window: nextEvent either returns false
    // or gives CloseWindow, and the idle wait is logged once.
    EXPECT_FALSE(window.nextEvent() && window.event() != Event::CloseWindow);
    ASSERT_EQ(ScriptedUser::instance().failures().size(), 1u);
    EXPECT_EQ(ScriptedUser::instance().failures()[0], "window \"Test\" waited with nothing scripted");
    // Clearing the logged failure keeps TearDown from failing this test.
    ScriptedUser::instance().reset();
}

// ScopedControlKind installs a factory for one kind for as long as it lives. A window opened
// inside its scope gets the Marker, while one opened afterwards gets the default rich text slot,
// whose Interface reads 0.
TEST(ControlFactory, ALaterLayerReplacesTheRichTextSlot) {
    struct Marker : RichTextSlot {
        using RichTextSlot::RichTextSlot;
        PropValue getProperty(PropId id) const override {
            return id == PropId::Interface ? PropValue(1234) : RichTextSlot::getProperty(id);
        }
    };
    // A minimal description built by hand, with a single rich text control numbered 1.
    WindowDesc desc;
    desc.width = 50;
    desc.height = 50;
    ControlDesc rich;
    rich.kind = ControlKind::RichText;
    rich.number = 1;
    desc.controls.push_back(rich);
    {
        ScopedControlKind scoped(ControlKind::RichText, [](Window& w, const ControlDesc& d) {
            return std::make_unique<Marker>(w, d);
        });
        Window window;
        ASSERT_TRUE(window.open(desc));
        EXPECT_EQ(window.property(1, PropId::Interface).toInt(), 1234);
    }
    Window window;
    ASSERT_TRUE(window.open(desc));
    EXPECT_EQ(window.property(1, PropId::Interface).toInt(), 0);
}

TEST_F(WindowTest, DiagnosticsReadTheInnermostWindow) {
    // The provider exposes the placement of the innermost open window, in dialog units or in
    // pixels when pixel mode is on. Once the window closes there is none, and the empty provider
    // is put back for later tests.
    installCurrentWindowProvider();
    WindowPositionAccess* position = currentWindowPosition();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->width(), 200);
    EXPECT_EQ(position->height(), 100);
    position->setPixelMode(true);
    EXPECT_EQ(position->width(), window.clientSizePixels().width());
    position->setPixelMode(false);
    window.close();
    EXPECT_EQ(currentWindowPosition(), nullptr);
    setCurrentWindowProvider({});
}
