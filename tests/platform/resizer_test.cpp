/*
 * Opens a seven-control window from a JSON description, binds a Resizer to it, registers that
 * resizer with a WindowManager, then resizes the window in pixels and checks where each control
 * lands. The fixture records the client size right after opening, and that size is the base every
 * expected position is measured from. The tests cover the default rule for each control kind,
 * per-control anchors that replace it, and a minimum size that holds the window back.
 */
#include "platform/resizer.h"
#include "platform/window_manager.h"
#include "window_test_support.h"

using namespace platform;

namespace {

// The position is null and only the size is given, 200 by 100 dialog units, so the placement is
// left to the window. Buttons, a panel, a string, two text controls and an image give every
// default rule a control to act on.
const char* kLayout = R"({
  "title": "Layout", "at": [null, null, 200, 100], "font": { "name": "MS Sans Serif", "size": 10 }, "resizable": true,
  "controls": [
    { "kind": "button", "use": "?LEFTBTN", "at": [5, 80, 40, 12], "text": "A" },
    { "kind": "button", "use": "?RIGHTBTN", "at": [155, 80, 40, 12], "text": "B" },
    { "kind": "panel", "use": "?PANEL", "at": [3, 3, 194, 20] },
    { "kind": "string", "use": "?LABEL", "at": [100, 30, 50, 10], "text": "x" },
    { "kind": "text", "use": "?TEXT", "at": [20, 40, 60, 30] },
    { "kind": "text", "use": "?ANCHORED", "at": [100, 45, 90, 30] },
    { "kind": "image", "use": "?PIC", "at": [170, 2, 25, 20] }
  ]
})";

} // namespace

class ResizerTest : public platformtest::ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        auto desc = parseWindowDescription(kLayout);
        ASSERT_TRUE(desc);
        ASSERT_TRUE(window.open(*desc));
        // The resizer is bound to the window before it is registered with the manager. The
        // original size is read only after opening, so it is the client size the resizer starts
        // from.
        resizer.init(window);
        manager.addResizer(resizer);
        original = window.clientSizePixels();
    }
    void TearDown() override {
        window.close();
        ScriptedTest::TearDown();
    }
    QRect at(const char* use) { return window.control(window.controlNumber(use))->pixelRect(); }
    // Asks the resizer where the control would sit at the starting client size, rather than
    // reading the control's current rectangle.
    QRect before(const char* use) { return resizer.placeFor(window.controlNumber(use), original); }

    // Members are built in declaration order, so the window exists before the manager is
    // constructed with a reference to it, and it outlives the manager.
    Window window;
    WindowManager manager{window};
    Resizer resizer;
    QSize original;
};

TEST_F(ResizerTest, DefaultStrategySpreadsControlsByKind) {
    std::map<std::string, QRect> start;
    for (const char* use : {"?LEFTBTN", "?RIGHTBTN", "?PANEL", "?LABEL", "?TEXT", "?PIC"})
        start[use] = at(use);
    // The client grows by 100 pixels across and 50 down; each expectation below is written in
    // terms of these two deltas.
    const int dw = 100, dh = 50;
    window.resizePixels(original + QSize(dw, dh));
    ASSERT_EQ(window.clientSizePixels(), original + QSize(dw, dh));

    // Buttons keep their size and their distance to the nearer edges.
    EXPECT_EQ(at("?LEFTBTN"), start["?LEFTBTN"].translated(0, dh));
    // The right button sits nearer the right and bottom edges, so it moves by the full growth in
    // both directions.
    EXPECT_EQ(at("?RIGHTBTN"), start["?RIGHTBTN"].translated(dw, dh));
    // Panels and images keep left and top and stretch with the right and bottom edges.
    EXPECT_EQ(at("?PANEL"), start["?PANEL"].adjusted(0, 0, dw, dh));
    EXPECT_EQ(at("?PIC").topLeft(), start["?PIC"].topLeft());
    // Strings keep top and height, and spread across in proportion.
    EXPECT_EQ(at("?LABEL").y(), start["?LABEL"].y());
    EXPECT_EQ(at("?LABEL").height(), start["?LABEL"].height());
    // The left edge scales by new width over old width. For example, x 150 in a 300-pixel client
    // becomes mulDiv(150, 400, 300) = 200.
    EXPECT_EQ(at("?LABEL").x(), mulDiv(start["?LABEL"].x(), original.width() + dw, original.width()));
    // Text controls scale in both directions.
    EXPECT_EQ(at("?TEXT").height(),
              mulDiv(start["?TEXT"].height(), original.height() + dh, original.height()));

    // Returning to the starting size must restore every rectangle exactly, so rounding at the
    // larger size must not carry over.
    window.resizePixels(original);
    for (const auto& [use, rect] : start)
        EXPECT_EQ(at(use.c_str()), rect) << use;
}

TEST_F(ResizerTest, AnchorsOverrideTheDefault) {
    QRect text = at("?ANCHORED");
    QRect pic = at("?PIC");
    resizer.setStrategy(window.controlNumber("?ANCHORED"),
                        Anchor{PosX::FixLeft, PosY::FixTop, SizeX::LockToRight, SizeY::LockToBottom});
    resizer.setStrategy(window.controlNumber("?PIC"),
                        Anchor{PosX::FixRight, PosY::FixTop, SizeX::Fix, SizeY::Fix});
    // Only the vertical rule changes here; the horizontal ones stay at their defaults.
    resizer.setStrategy(window.controlNumber("?LEFTBTN"),
                        Anchor{PosX::Default, PosY::FixTop, SizeX::Default, SizeY::Default});
    QRect button = at("?LEFTBTN");
    window.resizePixels(original + QSize(40, 30));
    EXPECT_EQ(at("?ANCHORED"), text.adjusted(0, 0, 40, 30));
    EXPECT_EQ(at("?PIC"), pic.translated(40, 0));
    // Fixing the top cancels the downward move the default would give. A left button's default x
    // does not change, so the whole rectangle stays put.
    EXPECT_EQ(at("?LEFTBTN"), button); // only its vertical rule changed: stays at the top
}

TEST_F(ResizerTest, MinimumSizeHoldsTheWindow) {
    // The minimum is given in dialog units and read back in the same units from the window.
    resizer.setMinimumSize(200, 100);
    EXPECT_EQ(window.minimumSizeDlu(), QSize(200, 100));
    // Asks for a client far below the minimum; the checks only require the window not to shrink
    // below 200 by 100.
    window.resizePixels(QSize(50, 40));
    EXPECT_GE(window.width(), 200);
    EXPECT_GE(window.height(), 100);
}
