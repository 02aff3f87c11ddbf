// The real edit object on a stand-in control: what it asks of the control beyond the public
// interface (the document, the change count, the look, the scroll bars' window style, the place on
// the owner window) reaches the stand-in, instead of being dropped because it is not the real one.
#include "host_fakes.h"

#include "richtext/edit_object.h"

namespace richtexttest {
namespace {

// A FakeEditHost wraps a FakeHost and stands in for the control. The window variant of the real
// edit object is built on it and initialised with the FakeHost and its engine.
class EditHostTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        control.initFormats();
        edit = makeRichTextEdit(host, EditVariant::Window);
        edit->Init(&control, control.engine(), nullptr);
    }
    void TearDown() override {
        // The edit object is held only as a raw pointer, so it is destroyed explicitly before the
        // base fixture tears down.
        edit->Destroy();
        HostTest::TearDown();
    }

    FakeHost control;
    // host is constructed from control, so control must stay declared first: members are
    // constructed in declaration order.
    FakeEditHost host{control};
    IRichTextEdit* edit = nullptr;
};

TEST_F(EditHostTest, TheLookIsKeptByTheControl) {
    struct Case {
        const char* what;
        void (IRichTextEdit::*set)(bool);
        bool (IRichTextEdit::*get)();
        std::uint32_t bit;
    };
    const Case cases[] = {
        {"boxed", &IRichTextEdit::SetBoxed, &IRichTextEdit::GetBoxed, Attribute::Boxed},
        {"transparent", &IRichTextEdit::SetTransparent, &IRichTextEdit::GetTransparent,
         Attribute::Transparent},
    };
    for (const Case& c : cases) {
        (edit->*c.set)(true);
        EXPECT_TRUE(host.attributeBits & c.bit) << c.what;
        EXPECT_TRUE((edit->*c.get)()) << c.what;
        (edit->*c.set)(false);
        EXPECT_FALSE(host.attributeBits & c.bit) << c.what;
        EXPECT_FALSE((edit->*c.get)()) << c.what;
    }
    edit->SetFlat(true);
    EXPECT_TRUE(host.attributeBits & Attribute::Flat);
    // Transparency was set true and then false in the loop, which makes two shows.
    EXPECT_EQ(host.transparencyShown, 2) << "every change of transparency is shown";

    host.attributeBits = Attribute::Bit400 | Attribute::Bit40;
    EXPECT_TRUE(edit->GetAttribute400());
    EXPECT_TRUE(edit->GetAttribute40());
}

TEST_F(EditHostTest, ScrollBarsFollowTheWindowStyle) {
    IScrollBar* vertical = edit->GetScrollBar(true);
    IScrollBar* horizontal = edit->GetScrollBar(false);
    EXPECT_FALSE(vertical->IsShown());
    vertical->Show();
    EXPECT_EQ(host.style, WS_VSCROLL);
    EXPECT_TRUE(vertical->IsShown());
    EXPECT_FALSE(horizontal->IsShown());
    EXPECT_EQ(host.layoutRefreshes, 1);
    vertical->Show();
    EXPECT_EQ(host.layoutRefreshes, 1) << "a bar already shown is left alone";
    horizontal->Show();
    vertical->Hide();
    EXPECT_EQ(host.style, WS_HSCROLL);
    EXPECT_EQ(host.layoutRefreshes, 3);
}

TEST_F(EditHostTest, ThePlaceIsTheControlsOnItsOwnerWindow) {
    edit->SetPosition(10, 20, 300, 400);
    EXPECT_EQ(host.at.x, 10);
    EXPECT_EQ(host.at.height, 400);
    int x = 0, y = 0, width = 0, height = 0;
    edit->GetPosition(&x, &y, &width, &height);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 400);
}

TEST_F(EditHostTest, TheTextAndItsStateComeFromTheControlsDocument) {
    control.type("abc");
    EXPECT_TRUE(edit->IsModified()) << "the control's count of changes";
    char buffer[8] = {};
    EXPECT_EQ(edit->GetTextZ(sizeof buffer, buffer, kTextFormat), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(edit->GetTextAsString(kTextFormat), "abc");
    edit->SetSaveFormat(kTextFormat);
    EXPECT_EQ(edit->GetSaveFormat(), kTextFormat);
    EXPECT_EQ(host.document().GetSaveFormat(), kTextFormat);
    // Clearing the control's count directly is enough to make the edit object read unmodified.
    control.changeCount = 0;
    EXPECT_FALSE(edit->IsModified());
}

} // namespace
} // namespace richtexttest
