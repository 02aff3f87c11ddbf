/*
 * Checks the loader that turns a JSON window description into a WindowDesc. The controls of a
 * bundled main window are flattened depth first and numbered from 1 in declaration order, and
 * their parent and child links are kept as those numbers. Layout, font, colour and style values
 * are read into their fields. Failed parses return nothing and leave a message in the error
 * string. The last test shows how colour strings map to the runtime colour layout.
 */
#include "platform/window_description.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(WindowDescription, MainWindowIsNumberedInDeclarationOrderDepthFirst) {
    std::string error;
    // Loads by name. As the failure test shows, the name resolves to a resource under :/windows/
    // with a .json suffix, and a failed load leaves the reason in error.
    auto desc = loadWindowDescription("MainWindow", &error);
    ASSERT_TRUE(desc) << error;
    EXPECT_EQ(desc->title, "Brinemoor Scrivlet");
    EXPECT_EQ(desc->width, 388);
    EXPECT_EQ(desc->height, 275);
    // A coordinate left out of the description reads as kNotGiven, not as zero.
    EXPECT_EQ(desc->x, kNotGiven);
    EXPECT_TRUE(desc->resizable);
    EXPECT_TRUE(desc->maximizeBox);
    EXPECT_EQ(desc->font.name, "MS Sans Serif");
    EXPECT_EQ(desc->font.size, 10);

    // Each container comes right before its contents, so the sheet at 6 is followed by tab 7 and
    // its rich text at 8, then tab 9 with its text at 10, then tab 11 with its text at 12.
    const std::vector<std::pair<const char*, ControlKind>> expected = {
        {"?KXCHEADERPANEL", ControlKind::Panel},
        {"?KXCHEADERSTRING", ControlKind::String},
        {"?KXCHEADERIMAGEBOX", ControlKind::Box},
        {"?KXC:LOC:HEADERSTRING", ControlKind::String},
        {"?BOTTOMPANEL", ControlKind::Panel},
        {"?SHEET1", ControlKind::Sheet},
        {"?TAB3", ControlKind::Tab},
        {"?LOC:RTF", ControlKind::RichText},
        {"?TAB1", ControlKind::Tab},
        {"?LOC:TEXT", ControlKind::Text},
        {"?TAB2", ControlKind::Tab},
        {"?LOC:CLARIONCODE", ControlKind::Text},
        {"?EDITBUTTON", ControlKind::Button},
        {"?URLREGION", ControlKind::Region},
        {"?URLSTRING", ControlKind::String},
        {"?CLOSE", ControlKind::Button},
        {"?KXCHEADERIMAGE", ControlKind::Image},
    };
    ASSERT_EQ(desc->controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(desc->controls[i].use, expected[i].first);
        EXPECT_EQ(desc->controls[i].kind, expected[i].second) << expected[i].first;
        // Numbers start at 1, so index i holds control i + 1, and numberOf maps the use name back
        // to that same number.
        EXPECT_EQ(desc->controls[i].number, int(i) + 1);
        EXPECT_EQ(desc->numberOf(expected[i].first), int(i) + 1);
    }
    // Zero means no control: an unknown name gives 0, and control() gives null both for 0 and for
    // 18, one past the 17 described.
    EXPECT_EQ(desc->numberOf("?NOSUCH"), 0);
    EXPECT_EQ(desc->control(0), nullptr);
    EXPECT_EQ(desc->control(18), nullptr);

    const ControlDesc& sheet = *desc->control(6);
    // A container lists only its direct children; the tabs' own contents hang under each tab, not
    // under the sheet.
    EXPECT_EQ(sheet.children, (std::vector<int>{7, 9, 11}));
    EXPECT_EQ(desc->control(8)->parent, 7);
    EXPECT_EQ(desc->control(10)->parent, 9);
    EXPECT_EQ(desc->control(12)->parent, 11);
    // Parent 0 marks a top-level control, such as the button that follows the sheet.
    EXPECT_EQ(desc->control(13)->parent, 0);
    EXPECT_EQ(desc->control(7)->text, "RTF Text");
    EXPECT_EQ(desc->control(9)->text, "RTF Code");
    EXPECT_EQ(desc->control(11)->text, "Clarion Code");
    EXPECT_EQ(desc->control(15)->text, "For more icons visit gitlab.gnome.org");
    EXPECT_TRUE(desc->control(15)->text.starts_with("For more icons visit "));

    const ControlDesc& rtf = *desc->control(8);
    EXPECT_EQ(rtf.x, 6);
    EXPECT_EQ(rtf.y, 47);
    EXPECT_EQ(rtf.width, 375);
    EXPECT_EQ(rtf.height, 200);
    EXPECT_EQ(rtf.font.charset, 178);
    EXPECT_EQ(rtf.font.style, kFontWeightNormal);
    EXPECT_TRUE(rtf.vscroll);

    const ControlDesc& url = *desc->control(15);
    EXPECT_EQ(url.font.color, 0xFF0000); // pure blue as 0x00BBGGRR
    EXPECT_EQ(url.font.style, kFontWeightBold | kFontUnderline);
    // A width that is not given stays kNotGiven, just like the window's x.
    EXPECT_EQ(url.width, kNotGiven);
    EXPECT_EQ(desc->control(13)->icon, "RO-Mx2_pen.ico");
    EXPECT_EQ(desc->control(13)->font.style, kFontWeightBold);
    EXPECT_TRUE(desc->control(3)->hidden);
    EXPECT_EQ(desc->control(1)->fill, 0xFFFFFF);
    // Negative positions are kept as given and are not clamped to zero.
    EXPECT_EQ(desc->control(1)->x, -1);
}

TEST(WindowDescription, FaultsAreNamed) {
    std::string error;
    // Input that does not parse as a JSON object fails with a message saying so.
    EXPECT_FALSE(parseWindowDescription("not json", &error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
    // A control fault names the offending kind and the control's 1-based position; here the second
    // control has an unknown kind.
    EXPECT_FALSE(parseWindowDescription(R"({"controls":[{"kind":"button"},{"kind":"gizmo"}]})", &error));
    EXPECT_EQ(error, "unknown control kind \"gizmo\" at control 2");
    EXPECT_FALSE(loadWindowDescription("NoSuchWindow", &error));
    EXPECT_EQ(error, "cannot open window description :/windows/NoSuchWindow.json");
}

TEST(WindowDescription, ColoursReadAsRuntimeColours) {
    // Strings are #RRGGBB and come back as 0x00BBGGRR. For #102030, red 0x10, green 0x20 and blue
    // 0x30 give 0x302010. A colour name or a bad hex digit gives kColorNone.
    EXPECT_EQ(parseColor("#0000FF"), 0xFF0000);
    EXPECT_EQ(parseColor("#102030"), 0x302010);
    EXPECT_EQ(parseColor("red"), kColorNone);
    EXPECT_EQ(parseColor("#12345G"), kColorNone);
}
