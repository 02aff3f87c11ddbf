// UTF-8 helpers: cuts that never split a character, decoding that always moves on (U+FFFD for each
// byte that starts no character), encoding of every code point.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace base;

namespace {

// Multibyte characters, used to place cuts and malformed bytes inside a character rather than
// between characters.
const std::string kEuro = "\xE2\x82\xAC";      // U+20AC, three bytes
const std::string kEmoji = "\xF0\x9F\x98\x80"; // U+1F600, four bytes

} // namespace

TEST(Utf8, CutsOnlyAtCharacterBoundaries) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t max;
        std::size_t expected;
    };
    // Worked cuts: in "x" + kEuro the euro takes bytes 1 to 3, so a limit of 2 or 3 falls back to
    // 1 and only 4 keeps it. kEmoji + "z" with a limit of 3 keeps nothing. Stray continuation
    // bytes count one each, so five of them cut at 3 keep 3, while "ab" followed by an unfinished
    // lead, cut at 3, keeps only "ab".
    const std::vector<Row> rows = {
        {"short text untouched", "abc", 10, 3},
        {"ascii cut", "abcdef", 4, 4},
        {"cut inside 2-byte", "a\xC3\xA9z", 2, 1},
        {"cut after 2-byte", "a\xC3\xA9z", 3, 3},
        {"cut inside 3-byte after 1", "x" + kEuro, 2, 1},
        {"cut inside 3-byte after 2", "x" + kEuro, 3, 1},
        {"cut after 3-byte", "x" + kEuro + "y", 4, 4},
        {"cut inside 4-byte", kEmoji + "z", 3, 0},
        {"cut after 4-byte", kEmoji + "z", 4, 4},
        {"stray continuation bytes count singly", "\x80\x80\x80\x80\x80", 3, 3},
        {"truncated lead before cut keeps bytes", "ab\xE2\x82", 3, 2},
        {"zero limit", "abc", 0, 0},
        {"empty text", "", 5, 0},
    };
    // The length, the copying cut and the in-place truncate must all agree on the same prefix.
    for (const Row& row : rows) {
        EXPECT_EQ(utf8CutLength(row.text, row.max), row.expected) << row.name;
        EXPECT_EQ(utf8Cut(row.text, row.max), row.text.substr(0, row.expected)) << row.name;
        std::string cut = row.text;
        utf8Truncate(cut, row.max);
        EXPECT_EQ(cut, row.text.substr(0, row.expected)) << row.name;
    }
}

TEST(Utf8, DecodesOneCharacterAndMalformedBytesOneByOne) {
    struct Row {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // Each byte of an invalid sequence gives its own U+FFFD, so an overlong or surrogate
    // three-byte form gives three. In the row broken in the middle, the two bytes before "a" give
    // two and the lone trailing byte gives one more.
    const std::vector<Row> rows = {
        {"ascii", "a\x7F", U"a\x7F"},
        {"nul is a character", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", kEuro, U"\u20AC"},
        {"four bytes", kEmoji, U"\U0001F600"},
        {"last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"lone continuation",
         "\x80"
         "a",
         U"\uFFFDa"},
        {"lead without its continuation",
         "\xC3"
         "a",
         U"\uFFFDa"},
        {"sequence cut by the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"overlong two bytes", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes F5 to FF", "\xF5\xFF", U"\uFFFD\uFFFD"},
        {"broken in the middle",
         "\xF0\x9F"
         "a"
         "\x98",
         U"\uFFFD\uFFFDa\uFFFD"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(toU32(row.bytes), row.expected) << row.name;
        // decodeUtf8 moves on by the character, or by one byte for U+FFFD.
        const char* p = row.bytes.data();
        const char* end = p + row.bytes.size();
        std::u32string one;
        while (p < end) {
            const char* before = p;
            const char32_t ch = decodeUtf8(p, end);
            one.push_back(ch);
            // Each call must consume at least one byte and stay in range; otherwise this loop
            // would never end or would read past the text.
            ASSERT_GT(p, before) << row.name;
            ASSERT_LE(p, end) << row.name;
            // A replacement means exactly one byte consumed, so no row may hold a correctly
            // encoded U+FFFD, which would consume three.
            if (ch == 0xFFFD) {
                EXPECT_EQ(p - before, 1) << row.name;
            }
        }
        EXPECT_EQ(one, row.expected) << row.name;
    }
}

TEST(Utf8, EncodesEveryCodePointAndReplacesNonCharacters) {
    struct Row {
        char32_t ch;
        std::string expected;
    };
    // The rows sit on each side of the one-, two-, three- and four-byte boundaries. They end with
    // surrogates and values above U+10FFFF, which all come out as the encoding of U+FFFD.
    const std::vector<Row> rows = {
        {U'A', "A"},
        {0, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"}, // surrogates are no characters
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const Row& row : rows) {
        // Starting from "x" checks that appendUtf8 appends and leaves what is already there.
        std::string out = "x";
        appendUtf8(out, row.ch);
        EXPECT_EQ(out, "x" + row.expected) << std::hex << std::uint32_t(row.ch);
        // What is written reads back (non-characters as U+FFFD).
        const std::u32string back = toU32(row.expected);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0], row.expected == "\xEF\xBF\xBD" ? char32_t(0xFFFD) : row.ch);
    }
}
