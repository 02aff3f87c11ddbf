// The rtf.js cases of the shared corpus: the text we read, paragraph by paragraph, matches the text
// of the HTML that project expects from the same file.
#include "tests/rtf/reader_test_util.h"
#include "tests/support/test_support.h"

#include "richedit/rtf/rtf_codepage.h"
#include "richedit/rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void appendEntity(std::string_view name, std::string& out) {
    if (name == "amp") return out.push_back('&');
    if (name == "lt") return out.push_back('<');
    if (name == "gt") return out.push_back('>');
    if (name == "quot") return out.push_back('"');
    if (name == "apos") return out.push_back('\'');
    if (name == "nbsp") return rtf::appendUtf8(out, 0xA0);
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        rtf::appendUtf8(out,
                        char32_t(std::stoul(std::string(name.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10)));
        return;
    }
    out += '&';
    out += name;
    out += ';';
}

// The text of each <div> of the expected HTML. The files are pretty-printed: the line break before
// a closing tag and the whitespace between tags are layout of the file, not text.
std::vector<std::string> htmlParagraphs(const std::string& html) {
    std::vector<std::string> paras;
    std::string text;
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string::npos) break;
            const std::string_view tag(html.data() + i + 1, close - i - 1);
            if (tag.starts_with('/')) {
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.pop_back();
            }
            if (tag == "/div") {
                paras.push_back(rtftest::collapseSpace(text));
                text.clear();
            }
            i = close + 1;
            continue;
        }
        std::size_t next = html.find('<', i);
        if (next == std::string::npos) next = html.size();
        std::string_view piece(html.data() + i, next - i);
        if (piece.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            for (std::size_t k = 0; k < piece.size(); ++k) {
                const std::size_t semi = piece[k] == '&' ? piece.find(';', k) : std::string_view::npos;
                if (semi == std::string_view::npos || semi - k > 10) {
                    text += piece[k];
                    continue;
                }
                appendEntity(piece.substr(k + 1, semi - k - 1), text);
                k = semi;
            }
        }
        i = next;
    }
    return paras;
}

// Empty paragraphs are left out on both sides: the HTML drops a leading empty one and adds a
// trailing one where the document's final mark is.
std::vector<std::string> nonEmpty(std::vector<std::string> paras) {
    std::erase_if(paras, [](const std::string& p) { return p.empty(); });
    return paras;
}

TEST(RtfCorpusRtfJs, TextMatchesTheExpectedHtml) {
    const auto dir = testsupport::corpusDir();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    // Left out:
    //   quotes - writes "\u8220 quotes" under the default \uc1: a reader that follows the format
    //            skips the "q" as the fallback, rtf.js keeps it;
    //   emojis - the same: the space after "\u56835 " is the fallback (its pair is checked in
    //            reader_hardening_test);
    //   import-image, samples - no expected output.
    const char* const cases[] = {"colors", "implicit-par", "superscript-subscript"};
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        const auto caseDir = dir / "rtfjs" / name;
        const std::string rtfText = testsupport::readFile(caseDir / "source.rtf");
        const std::string html = testsupport::readFile(caseDir / "expected.html");
        ASSERT_FALSE(rtfText.empty());
        ASSERT_FALSE(html.empty());
        rtf::ReadStatus status;
        const rtf::Document doc = rtf::readRtf(rtfText, &status);
        EXPECT_FALSE(status.fatal());
        std::vector<std::string> ours;
        for (const rtf::Paragraph& p : doc.paragraphs) {
            std::string text;
            for (const rtf::Run& r : p.runs)
                text += r.text;
            ours.push_back(rtftest::collapseSpace(text));
        }
        EXPECT_EQ(nonEmpty(ours), nonEmpty(htmlParagraphs(html)));
    }
}

} // namespace
