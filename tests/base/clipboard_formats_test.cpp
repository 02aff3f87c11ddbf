// The clipboard-format registry: numbers in registration order, one number per name whatever the
// letter case and the thread, the MIME types each format is written as and read from, and the
// format each MIME type reads as.
#include "base/clipboard_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace base;

namespace {

using Types = std::vector<std::string>;

} // namespace

// The global registry is shared by the whole process, so numbers are compared with each other and
// with FirstRegistered, never with fixed values that another test's registrations could shift.
TEST(ClipboardFormats, NamedFormatsAreNumberedOnceFromC000) {
    const std::uint32_t rtf = registerClipboardFormat(kFormatRtf);
    EXPECT_GE(rtf, ClipboardFormat::FirstRegistered);
    EXPECT_EQ(registerClipboardFormat("rich text FORMAT"), rtf);
    EXPECT_EQ(clipboardFormatName(rtf), std::string(kFormatRtf));
    EXPECT_TRUE(clipboardFormats().is(rtf, "RICH TEXT FORMAT"));
    EXPECT_FALSE(clipboardFormats().is(rtf, kFormatRtfNoObjects));
    const std::uint32_t link = registerClipboardFormat(kFormatLinkSource);
    EXPECT_NE(link, rtf);
    // An empty name is refused with 0, the number no format has.
    EXPECT_EQ(registerClipboardFormat(""), 0u);
    // Standard formats and unregistered numbers have no name.
    EXPECT_EQ(clipboardFormatName(ClipboardFormat::Text), "");
    EXPECT_EQ(clipboardFormatName(0xFFFF), "");
    // Another thread asking for the same name gets the same number.
    std::uint32_t fromThread = 0;
    // The thread is joined before fromThread is read, so the reference capture is never used after
    // the lambda ends.
    std::thread([&] { fromThread = registerClipboardFormat(kFormatRtf); }).join();
    EXPECT_EQ(fromThread, rtf);
}

TEST(ClipboardFormats, NumbersFollowRegistrationOrderAndStopAtTheLastOne) {
    // A fresh registry numbers from 0xC000 regardless of what the global one holds.
    ClipboardFormatRegistry registry;
    EXPECT_EQ(registry.find("Embedded Object"), 0u);
    EXPECT_EQ(registry.registerFormat("Embedded Object"), 0xC000u);
    EXPECT_EQ(registry.registerFormat("Rich Text Format"), 0xC001u);
    EXPECT_EQ(registry.registerFormat("EMBEDDED OBJECT"), 0xC000u);
    EXPECT_EQ(registry.find("embedded object"), 0xC000u);
    // Registering "EMBEDDED OBJECT" later found the existing entry and did not rename it.
    EXPECT_EQ(registry.name(0xC000), "Embedded Object"); // as first spelled
    // Only ASCII letters fold: other letters must match byte for byte.
    EXPECT_NE(registry.registerFormat("\xC3\x84rger"), registry.registerFormat("\xC3\xA4rger"));

    // Four names are already registered (two named formats and the two spellings of the Ärger
    // name), so starting at 4 fills exactly kCapacity slots. The last name, number kCapacity-1,
    // therefore lands on LastRegistered.
    for (std::size_t i = 4; i < ClipboardFormatRegistry::kCapacity; ++i)
        ASSERT_NE(registry.registerFormat("format " + std::to_string(i)), 0u) << i;
    EXPECT_EQ(registry.find("format " + std::to_string(ClipboardFormatRegistry::kCapacity - 1)),
              ClipboardFormat::LastRegistered);
    // A full registry refuses new names with 0 but still answers names it already holds.
    EXPECT_EQ(registry.registerFormat("one too many"), 0u);
    EXPECT_EQ(registry.registerFormat("Rich Text Format"), 0xC001u);
}

TEST(ClipboardFormats, ThreadsRegisteringAtOnceAgreeOnEveryNumber) {
    ClipboardFormatRegistry registry;
    constexpr int kThreads = 4;
    constexpr int kNames = 200;
    std::vector<std::vector<std::uint32_t>> seen(kThreads, std::vector<std::uint32_t>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread walks the names in its own order and letter case.
            for (int k = 0; k < kNames; ++k) {
                // Odd threads walk from the last name down, so two threads meet every name from
                // opposite ends.
                const int n = t % 2 ? kNames - 1 - k : k;
                // Thread 3 spells every name in upper case, so case folding is tested under
                // contention too.
                seen[t][n] = registry.registerFormat((t == 3 ? "NAME " : "name ") + std::to_string(n));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::uint32_t> distinct;
    for (int n = 0; n < kNames; ++n) {
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(seen[t][n], seen[0][n]) << n;
        distinct.insert(seen[0][n]);
    }
    // Two hundred distinct numbers that run from FirstRegistered to FirstRegistered+199 leave no
    // gap, so no number was lost or given twice in a race.
    EXPECT_EQ(distinct.size(), std::size_t(kNames));
    EXPECT_EQ(*distinct.begin(), ClipboardFormat::FirstRegistered);
    EXPECT_EQ(*distinct.rbegin(), ClipboardFormat::FirstRegistered + kNames - 1);
}

TEST(ClipboardFormats, EachFormatTravelsAsItsMimeType) {
    struct Row {
        const char* name;
        std::uint32_t format; // used when name is null
        const char* written;
        Types read;
    };
    // Registered names become MIME types by lower-casing and joining the runs of letters and
    // digits with single hyphens: "  My_App  Data!! " gives my, app and data, hence
    // application/x-scrivlet-my-app-data. Formats with no MIME type are written as "" and read
    // from nothing.
    const std::vector<Row> rows = {
        {nullptr,
         ClipboardFormat::Text,
         "text/plain;charset=utf-8",
         {"text/plain;charset=utf-8", "text/plain"}},
        {nullptr,
         ClipboardFormat::UnicodeText,
         "text/plain;charset=utf-8",
         {"text/plain;charset=utf-8", "text/plain"}},
        {nullptr, ClipboardFormat::Bitmap, "image/png", {"image/png"}},
        {nullptr, ClipboardFormat::Dib, "image/png", {"image/png"}},
        {nullptr, ClipboardFormat::MetafilePict, "", {}},
        {nullptr, ClipboardFormat::EnhMetafile, "", {}},
        {nullptr, 0, "", {}},
        {nullptr, 0x1234, "", {}},
        {nullptr, 0xC000 + 4000, "", {}}, // never registered
        {"Rich Text Format", 0, "text/rtf", {"text/rtf", "text/richtext"}},
        {"Rich Text Format Without Objects", 0, "text/rtf", {"text/rtf", "text/richtext"}},
        {"RichEdit Text and Objects",
         0,
         "application/x-scrivlet-richedit",
         {"application/x-scrivlet-richedit"}},
        {"Embedded Object",
         0,
         "application/x-scrivlet-embedded-object",
         {"application/x-scrivlet-embedded-object"}},
        {"embedded OBJECT",
         0,
         "application/x-scrivlet-embedded-object",
         {"application/x-scrivlet-embedded-object"}},
        {"Link Source", 0, "application/x-scrivlet-link-source", {"application/x-scrivlet-link-source"}},
        {"  My_App  Data!! ",
         0,
         "application/x-scrivlet-my-app-data",
         {"application/x-scrivlet-my-app-data"}},
    };
    for (const Row& row : rows) {
        // Named rows are registered in the global registry here; the others use the number as
        // given.
        const std::uint32_t format = row.name ? registerClipboardFormat(row.name) : row.format;
        const std::string label = row.name ? row.name : std::to_string(row.format);
        EXPECT_EQ(clipboardMimeType(format), row.written) << label;
        EXPECT_EQ(clipboardMimeTypesForReading(format), row.read) << label;
    }
    // A name with nothing to make a type name of still gets a type of its own.
    const std::uint32_t odd = registerClipboardFormat("---");
    // Only the prefix is checked; "---" has no letters or digits to build a type name from.
    EXPECT_EQ(clipboardMimeType(odd).rfind("application/x-scrivlet-format-", 0), 0u)
        << clipboardMimeType(odd);
}

TEST(ClipboardFormats, EachMimeTypeIsReadAsOneFormat) {
    // A private registry, so "My App Data" and "%%" are registered nowhere else.
    ClipboardFormatRegistry registry;
    const std::uint32_t mine = registry.registerFormat("My App Data");
    const std::uint32_t odd = registry.registerFormat("%%");
    struct Row {
        const char* type;
        const char* format; // the registered name; null for a standard format or none
        std::uint32_t standard;
    };
    // Neither the RTF name nor "HTML Format" was registered in this registry, yet the rows expect
    // formats with those names. So formatForMimeType gives a known type a registered format and
    // the rows check it by name, since its number depends on order.
    const std::vector<Row> rows = {
        {"text/plain;charset=utf-8", nullptr, ClipboardFormat::Text},
        {"text/plain", nullptr, ClipboardFormat::Text},
        {"TEXT/PLAIN", nullptr, ClipboardFormat::Text},
        {"image/png", nullptr, ClipboardFormat::Bitmap},
        {"text/rtf", "Rich Text Format", 0},
        {"text/richtext", "Rich Text Format", 0},
        {"application/x-scrivlet-richedit", "RichEdit Text and Objects", 0},
        {"application/x-scrivlet-embedded-object", "Embedded Object", 0},
        {"application/x-scrivlet-link-source", "Link Source", 0},
        {"application/x-scrivlet-my-app-data", "My App Data", 0},
        {"application/x-scrivlet-other-data", nullptr, 0}, // no such name registered
        {"application/x-scrivlet-", nullptr, 0},
        {"image/jpeg", nullptr, 0},
        {"text/html", "HTML Format", 0},
        {"", nullptr, 0},
    };
    for (const Row& row : rows) {
        const std::uint32_t format = registry.formatForMimeType(row.type);
        if (row.format)
            EXPECT_TRUE(registry.is(format, row.format)) << row.type << " -> " << registry.name(format);
        else
            EXPECT_EQ(format, row.standard) << row.type;
    }
    // The type leads back to the number registered above, not to a new one.
    EXPECT_EQ(registry.formatForMimeType("application/x-scrivlet-my-app-data"), mine);
    // Even the fallback type made for a name without letters or digits reads back as its own
    // format.
    EXPECT_EQ(registry.formatForMimeType(registry.mimeType(odd)), odd);
    // Every type a format is read from leads back to it (both RTF flavours to the full one).
    for (std::uint32_t format :
         {registry.registerFormat("Rich Text Format"), registry.registerFormat("Embedded Object"),
          std::uint32_t(ClipboardFormat::Text), std::uint32_t(ClipboardFormat::Bitmap)})
        for (const std::string& type : registry.mimeTypesForReading(format))
            EXPECT_EQ(registry.formatForMimeType(type), format) << type;
}
