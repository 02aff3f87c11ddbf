// Plain-text output reads the document directly instead of going through the format model; it must
// give exactly the bytes the model path gives, for whole documents and for selections.
#include "richedit/document_bridge.h"
#include "richedit/rich_edit_text.h"
#include "tests/richedit/engine_fixture.h"

namespace enginetest {
namespace {

// One case of the comparison: a label that SCOPED_TRACE prints when an assertion fails, and the
// RTF to load for it.
struct TextOutRow {
    const char* name;
    const char* rtf;
};

TEST_F(EngineTest, TextOutMatchesTheModelPath) {
    const TextOutRow rows[] = {
        {"plain paragraphs", R"({\rtf1\ansi one\par two\par three})"},
        {"line breaks and tabs", R"({\rtf1\ansi a\line b\tab c\par d})"},
        {"unicode and specials", R"({\rtf1\ansi\uc1 \u1078?\u-10179?\u-8704? \~x\emdash y})"},
        {"picture object", R"({\rtf1\ansi a{\pict\pngblip\picw1\pich1 89504e47}b\par c})"},
        {"empty last paragraph", R"({\rtf1\ansi a\par\par})"},
        {"empty document", R"({\rtf1\ansi })"},
        {"table",
         R"({\rtf1\ansi x\par\trowd\cellx100\cellx200\intbl a\cell b\par c\cell\row\intbl\cell d\cell\row\pard y})"},
        {"table first and last", R"({\rtf1\ansi\trowd\cellx100\cellx200\intbl a\cell b\cell\row})"},
    };
    for (const TextOutRow& row : rows) {
        SCOPED_TRACE(row.name);
        loadRtf(row.rtf);
        const QTextDocument& doc = *w->document();
        // characterCount includes the paragraph separator a QTextDocument always keeps at its end,
        // so one less is the last valid position; for the empty document this is 0 and only the
        // range 0..0 is tried.
        const int length = doc.characterCount() - 1;
        // Every from..to pair with from <= to is checked, empty ranges included, so the work grows
        // with the square of the document's length.
        for (int from = 0; from <= length; ++from) {
            for (int to = from; to <= length; ++to) {
                for (bool utf16 : {false, true}) {
                    // The reference bytes come from extracting the range as its own document and
                    // encoding that, once for UTF-8 and once for UTF-16.
                    const std::string expected = plainTextBytes(extractDocument(doc, from, to), utf16);
                    // ASSERT leaves the whole test at the first mismatch, so later rows are not
                    // checked after a failure.
                    ASSERT_EQ(plainTextOfRange(doc, from, to, utf16), expected)
                        << "range " << from << ".." << to << (utf16 ? " utf16" : " utf8");
                }
            }
        }
    }
}

} // namespace
} // namespace enginetest
