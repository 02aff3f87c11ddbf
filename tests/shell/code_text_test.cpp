// The code-text generator: every "{" doubled once, nothing else touched, and the three fixed
// buffers of the views filled from the RTF text.
#include "shell/code_text.h"

#include "util/kx_utility.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a source with its expected code text; the row name goes into the failure message,
// so a failing case can be told apart from the others.
TEST(CodeTextTest, BracesDoubledNothingElseChanged) {
    struct Row {
        const char* name;
        std::string source, expected;
    };
    // The all-blank and trailing-blank rows show that blanks at the end are dropped before
    // doubling, while blanks inside the text stay.
    const std::vector<Row> rows = {
        {"all blank", std::string(50, ' '), ""},
        {"empty", "", ""},
        {"no braces", "plain \\b text 'quoted' \"double\" <tag>\t",
         "plain \\b text 'quoted' \"double\" <tag>\t"},
        {"rtf start", "{\\rtf1\\ansi {\\fonttbl}}", "{{\\rtf1\\ansi {{\\fonttbl}}"},
        {"between letters", "a{b{c", "a{{b{{c"},
        {"two in a row", "{{", "{{{{"},
        {"closing braces stay single", "}}}", "}}}"},
        {"line breaks pass through", "{a\r\n}{b\r\n", "{{a\r\n}{{b\r\n"},
        {"trailing blanks are not part of the text", "{x}   ", "{{x}"},
        {"inner blanks stay", "{ a  b }", "{{ a  b }"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(shell::MakeCodeText(row.source), row.expected) << row.name;
}

TEST(CodeTextTest, FullBufferOfBracesLosesNothing) {
    // A full document buffer of braces doubles to exactly 2 × kRtfBufferSize with nothing lost, so
    // the code buffer holds at least that much.
    std::string code = shell::MakeCodeText(std::string(shell::kRtfBufferSize, '{'));
    // 150000 braces would double to 300000 bytes, but the result stops at kCodeBufferSize.
    EXPECT_EQ(code, std::string(2 * shell::kRtfBufferSize, '{'));
    // Beyond what the document buffer holds, the code buffer's size still bounds the result.
    EXPECT_EQ(shell::MakeCodeText(std::string(150000, '{')).size(), shell::kCodeBufferSize);
}

// The sample holds five "{", one each before rtf1, fonttbl, f0, colortbl and b, so Replace must
// report 5 and give the same text as MakeCodeText.
TEST(CodeTextTest, SameAsTheTextClassReplace) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\pard\\f0\\fs20 Hello {\\b world}\\par\r\n}";
    platform::FixedText code(shell::kCodeBufferSize);
    code.assign(rtf);
    KXStringClass strings;
    // Init comes before Replace and Kill after it, as the string class is used here.
    strings.Init();
    int count = strings.Replace("{", "{{", code);
    strings.Kill();
    EXPECT_EQ(count, 5);
    EXPECT_EQ(code.value(), shell::MakeCodeText(rtf));
}

TEST(CodeTextTest, RefreshFillsBothViews) {
    platform::FixedText rtf(shell::kRtfBufferSize), text(shell::kTextBufferSize),
        code(shell::kCodeBufferSize);
    // Both views start as "stale", so a refresh that skipped either buffer would fail the checks
    // below.
    text.assign("stale");
    code.assign("stale");
    rtf.assign("{\\rtf1 a}\r\n");
    shell::RefreshCodeViews(rtf, text, code);
    EXPECT_EQ(text.bytes(), rtf.bytes());
    EXPECT_EQ(code.value(), "{{\\rtf1 a}\r\n");
    // size() stays the code buffer's fixed capacity, while value() gives only the text.
    EXPECT_EQ(code.size(), shell::kCodeBufferSize);

    // An empty RTF buffer must empty both views rather than leave the earlier text in them.
    rtf.clear();
    shell::RefreshCodeViews(rtf, text, code);
    EXPECT_EQ(text.value(), "");
    EXPECT_EQ(code.value(), "");
}

} // namespace
