// Paste Special: the offered formats and their order, what the dialog lists for what the clipboard
// holds, OK in the chosen format (an object shown as an icon among them), Cancel, and the fall back
// to the ordinary paste.
#include "richtext_test_support.h"

#include "richtext/object_commands.h"
#include "richtext/object_content.h"

#include "platform/clipboard.h"

#include "richedit/rich_edit_engine.h"

#include <QBuffer>
#include <QImage>

using namespace richtext;
using namespace richtexttest;
using platform::ScriptedUser;

namespace {

// Drives Paste Special through the scripted user, which answers each dialog and records the
// request it was shown.
class PasteSpecialTest : public RichTextTest {
protected:
    richedit::IRichEditOle& ole() { return *edit->GetHwnd()->getOleInterface(); }
    // Copies "bold" as formatted text (RTF and plain text on the clipboard) and empties the control.
    void copyFormatted() {
        setText("bold");
        rtf->Select(0, 4);
        ASSERT_TRUE(edit->Copy());
        setText("");
    }
    // Walks the recorded requests from newest to oldest and returns the caption of the latest
    // Paste Special dialog, the listed entries joined by '|'. Answers "(not shown)" when no such
    // dialog was asked for.
    std::string listed() {
        for (auto it = user.requests().rbegin(); it != user.requests().rend(); ++it)
            if (it->dialog == ScriptedUser::Dialog::PasteSpecial) return it->caption;
        return "(not shown)";
    }
    ScriptedUser& user = ScriptedUser::instance();
};

} // namespace

// The first four entries are standard clipboard formats named "%s" after the source; then come
// Rich Text Format, Embedded Object and Link Source. Only entry 6 links, and only entries 5 and 6
// may show as an icon.
TEST(PasteSpecialEntries, SevenFormatsInOrderOnlyLinkSourceLinks) {
    const std::vector<platform::PasteEntry> entries = pasteSpecialEntries();
    ASSERT_EQ(entries.size(), 7u);
    const std::vector<std::uint32_t> standard = {richedit::CF_TEXT, richedit::CF_BITMAP, richedit::CF_DIB,
                                                 richedit::CF_METAFILEPICT};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const platform::PasteEntry& e = entries[i];
        if (i < 4) {
            EXPECT_EQ(e.format, standard[i]);
            EXPECT_EQ(e.name, "%s") << "standard formats are named after the source";
        }
        EXPECT_EQ(e.linkable, i == 6) << i;
        EXPECT_EQ(e.iconAllowed, i >= 5) << i;
    }
    EXPECT_EQ(entries[4].name, "Rich Text Format");
    EXPECT_EQ(entries[5].name, "Embedded Object");
    EXPECT_EQ(entries[6].name, "Link Source");
}

// RTF and text on the clipboard are both listed, in entry order, with the text entry's "%s"
// replaced by the source's description. Plain text alone lists only Text, and pasting it appends
// at the caret to give "boldplain".
TEST_F(PasteSpecialTest, ListsWhatTheClipboardHoldsAndPastesTheChosenFormat) {
    copyFormatted();
    rtf->Select(0, -1);
    // The answer is an index into what the dialog lists, not into the seven entries.
    user.answerPasteSpecial(0);
    ASSERT_TRUE(edit->PasteSpecial());
    EXPECT_EQ(listed(), "Rich text document|Rich Text Format") << "text (as %s) and RTF, in order";
    EXPECT_EQ(text(), "bold");
    EXPECT_TRUE(user.failures().empty());

    platform::setClipboardText("plain");
    user.answerPasteSpecial(0);
    ASSERT_TRUE(edit->PasteSpecial());
    EXPECT_EQ(listed(), "Text");
    EXPECT_EQ(text(), "boldplain");
}

// Cancel still counts as handled (true) but pastes nothing. With an empty clipboard no dialog is
// asked for and the ordinary paste runs and fails. A read-only control refuses before any dialog.
TEST_F(PasteSpecialTest, CancelPastesNothingAndAnEmptyClipboardFallsBackToPaste) {
    platform::setClipboardText("words");
    setText("x");
    user.cancelObjectDialog(ScriptedUser::Dialog::PasteSpecial);
    EXPECT_TRUE(edit->PasteSpecial());
    EXPECT_EQ(text(), "x") << "cancel does not fall back to the ordinary paste";

    platform::emptyClipboard();
    user.reset();
    EXPECT_FALSE(edit->PasteSpecial()) << "the ordinary paste finds nothing";
    EXPECT_EQ(text(), "x");
    EXPECT_TRUE(user.failures().empty()) << "no dialog was asked for";

    platform::setClipboardText("words");
    edit->SetReadOnly(true);
    user.reset();
    EXPECT_FALSE(edit->PasteSpecial());
    EXPECT_TRUE(user.requests().empty());
    EXPECT_EQ(text(), "x");
}

TEST_F(PasteSpecialTest, AnObjectPastesAsContentOrAsAnIconAndNeverAsALink) {
    setText("");
    rtf::EmbeddedObject object;
    object.objectClass = "text/csv";
    object.data = {'a', ',', 'b'};
    ASSERT_TRUE(ole().insertObject(object));
    rtf->Select(0, 1);
    ASSERT_TRUE(edit->Copy());
    rtf->Select(1, 1);

    // The object's entry, pasted as a link: there is no "Link Source", so Paste Link is off.
    user.answerPasteSpecial(2, true, true);
    ASSERT_TRUE(edit->PasteSpecial());
    EXPECT_EQ(listed(), typeDescription("text/csv") + "|Rich Text Format|Embedded Object");
    ASSERT_EQ(ole().getObjectCount(), 2);
    richedit::ObjectInfo info;
    ASSERT_TRUE(ole().getObject(1, info));
    EXPECT_EQ(info.objectClass, "text/csv");
    EXPECT_EQ(info.aspect, richedit::DVASPECT_ICON);
    rtf::EmbeddedObject pasted;
    ASSERT_TRUE(ole().getObjectData(1, pasted));
    EXPECT_EQ(pasted.data, object.data);

    // Without the extra flags the same entry pastes the object shown as content.
    user.answerPasteSpecial(2);
    ASSERT_TRUE(edit->PasteSpecial());
    ASSERT_TRUE(ole().getObject(2, info));
    EXPECT_EQ(info.aspect, richedit::DVASPECT_CONTENT);
    EXPECT_TRUE(user.failures().empty());
}

// With only a link source on the clipboard, the dialog lists one entry; choosing it maps back to
// entry 6 with link and icon kept. With only text, both requests are dropped, because entry 0 can
// neither link nor show an icon.
TEST(PasteSpecialDialogRules, LinkListsOnlyLinkableEntriesAndIconFollowsTheEntry) {
    platform::setClipboardData(platform::kFormatLinkSource, "link");
    const std::vector<platform::PasteEntry> entries = pasteSpecialEntries();
    platform::PasteSpecialDialog dialog("Sheet", entries);
    ASSERT_EQ(dialog.listedCount(), 1);
    dialog.set(0, true, true);
    platform::PasteSpecialChoice choice = dialog.choice();
    EXPECT_EQ(choice.entry, 6);
    EXPECT_TRUE(choice.link);
    EXPECT_TRUE(choice.displayAsIcon);

    platform::setClipboardText("t");
    platform::PasteSpecialDialog textOnly("Text", entries);
    textOnly.set(0, true, true);
    choice = textOnly.choice();
    EXPECT_EQ(choice.entry, 0);
    EXPECT_FALSE(choice.link) << "nothing to link to";
    EXPECT_FALSE(choice.displayAsIcon) << "text has no icon";
}
