// What the host makes of its engine's question about the text limit: a paste that does not fit is
// the user's choice (what fits, or nothing; Escape keeps the text as it was), while a program's
// replacement is cut to the room with only the warning sound.
#include "richtext_test_support.h"

#include "platform/beep.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QClipboard>

using namespace richtext;
using namespace richtexttest;
namespace Button = platform::Button;
using platform::ScriptedUser;

TEST_F(RichTextTest, APasteThatDoesNotFitIsTheUsersChoice) {
    const struct {
        int answer;
        const char* text;
    } cases[] = {{Button::Yes, "abcd12"}, {Button::No, "abcd"}, {Button::Escape, "abcd"}};
    ScriptedUser& user = ScriptedUser::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        user.reset();
        setText("abcd");
        rtf->GetControl()->document().SetTextLimit(6);
        rtf->SetCaret(4);
        QApplication::clipboard()->setText("12345");
        const int beeps = platform::beepCount();
        user.answerMessage(c.answer);
        edit->Paste();
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(edit->IsModified(), c.answer == Button::Yes);
        ASSERT_EQ(user.requests().size(), 1u);
        const ScriptedUser::Request& asked = user.requests().front();
        EXPECT_EQ(asked.text, "The clipboard holds 5 characters, but only 2 more fit in this document.  "
                              "Paste the first 2?");
        EXPECT_EQ(asked.caption, "Text too long");
        EXPECT_EQ(asked.icon, platform::MessageIcon::Question);
        EXPECT_EQ(user.pendingAnswers(), 0);
        EXPECT_TRUE(user.failures().empty());
        EXPECT_EQ(platform::beepCount(), beeps);
    }
}

TEST_F(RichTextTest, AProgramsReplacementIsCutToTheRoomWithAWarning) {
    setText("abcd");
    rtf->GetControl()->document().SetTextLimit(6);
    rtf->SetCaret(4);
    const int beeps = platform::beepCount();
    rtf->ReplaceSelection("12345");
    EXPECT_EQ(text(), "abcd12");
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(ScriptedUser::instance().requests().empty());
}
