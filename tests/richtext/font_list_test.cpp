// The face list a user picks from and documents are written with: family names as other programs
// write them, once each, every one with a technology that gives it a type mark.
#include "host_fakes.h"

#include "richtext/font_families.h"

#include "base/ascii.h"

#include <QFontDatabase>

#include <set>

using namespace richtexttest;

namespace {

// The marks the toolbar draws: a face whose technology has none of these bits shows no mark.
constexpr std::uint8_t kMarked = kRasterFontType | kDeviceFontType | kTrueTypeFontType;

std::string folded(std::string s) {
    for (char& c : s)
        c = base::lowerAscii(c);
    return s;
}

TEST(FontFamilies, FoundrySuffixIsDropped) {
    struct Case {
        const char* qtName;
        const char* face;
    } const cases[] = {
        {"Nimbus Sans [urw]", "Nimbus Sans"},
        {"C059 [UKWN]", "C059"},
        {"Nimbus Sans [URW ]", "Nimbus Sans"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Odd [Name] Here", "Odd [Name] Here"}, // brackets inside a name are the family's own
        {"[urw]", "[urw]"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(familyWithoutFoundry(c.qtName), c.face) << c.qtName;
}

TEST(FontFamilies, EveryFontFormatGetsAMark) {
    struct Case {
        const char* format;
        const char* capability;
        bool outline;
        std::uint8_t technology;
    } const cases[] = {
        {"TrueType", "otlayout:DFLT otlayout:latn", true, kTrueTypeFontType | kTrueTypeOpenType},
        {"TrueType", "", true, kTrueTypeFontType},
        {"CFF", "otlayout:latn", true, kTrueTypeFontType | kPostScriptOpenType},
        {"Type 1", "", true, kTrueTypeFontType | kType1Font},
        {"PCF", "", false, kRasterFontType},
        {"", "", true, kTrueTypeFontType},
    };
    for (const Case& c : cases) {
        const std::uint8_t technology = fontTechnology(c.format, c.capability, c.outline);
        EXPECT_EQ(technology, c.technology) << c.format;
        EXPECT_NE(technology & kMarked, 0) << c.format;
    }
}

// A family made by two foundries in two formats, as the URW fonts come (Type 1 and CFF files), and
// faces that differ only in letter case, fold into one row each with the best technology.
TEST(FontFamilies, OneRowPerFaceWithItsBestTechnology) {
    FontFamilyQueue queue;
    addFace(queue, "Nimbus Sans", kTrueTypeFontType | kType1Font);
    addFace(queue, "C059", kTrueTypeFontType | kType1Font);
    addFace(queue, "Nimbus Sans", kTrueTypeFontType | kPostScriptOpenType);
    addFace(queue, "Courier", kRasterFontType);
    addFace(queue, "courier", kTrueTypeFontType | kTrueTypeOpenType);
    addFace(queue, "Courier", kTrueTypeFontType);
    addFace(queue, "C059", kTrueTypeFontType | kPostScriptOpenType);
    addFace(queue, "Arial", kTrueTypeFontType);

    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0].faceName, "Arial");
    EXPECT_EQ(queue[1].faceName, "C059");
    EXPECT_EQ(queue[1].type, kTrueTypeFontType | kPostScriptOpenType);
    EXPECT_EQ(queue[2].faceName, "Courier"); // the first spelling stays
    EXPECT_EQ(queue[2].type, kTrueTypeFontType | kTrueTypeOpenType);
    EXPECT_EQ(queue[3].faceName, "Nimbus Sans");
    EXPECT_EQ(queue[3].type, kTrueTypeFontType | kPostScriptOpenType);
}

class InstalledFontList : public HostTest {
protected:
    FakeHost host{false};
};

// Over whatever faces this machine has: each row a family name without a foundry, once, marked.
TEST_F(InstalledFontList, FamilyNamesOnceEachAndAllMarked) {
    FontFamilyQueue queue;
    host.EnumFonts(&queue);
    ASSERT_FALSE(queue.empty());
    std::set<std::string> seen;
    for (const FontFamilyRow& row : queue) {
        SCOPED_TRACE(row.faceName);
        EXPECT_EQ(row.faceName.find('['), std::string::npos);
        EXPECT_TRUE(seen.insert(folded(row.faceName)).second) << "listed twice";
        EXPECT_NE(row.type & kMarked, 0) << "no type mark";
        // Every listed face has scripts to choose from, so the character-set list is never empty.
        FontScriptQueue scripts;
        host.EnumFontScripts(&scripts, row.faceName.c_str());
        EXPECT_FALSE(scripts.empty());
    }
    // Every installed family is there under its own name.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        const std::string face = familyWithoutFoundry(family.toStdString());
        if (face.size() > 31) continue;
        EXPECT_TRUE(seen.count(folded(face))) << face;
    }
}

} // namespace
