// KXStringClass::Replace: the cases that decide the generated code text, and a comparison with the
// step-by-step rebuild of the fixed buffer on many random inputs.
#include "util/kx_utility.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// ASCII-only lower-casing, which makes the reference search ignore letter case.
std::string lower(std::string s) {
    for (char& c : s)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return s;
}

// The buffer rebuilt after each replacement, exactly as the operation is described.
int referenceReplace(const std::string& find, const std::string& replacement, std::string& buffer) {
    // A find text equal to its replacement apart from letter case counts as nothing to do: no
    // replacement and an untouched buffer.
    if (find.empty() || lower(find) == lower(replacement)) return 0;
    const std::size_t n = buffer.size();
    const std::string lowFind = lower(find);
    int count = 0;
    std::size_t start = 0;
    for (;;) {
        // The start can pass the buffer end after an overflowing replacement. For example, find
        // "a" by "123456" in "ab" sets start to 6 with n at 2, and the search stops.
        std::size_t p = start <= n ? lower(buffer).find(lowFind, start) : std::string::npos;
        if (p == std::string::npos) return count;
        // Nothing left to change (else a blank find text with an empty replacement never ends).
        if (replacement.empty() && buffer.find_first_not_of(' ', p) == std::string::npos) return count;
        // The replacement is spliced in, then the result is cut or blank-padded back to the
        // original size n. For example, "a{b{c     " becomes "a{{b{c     " (11 bytes) and is cut
        // to 10.
        std::string rebuilt = buffer.substr(0, p) + replacement + buffer.substr(p + find.size());
        rebuilt.resize(n, ' ');
        buffer = rebuilt;
        ++count;
        // Resuming after the inserted text means it is never searched again.
        start = p + replacement.size();
    }
}

struct Case {
    const char* name;
    std::string find, replacement, target, expected;
    int count;
};

// Each case runs on its own freshly initialised object and checks both the count returned and the
// buffer left behind.
TEST(KXStringReplaceTest, Cases) {
    const std::vector<Case> cases = {
        {"braces doubled", "{", "{{", "a{b{c     ", "a{{b{{c   ", 2},
        {"full buffer loses its end", "{", "{{", "ab{c", "ab{{", 1},
        {"brace pair", "{", "{{", "{{    ", "{{{{  ", 2},
        {"same ignoring case", "abc", "ABC", "xabcx", "xabcx", 0},
        {"removal makes a new occurrence", "ab", "", "aabb", "ab  ", 1},
        {"inserted copies not rescanned", "x", "xxx", "x.x      ", "xxx.xxx  ", 2},
        {"letter case ignored", "b", "Z", "aBcb", "aZcZ", 2},
        {"trailing blanks are searched", "  ", "-", "ab    ", "ab--- ", 3},
        {"empty find", "", "x", "abc", "abc", 0},
        {"find longer than buffer", "abcdef", "x", "abc", "abc", 0},
        {"replacement overflows buffer", "a", "123456", "ab", "12", 1},
        {"blanks removed until only blanks remain", " ", "", "a b c  ", "abc    ", 2},
        {"blank find in an all-blank buffer", "  ", "", "      ", "      ", 0},
    };
    for (const Case& c : cases) {
        KXStringClass strings;
        strings.Init();
        std::string buffer = c.target;
        EXPECT_EQ(strings.Replace(c.find, c.replacement, buffer.data(), buffer.size()), c.count) << c.name;
        EXPECT_EQ(buffer, c.expected) << c.name;
        strings.Kill();
    }
}

TEST(KXStringReplaceTest, MatchesTheBufferRebuildOnRandomInput) {
    // A fixed seed keeps the 3000 inputs the same on every run. The alphabet mixes letters that
    // differ only by case, blanks and braces.
    std::mt19937 random(7);
    const std::string alphabet = "aAb {}";
    auto text = [&](std::size_t maxLength) {
        std::string s(random() % (maxLength + 1), ' ');
        for (char& c : s)
            c = alphabet[random() % alphabet.size()];
        return s;
    };
    KXStringClass strings;
    strings.Init();
    for (int i = 0; i < 3000; ++i) {
        std::string find = text(3), replacement = text(4), buffer = text(16);
        if (buffer.empty()) buffer = " ";
        std::string expected = buffer;
        int expectedCount = referenceReplace(find, replacement, expected);
        // Both sides start from the same buffer, and the first mismatch stops the test, printing
        // the find and replacement texts.
        int count = strings.Replace(find, replacement, buffer.data(), buffer.size());
        ASSERT_EQ(count, expectedCount)
            << "find '" << find << "' by '" << replacement << "' in '" << expected << "'";
        ASSERT_EQ(buffer, expected) << "find '" << find << "' by '" << replacement << "'";
    }
}

TEST(KXStringReplaceTest, CutNeverSplitsACharacter) {
    KXStringClass strings;
    strings.Init();
    // The buffer holds five bytes, so after "{{{{" only one byte is left, too few for the two-byte
    // character that follows.
    platform::FixedText buffer(5);
    buffer.assign("{\xC3\xA9"); // "{", one two-byte character, two blanks
    EXPECT_EQ(strings.Replace("{", "{{{{", buffer), 1);
    EXPECT_EQ(buffer.bytes(), "{{{{ "); // the character that no longer fits goes whole
}

} // namespace
