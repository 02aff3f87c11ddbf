// ASCII-only case folding: letters A-Z fold, every other byte compares as it is.
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

TEST(Ascii, LettersFoldAndOtherBytesStay) {
    EXPECT_EQ(base::lowerAscii('A'), 'a');
    EXPECT_EQ(base::lowerAscii('Z'), 'z');
    EXPECT_EQ(base::lowerAscii('a'), 'a');
    for (char c : {'@', '[', '`', '{', '0', ' ', '\0', char(0xC3), char(0x84), char(0xDE)})
        EXPECT_EQ(base::lowerAscii(c), c) << int(c);
}

TEST(Ascii, EqualNoCase) {
    struct Row {
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    const std::vector<Row> rows = {
        {"", "", true},
        {"Scrivlet", "sCRIVLET", true},
        {"Window1", "WINDOW1", true},
        {"abc", "abcd", false},
        {"abc", "abd", false},
        {"[", "{", false}, // neighbours of the letters do not fold
        {"@", "`", false},
        {"\xC3\x84", "\xC3\xA4", false}, // UTF-8 letters outside ASCII compare byte for byte
        {"\xC3\x84x", "\xC3\x84X", true},
        {std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(base::equalNoCase(row.a, row.b), row.equal) << row.a << " / " << row.b;
        EXPECT_EQ(base::equalNoCase(row.b, row.a), row.equal) << row.b << " / " << row.a;
    }
}
