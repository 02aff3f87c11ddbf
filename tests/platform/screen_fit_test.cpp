// Keeping a window on the screens of the display, whatever numbers a settings file held.
#include "platform/screen_fit.h"

#include <gtest/gtest.h>

#include <climits>

using namespace platform;

namespace {

const QRect kLeft(0, 0, 1920, 1050);     // available area beside a task bar
const QRect kRight(1920, 0, 1280, 1024); // a second, smaller screen to its right

TEST(ScreenFit, EveryPlacementEndsOnAScreen) {
    struct Row {
        const char* name;
        WantedPlacement wanted;
        bool mayShrink;
        QRect expected;
    };
    const long long big = INT_MAX;
    const std::vector<Row> rows = {
        {"fits as it is", {100, 50, 800, 600}, true, QRect(100, 50, 800, 600)},
        {"on the second screen", {2000, 100, 400, 300}, true, QRect(2000, 100, 400, 300)},
        {"mostly on the second screen", {1800, 10, 400, 300}, true, QRect(1920, 10, 400, 300)},
        {"hangs off the bottom", {100, 900, 800, 600}, true, QRect(100, 450, 800, 600)},
        {"negative position", {-500, -300, 800, 600}, true, QRect(0, 0, 800, 600)},
        {"far left", {-big, 40, 800, 600}, true, QRect(0, 40, 800, 600)},
        {"far right and down", {big, big, 800, 600}, true, QRect(2400, 424, 800, 600)},
        {"past the second screen's right", {big, 40, 800, 600}, true, QRect(2400, 40, 800, 600)},
        {"huge size shrinks to the screen", {100, 50, big, big}, true, QRect(0, 0, 1920, 1050)},
        {"huge everything", {big, big, big, big}, true, QRect(1920, 0, 1280, 1024)},
        {"no size at all", {10, 10, -5, 0}, true, QRect(10, 10, 1, 1)},
        {"fixed size larger than the screen", {500, 500, 2500, 1200}, false, QRect(0, 0, 2500, 1200)},
        {"fixed size moved only", {1700, 900, 300, 200}, false, QRect(1620, 850, 300, 200)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(fitOnScreens(row.wanted, QMargins(), {kLeft, kRight}, row.mayShrink), row.expected)
            << row.name;
}

TEST(ScreenFit, TheFrameStaysOnTheScreenToo) {
    const QMargins frame(4, 30, 4, 4); // title bar above the client area
    EXPECT_EQ(fitOnScreens({0, 0, 800, 600}, frame, {kLeft}, true), QRect(4, 30, 800, 600));
    // Shrunk so that frame and client fit; the client keeps a pixel however large the frame.
    EXPECT_EQ(fitOnScreens({0, 0, INT_MAX, INT_MAX}, frame, {kLeft}, true), QRect(4, 30, 1912, 1016));
    EXPECT_EQ(fitOnScreens({0, 0, 10, 10}, QMargins(0, 5000, 0, 0), {kLeft}, true).size(), QSize(10, 1));
}

TEST(ScreenFit, WithoutScreensTheRectangleStaysRepresentable) {
    QRect r = fitOnScreens({LLONG_MAX / 4, -LLONG_MAX / 4, LLONG_MAX, 0}, QMargins(), {}, true);
    EXPECT_EQ(r.width(), kLargestWindowSide);
    EXPECT_EQ(r.height(), 1);
    EXPECT_GT(r.right(), r.left()); // no overflow in the corners
    EXPECT_LT(r.top(), 0);
}

} // namespace
