// Fixed-length runtime texts (where a cut falls is base/utf8.h's, tested in tests/base).
#include "platform/fixed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

TEST(FixedText, PaddedTextFillsWithBlanksAndDropsTrailingBlanks) {
    char buf[8];
    assignPadded(buf, sizeof buf, "ab c");
    EXPECT_EQ(std::string(buf, 8), "ab c    ");
    EXPECT_EQ(paddedValue(buf, 8), "ab c");

    assignPadded(buf, sizeof buf, "0123456789");
    EXPECT_EQ(std::string(buf, 8), "01234567");

    // A two-byte character across the end is left out whole and its place padded.
    assignPadded(buf, sizeof buf, "abcdefg\xC3\xA9");
    EXPECT_EQ(std::string(buf, 8), "abcdefg ");
    EXPECT_EQ(paddedValue(buf, 8), "abcdefg");

    assignPadded(buf, sizeof buf, "");
    EXPECT_EQ(std::string(buf, 8), "        ");
    EXPECT_EQ(paddedValue(buf, 8), "");

    // Leading blanks and inner blanks stay part of the value.
    assignPadded(buf, sizeof buf, "  x  ");
    EXPECT_EQ(paddedValue(buf, 8), "  x");
}

TEST(FixedText, CStringKeepsRoomForTheTerminator) {
    char buf[5];
    assignCString(buf, sizeof buf, "abcdef");
    EXPECT_EQ(std::string(buf, 5), std::string("abcd\0", 5));
    EXPECT_EQ(cstringValue(buf, 5), "abcd");

    assignCString(buf, sizeof buf, "a\xE2\x82\xAC");
    EXPECT_EQ(cstringValue(buf, 5), "a\xE2\x82\xAC");
    assignCString(buf, sizeof buf, "ab\xE2\x82\xAC");
    EXPECT_EQ(cstringValue(buf, 5), "ab");
    EXPECT_EQ(std::string(buf, 5), std::string("ab\0\0\0", 5));

    assignCString(buf, 1, "abc");
    EXPECT_EQ(buf[0], '\0');

    // A buffer without a terminator reads to its end.
    char full[3] = {'x', 'y', 'z'};
    EXPECT_EQ(cstringValue(full, 3), "xyz");
}

TEST(FixedText, PStringCarriesItsLengthInTheFirstByte) {
    char buf[6];
    assignPString(buf, sizeof buf, "hello world");
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 5);
    EXPECT_EQ(pstringValue(buf, 6), "hello");

    assignPString(buf, sizeof buf, "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 2);
    EXPECT_EQ(pstringValue(buf, 6), "ab");

    // The length byte limits a value to 255 bytes however large the buffer.
    std::string big(400, 'q');
    std::string store(400, '\0');
    assignPString(store.data(), store.size(), big);
    EXPECT_EQ(static_cast<unsigned char>(store[0]), 255);
    EXPECT_EQ(pstringValue(store.data(), store.size()).size(), 255u);

    // A corrupt length byte never reads past the buffer.
    char bad[3] = {char(200), 'a', 'b'};
    EXPECT_EQ(pstringValue(bad, 3), "ab");
}

TEST(FixedText, FixedTextBufferKeepsItsSize) {
    FixedText text(6);
    EXPECT_EQ(text.bytes(), "      ");
    text.assign("abcdefgh");
    EXPECT_EQ(text.value(), "abcdef");
    text.assign("a");
    EXPECT_EQ(text.bytes(), "a     ");
    EXPECT_EQ(text.size(), 6u);
    text.clear();
    EXPECT_EQ(text.value(), "");
}
