/*
 * Checks the format helpers for document files. detectStreamFormat picks RTF or text from a
 * stream's first bytes, and withDefaultExtension adds the extension that matches a dialog filter.
 * runFileDialog shows the load or save dialog and turns the chosen filter into a format. The
 * dialog test drives a scripted user, so each answer is queued before the call that uses it, and
 * every request is recorded for checking at the end.
 */
#include "host_fakes.h"

#include "richtext/document_formats.h"

#include "platform/dialogs.h"

#include <cstring>

using namespace richtexttest;
using platform::ScriptedUser;

namespace {

// Only the exact, case-sensitive five bytes "{\rtf" make a stream RTF, and a shorter or differing
// prefix is text. A zero first byte, a zero length or null data give 0, no format at all.
TEST(DocumentFormatTest, DetectionByTheFirstBytes) {
    struct Case {
        const char* name;
        const char* data;
        std::size_t length;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"RTF signature", "{\\rtf1\\ansi", 11, kRtfFormat},
        {"exactly the signature", "{\\rtf", 5, kRtfFormat},
        {"fifth byte differs", "{\\rtX1", 6, kTextFormat},
        {"four signature bytes only", "{\\rt", 4, kTextFormat},
        {"plain text", "Hello", 5, kTextFormat},
        {"upper case is not RTF", "{\\RTF1", 6, kTextFormat},
        {"first byte zero", "\0{\\rtf", 6, 0},
        {"length zero", "{\\rtf1", 0, 0},
        {"no data", nullptr, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detectStreamFormat(c.data, c.length), c.expected) << c.name;
}

// Filter 1 adds ".rtf", 2 adds ".txt" and 3 adds nothing. An extension is added only when the last
// path component has no dot, which is why "/home/me.d/letter" still gets one. A trailing slash
// still gets the extension, giving "/home/me/.rtf".
TEST(DocumentFormatTest, DefaultExtensionsForNamesWithoutOne) {
    struct Case {
        const char* name;
        int filter;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Docs\\letter", 1, "C:\\Docs\\letter.rtf"},
        {"/home/me/letter", 2, "/home/me/letter.txt"},
        {"/home/me/letter.txt", 1, "/home/me/letter.txt"},
        {"/home/me.d/letter", 1, "/home/me.d/letter.rtf"}, // the dot is in a folder's name
        {"C:letter", 2, "C:letter.txt"},
        {"letter", 1, "letter"},                           // none of '.', ':', '\\', '/'
        {"/home/me/letter", 3, "/home/me/letter"},         // "All Documents"
        {"\"/home/me/letter\"", 1, "\"/home/me/letter\""}, // quoted
        {"/home/me/", 1, "/home/me/.rtf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withDefaultExtension(c.name, c.filter), c.expected) << c.name << " filter " << c.filter;
}

class FileDialogTest : public HostTest {};

TEST_F(FileDialogTest, LoadAndSaveDialogsWithTheirFilterTitleAndResult) {
    ScriptedUser& user = ScriptedUser::instance();
    user.chooseFile("/tmp/in.txt", 2);
    std::string path = "/tmp/start.rtf";
    // Filter 2 is the text entry, so a load that starts from an RTF name returns kTextFormat and
    // replaces path with the chosen name.
    EXPECT_EQ(runFileDialog(kLoadDialog, path, kRtfFormat), kTextFormat);
    EXPECT_EQ(path, "/tmp/in.txt");

    user.chooseFile("/tmp/out", 1);
    // Filter 1 makes the save return kRtfFormat and adds ".rtf" to the extensionless "/tmp/out".
    EXPECT_EQ(runFileDialog(kSaveDialog, path, kTextFormat), kRtfFormat);
    EXPECT_EQ(path, "/tmp/out.rtf");

    // "All Documents" gives back the format passed in (0 counts as RTF).
    user.chooseFile("/tmp/any", 3);
    EXPECT_EQ(runFileDialog(kSaveDialog, path, 0), kRtfFormat);
    EXPECT_EQ(path, "/tmp/any");
    user.chooseFile("/tmp/any2", 3);
    // Bits beyond the format come back unchanged when "All Documents" is chosen.
    EXPECT_EQ(runFileDialog(kSaveDialog, path, kTextFormat | 0x10), kTextFormat | 0x10);

    user.cancelFileDialog();
    // A cancelled dialog returns 0 and leaves path at the last chosen name.
    EXPECT_EQ(runFileDialog(kLoadDialog, path, 0), 0u);
    EXPECT_EQ(path, "/tmp/any2");
    EXPECT_EQ(runFileDialog(kNoDialog, path, 0), 0u);

    const auto& asked = user.requests();
    // There are six dialog calls but five requests: five answers were queued, and kNoDialog asks
    // the user nothing.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0].text, "Load");
    EXPECT_EQ(asked[0].buttons, platform::FileFlag::Open);
    EXPECT_EQ(asked[1].text, "Save");
    EXPECT_EQ(asked[1].buttons, platform::FileFlag::Save);
    // Every request carries the same three-entry filter list, and its order matches the filter
    // numbers 1 to 3 used above.
    for (const auto& request : asked)
        EXPECT_EQ(request.caption,
                  "Rich Text Format (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt|All Documents (*.*)|*.*");
}

} // namespace
