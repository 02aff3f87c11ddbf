// Which of a format's MIME types an offer is read from: the best one it holds, or none.
#include "base/clipboard_offer.h"

#include "base/clipboard_formats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// When both RTF names are offered, the current one, kMimeRtf, is chosen over kMimeRichText. The
// older name is read only when it is offered alone. An empty expected type means nothing is read.
TEST(ClipboardOffer, TheBestTypeTheOfferHoldsIsReadFirst) {
    const std::uint32_t rtf = base::registerClipboardFormat(base::kFormatRtf);
    struct Row {
        const char* what;
        std::set<std::string> offered;
        std::uint32_t format;
        std::string expected;
    };
    const Row rows[] = {
        {"both RTF names: the current one", {base::kMimeRichText, base::kMimeRtf}, rtf, base::kMimeRtf},
        {"only the older RTF name", {base::kMimeRichText}, rtf, base::kMimeRichText},
        {"nothing of the format", {base::kMimePng}, rtf, ""},
        {"an empty offer", {}, base::ClipboardFormat::Text, ""},
        {"a format with no type", {base::kMimePlainText}, base::ClipboardFormat::MetafilePict, ""},
    };
    for (const Row& row : rows) {
        // offeredMimeType learns what the offer holds only through this predicate, which is true
        // for a type in the row's set.
        const std::string type = base::offeredMimeType(
            row.format, [&](const std::string& mime) { return row.offered.count(mime) != 0; });
        EXPECT_EQ(type, row.expected) << row.what;
    }
}

} // namespace
