// Plain text in and out: line ends, invalid UTF-8, pieces, objects and line breaks on the way out.
#include "richedit/rtf/plain_text.h"

#include <gtest/gtest.h>

namespace {

// Joins each paragraph's runs into one string, so the checks compare text alone and ignore where
// runs split.
std::vector<std::string> paragraphs(const rtf::Document& doc) {
    std::vector<std::string> out;
    for (const rtf::Paragraph& p : doc.paragraphs) {
        std::string text;
        for (const rtf::Run& r : p.runs)
            text += r.text;
        out.push_back(text);
    }
    return out;
}

TEST(PlainText, Read) {
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        std::string input;
        V expected;
    } rows[] = {
        {"empty", "", V{""}},
        {"crlf lf cr", "a\r\nb\nc\rd", V{"a", "b", "c", "d"}},
        {"trailing break", "a\r\n", V{"a", ""}},
        {"blank lines", "a\n\n\r\r\nb", V{"a", "", "", "", "b"}},
        {"utf-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", V{"caf\u00E9 \u20AC \U0001F600"}},
        {"invalid bytes as 1252", "caf\xE9 \x80 \xC3", V{"caf\u00E9 \u20AC \u00C3"}},
        {"overlong and surrogates", "\xC0\xAF\xED\xA0\x80", V{"\u00C0\u00AF\u00ED\u00A0\u20AC"}},
        {"bom dropped", "\xEF\xBB\xBFx", V{"x"}},
        {"tabs kept", "a\tb", V{"a\tb"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(paragraphs(rtf::readPlainText(row.input)), row.expected);
        // The same text in pieces of every size reads the same.
        for (std::size_t chunk = 1; chunk < row.input.size(); ++chunk) {
            // A fresh reader for each chunk size from 1 up, so that "\r\n" pairs and multi-byte
            // UTF-8 sequences get split across feeds. For example, chunk 1 on "a\r\n" feeds "\r"
            // and "\n" separately and must still give {"a", ""}.
            rtf::PlainTextReader reader;
            for (std::size_t i = 0; i < row.input.size(); i += chunk)
                reader.feed(std::string_view(row.input).substr(i, chunk));
            ASSERT_EQ(paragraphs(reader.finish()), row.expected) << chunk;
        }
    }
}

TEST(PlainText, Write) {
    // The trailing break reads as a third, empty paragraph, and writing brings back the exact
    // input bytes.
    rtf::Document doc = rtf::readPlainText("one\r\ntwo\r\n");
    EXPECT_EQ(rtf::writePlainText(doc), "one\r\ntwo\r\n");
    // The appended run does not appear in the written text, as the expected output shows.
    doc.paragraphs[0].runs.push_back(rtf::Run{"\xEF\xBF\xBC", {}, 0});
    // A vertical tab inside a run goes out as a line break, so "t\vo" becomes "t\r\no".
    doc.paragraphs[1].runs[0].text = "t\vo";
    EXPECT_EQ(rtf::writePlainText(doc), "one\r\nt\r\no\r\n");
    EXPECT_EQ(rtf::writePlainText(rtf::Document{}), "");
}

} // namespace
