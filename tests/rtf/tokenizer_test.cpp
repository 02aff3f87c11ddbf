// The tokenizer: token kinds, parameters, escapes, \bin, and identical tokens for every chunking.
#include "richedit/rtf/rtf_tokenizer.h"

#include <gtest/gtest.h>

namespace {

// Tokens written as text: "{", "}", "\name", "\name-12", "\'e9" (hex), "\~" (symbol), "bin:xyz",
// "'text'". Adjacent text and binary pieces are joined, since chunking may split them.
std::string tokens(std::string_view input, std::size_t chunk = 0) {
    // A fresh tokenizer per call, so every chunk size in the chunking test starts from the same
    // state.
    rtf::Tokenizer tokenizer;
    std::string out;
    // Holds 't' after a text token, 'b' after a binary one and 0 after any other kind; only a
    // token of the same non-zero kind as the one just printed is merged.
    char lastKind = 0;
    auto drain = [&] {
        rtf::Token t;
        while (tokenizer.next(t)) {
            const char kind = t.type == rtf::TokenType::Text     ? 't'
                              : t.type == rtf::TokenType::Binary ? 'b'
                                                                 : 0;
            // The merged piece goes before the last character, which is the closing quote of text
            // or the ';' of binary data: "'ab'" plus "c" becomes "'abc'".
            if (kind && kind == lastKind) {
                out.insert(out.size() - 1, t.text);
                continue;
            }
            if (!out.empty()) out += ' ';
            switch (t.type) {
            case rtf::TokenType::GroupOpen:
                out += "{";
                break;
            case rtf::TokenType::GroupClose:
                out += "}";
                break;
            case rtf::TokenType::ControlWord:
                out += "\\" + std::string(t.text) + (t.hasParam ? std::to_string(t.param) : "");
                break;
            case rtf::TokenType::ControlSymbol:
                // A backslash-newline symbol prints as "\n", so the expected strings need no real
                // newline.
                out += std::string("\\") + (t.symbol == '\n' ? 'n' : t.symbol);
                break;
            case rtf::TokenType::Text:
                out += "'" + std::string(t.text) + "'";
                break;
            case rtf::TokenType::HexByte: {
                char buf[8];
                // Always two lowercase digits, so "\'C3" in the input prints as "\'c3".
                std::snprintf(buf, sizeof buf, "\\'%02x", t.byte);
                out += buf;
                break;
            }
            case rtf::TokenType::Binary:
                out += "bin:" + std::string(t.text) + ";";
                break;
            }
            lastKind = kind;
        }
    };
    // Chunk 0 means one feed of the whole input: with chunk = size + 1 the loop runs once, and not
    // at all for empty input.
    if (chunk == 0) chunk = input.size() + 1;
    for (std::size_t i = 0; i < input.size(); i += chunk) {
        tokenizer.feed(input.substr(i, chunk));
        // Draining after every feed collects tokens as soon as they are given. finish() then
        // releases anything still held at the end, such as the control word that ends the last
        // row.
        drain();
    }
    tokenizer.finish();
    drain();
    return out;
}

// Among the rows, a parameter clamps to the int range, and letters of a name past the 32nd are
// dropped while the parameter is kept. A \bin count of zero or less leaves plain text, and \bin
// takes no more bytes than remain. A bad hex escape loses its backslash and quote and leaves the
// letters as text, one hex digit is enough, and an escape cut off at the end of the input is
// dropped.
TEST(RtfTokenizer, Tokens) {
    const struct {
        const char* input;
        const char* expected;
    } rows[] = {
        {"{\\rtf1 a}", "{ \\rtf1 'a' }"},
        {"\\b0\\i-12 x", "\\b0 \\i-12 'x'"},
        {"\\par\r\nnext", "\\par 'next'"},
        {"\\fs24text", "\\fs24 'text'"},
        {"\\b  two", "\\b ' two'"},
        {"\\'e9\\'C3z", "\\'e9 \\'c3 'z'"},
        {"\\~\\-\\_\\*\\\\\\{\\}", "\\~ \\- \\_ \\* \\\\ \\{ \\}"},
        {"\\\nx", "\\n 'x'"},
        {"\\bin3 {}\\x", "\\bin3 bin:{}\\; 'x'"},
        {"\\bin0 ab", "\\bin0 'ab'"},
        {"\\bin-4 ab", "\\bin-4 'ab'"},
        {"\\x99999999999999999999 \\y-99999999999999", "\\x2147483647 \\y-2147483648"},
        {"\\a-b", "\\a 'b'"},
        {"\\a- b", "\\a ' b'"},
        {"0123456789abcdefghijklmnop\\b q", "'0123456789abcdefghijklmnop' \\b 'q'"},
        {"0123456789abcdef\r\n0123456789abcdefg}", "'0123456789abcdef0123456789abcdefg' }"},
        {"\\'zz\\'4x", "'zz' \\'04 'x'"},
        {"\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop1 z", "\\abcdefghijklmnopqrstuvwxyzabcdef1 'z'"},
        {"a\\", "'a'"},
        {"a\\'", "'a'"},
        {"\\bin10 abc", "\\bin10 bin:abc;"},
        {"\\word", "\\word"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(tokens(row.input), row.expected);
    }
}

TEST(RtfTokenizer, EveryChunkSizeGivesTheSameTokens) {
    const std::string input = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b0 x\\'e9\\u-3913 ?\\bin5 \x01{}\\\x02"
                              "y\\~z\\li-720\\tab{\\*\\x q}\\'4}\\abcdefghijklmnopqrstuvwxyzabcdefghij9";
    const std::string expected = tokens(input);
    // Every size from one byte to the whole input must give the tokens of a single feed. The input
    // puts braces, a backslash and control bytes inside \bin data, and ASSERT stops at the first
    // size that differs.
    for (std::size_t chunk = 1; chunk <= input.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        ASSERT_EQ(tokens(input, chunk), expected);
    }
}

TEST(RtfTokenizer, OffsetCountsConsumedBytes) {
    rtf::Tokenizer tokenizer;
    rtf::Token t;
    tokenizer.feed("{\\rtf1 ");
    while (tokenizer.next(t)) {
    }
    tokenizer.feed("ab}");
    ASSERT_TRUE(tokenizer.next(t));
    // 9 is the 7 bytes of "{\rtf1 " plus "ab"; the closing brace is not yet consumed.
    EXPECT_EQ(tokenizer.offset(), 9u);
}

} // namespace
