// The position model: the clamp, the message's end position, and a selection that keeps its
// direction.
#include "richedit/text_position.h"

#include <gtest/gtest.h>

namespace {

using richedit::clampPos;
using richedit::endFromMessage;
using richedit::kNoPos;
using richedit::kTextEnd;
using richedit::Selection;
using richedit::TextPos;

// The rows make the clamp's rules concrete: kTextEnd becomes the length, kNoPos and negative
// positions become 0, and anything past the end becomes the length.
TEST(TextPosition, ClampAndTheSpecialValues) {
    const struct {
        const char* name;
        TextPos p;
        int length;
        TextPos clamped;
    } rows[] = {
        {"inside", 3, 10, 3},
        {"the start", 0, 10, 0},
        {"the end", 10, 10, 10},
        {"past the end", 11, 10, 10},
        {"to the end", kTextEnd, 10, 10},
        {"to the end of nothing", kTextEnd, 0, 0},
        {"no position", kNoPos, 10, 0},
        {"before the start", -7, 10, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(clampPos(row.p, row.length), row.clamped) << row.name;
    // The two special values are different, so a "no position" is never taken for "the end".
    EXPECT_NE(kNoPos, kTextEnd);
}

// Both -1 and -2 coming from a message mean the text end, kTextEnd passes through unchanged, and
// other values stay as they are.
TEST(TextPosition, MessageEndPositions) {
    const struct {
        int message;
        TextPos position;
    } rows[] = {{-1, kTextEnd}, {-2, kTextEnd}, {0, 0}, {5, 5}, {kTextEnd, kTextEnd}};
    for (const auto& row : rows)
        EXPECT_EQ(endFromMessage(row.message), row.position) << row.message;
}

// first() and last() are the lower and higher end whatever the direction, so {7, 2} and {2, 7}
// give the same first, last and length of 5.
TEST(TextPosition, SelectionKeepsItsDirection) {
    const struct {
        const char* name;
        Selection s;
        TextPos first, last;
        int length;
        bool empty;
    } rows[] = {
        {"forward", {2, 7}, 2, 7, 5, false},
        {"backward", {7, 2}, 2, 7, 5, false},
        {"caret", Selection::at(4), 4, 4, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.s.first(), row.first);
        EXPECT_EQ(row.s.last(), row.last);
        EXPECT_EQ(row.s.length(), row.length);
        EXPECT_EQ(row.s.empty(), row.empty);
    }
    // sameRange compares only the covered range, while == also compares which end is which.
    EXPECT_TRUE((Selection{2, 7}).sameRange(Selection{7, 2}));
    EXPECT_NE((Selection{2, 7}), (Selection{7, 2})) << "the caret end is part of a selection";
}

// Each end is clamped on its own and keeps its place, so {50, 2} in a text of length 10 becomes
// {10, 2} and stays backward; in an empty text both ends become 0.
TEST(TextPosition, SelectionClampKeepsTheDirection) {
    const struct {
        const char* name;
        Selection s;
        int length;
        Selection clamped;
    } rows[] = {
        {"inside", {1, 3}, 10, {1, 3}},
        {"caret past the end", {2, 50}, 10, {2, 10}},
        {"backward past the end", {50, 2}, 10, {10, 2}},
        {"to the end", {3, kTextEnd}, 10, {3, 10}},
        {"before the start", {-4, kNoPos}, 10, {0, 0}},
        {"in an empty text", {5, 1}, 0, {0, 0}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.s.clamped(row.length), row.clamped) << row.name;
}

} // namespace
