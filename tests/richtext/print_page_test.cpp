// The page a document prints on: paper and margins from the program's page layout, else the
// device's, else the printer's paper and no margin; never a value that was not set.
#include "richtext/host_types.h"
#include "richtext/print_job.h"

#include <gtest/gtest.h>

using richtext::kNotGiven;
using richtext::PageValues;
using richtext::printableRect;

namespace {

constexpr PageValues kNothing{kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven};
constexpr PageValues kLetterPaper{12240, 15840, kNotGiven, kNotGiven, kNotGiven, kNotGiven};

} // namespace

TEST(PrintPage, EachValueComesFromTheFirstSourceThatGivesIt) {
    struct Row {
        const char* what;
        PageValues program;
        PageValues device;
        QRect expected;
    } rows[] = {
        {"the program's page",
         {11906, 16838, 1440, 720, 1000, 500},
         {12240, 15840, 360, 360, 360, 360},
         QRect(1440, 720, 11906 - 1000 - 1440, 16838 - 500 - 720)},
        {"the device's page",
         kNothing,
         {11906, 16838, 300, 400, 500, 600},
         QRect(300, 400, 11906 - 500 - 300, 16838 - 600 - 400)},
        {"only the left margin set",
         {kNotGiven, kNotGiven, 2880, kNotGiven, kNotGiven, kNotGiven},
         {11906, 16838, 300, 400, 500, 600},
         QRect(2880, 400, 11906 - 500 - 2880, 16838 - 600 - 400)},
        {"margins from nowhere are none",
         kNothing,
         {11906, 16838, kNotGiven, kNotGiven, kNotGiven, kNotGiven},
         QRect(0, 0, 11906, 16838)},
        {"paper from nowhere is the printer's",
         {kNotGiven, kNotGiven, 100, 100, 100, 100},
         kNothing,
         QRect(100, 100, 12240 - 200, 15840 - 200)},
        {"the program's paper with the device's margins",
         {8000, 9000, kNotGiven, kNotGiven, kNotGiven, kNotGiven},
         {11906, 16838, 10, 20, 30, 40},
         QRect(10, 20, 8000 - 30 - 10, 9000 - 40 - 20)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QRect page = printableRect(r.program, r.device, kLetterPaper);
        EXPECT_EQ(page, r.expected);
    }
}

TEST(PrintPage, MarginsThatLeaveNoRoomGiveNoPage) {
    const PageValues rows[] = {
        {12240, 15840, 6120, 0, 6120, 0},                   // left and right meet
        {12240, 15840, 0, 9000, 0, 9000},                   // top and bottom cross
        {12240, 15840, 13000, 0, 0, 0},                     // a margin wider than the paper
        {0, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven}, // no paper at all
        {12240, 15840, -500, 0, 0, 0},                      // a margin off the paper
    };
    for (const PageValues& program : rows)
        EXPECT_TRUE(printableRect(program, kNothing, kLetterPaper).isEmpty())
            << program.width << "x" << program.height << " margins " << program.left << "," << program.top
            << "," << program.right << "," << program.bottom;
}
