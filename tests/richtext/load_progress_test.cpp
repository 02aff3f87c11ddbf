// Loads and saves tell a progress listener how far they have come; a listener that answers Cancel
// stops a load, and the document stays as it was: text, selection, undo, modified flag, name,
// text limit.
#include "document_test_support.h"

#include "platform/error_manager.h"
#include "platform/progress.h"
#include "richtext/rich_text_document.h"

#include <vector>

using namespace richtexttest;
using platform::ProgressAnswer;

namespace {

class LoadProgressTest : public DocumentTest {};

struct Report {
    std::int64_t done;
    std::int64_t total;
};

// About `bytes` of RTF paragraphs.
std::string paragraphsRtf(std::size_t bytes) {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; rtf.size() < bytes; ++i)
        rtf += "Paragraph " + std::to_string(i) + " of {\\b some} text.\\par\r\n";
    return rtf + "}";
}

TEST_F(LoadProgressTest, ALoadReportsHowMuchOfTheFileItHasRead) {
    auto doc = variableDocument();
    const std::string rtf = paragraphsRtf(std::size_t(1) << 20);
    const std::string name = write("large.rtf", rtf);
    std::vector<Report> reports;
    {
        platform::ProgressScope scope([&](std::int64_t done, std::int64_t total) {
            reports.push_back({done, total});
            return ProgressAnswer::Continue;
        });
        EXPECT_EQ(doc->LoadFromFile(name.c_str(), false), int(rtf.size()));
    }
    // A report for every piece read (64 KB each), the last one at the end of the file.
    ASSERT_GE(reports.size(), rtf.size() / (64 * 1024));
    std::int64_t before = -1;
    for (const Report& r : reports) {
        EXPECT_EQ(r.total, std::int64_t(rtf.size()));
        EXPECT_GE(r.done, before);
        before = r.done;
    }
    EXPECT_EQ(reports.back().done, std::int64_t(rtf.size()));
    EXPECT_EQ(host.text().substr(0, 11), "Paragraph 0");
}

TEST_F(LoadProgressTest, ALoadTheListenerCancelsChangesNothing) {
    auto doc = variableDocument();
    const std::string first = write("first.rtf", kSampleRtf);
    doc->LoadFromFile(first.c_str(), false);
    host.type("!");
    host.Select(2, 5);
    const int limit = host.engine()->getLimitText();
    const std::string large = write("large.rtf", paragraphsRtf(std::size_t(1) << 20));
    // Cancelled at once, half-way, and at the last piece.
    for (const int reportsBeforeCancel : {1, 8, 17}) {
        SCOPED_TRACE(reportsBeforeCancel);
        platform::clearError();
        int reports = 0;
        {
            platform::ProgressScope scope([&](std::int64_t, std::int64_t) {
                return ++reports >= reportsBeforeCancel ? ProgressAnswer::Cancel : ProgressAnswer::Continue;
            });
            EXPECT_EQ(doc->LoadFromFile(large.c_str(), false), 0);
        }
        EXPECT_EQ(reports, reportsBeforeCancel);
        EXPECT_TRUE(static_cast<RichTextDocument&>(*doc).lastLoadCancelled());
        EXPECT_EQ(platform::errorCode(), 0);
        EXPECT_EQ(host.text(), "Hello world!");
        EXPECT_EQ(host.engine()->exGetSel(), (richedit::CharRange{2, 5}));
        EXPECT_STREQ(doc->FileName(), first.c_str());
        EXPECT_EQ(host.engine()->getLimitText(), limit);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(host.CanUndo());
    }
    // Nothing stops the next one.
    EXPECT_GT(doc->LoadFromFile(large.c_str(), false), 0);
    EXPECT_FALSE(static_cast<RichTextDocument&>(*doc).lastLoadCancelled());
    EXPECT_EQ(host.text().substr(0, 11), "Paragraph 0");
}

TEST_F(LoadProgressTest, ASaveReportsHowMuchItHasWritten) {
    auto doc = variableDocument();
    const std::string rtf = paragraphsRtf(std::size_t(256) << 10);
    doc->LoadFromFile(write("large.rtf", rtf).c_str(), false);
    std::vector<Report> reports;
    int written = 0;
    {
        platform::ProgressScope scope([&](std::int64_t done, std::int64_t total) {
            reports.push_back({done, total});
            // A save goes on whatever the answer: it never leaves a file half-written.
            return ProgressAnswer::Cancel;
        });
        written = doc->SaveToFile(file("copy.rtf").c_str(), 0);
    }
    ASSERT_GT(written, 0);
    EXPECT_EQ(int(read("copy.rtf").size()), written);
    ASSERT_GT(reports.size(), 1u);
    EXPECT_EQ(reports.back().done, written);
    EXPECT_EQ(reports.back().total, 0); // the length is known only at the end
}

} // namespace
