/*
 * Checks the font lists that FakeHost fills through EnumFonts and EnumFontScripts over the faces
 * installed on the machine. The family list must hold one row per face and technology pair,
 * ordered by face name without regard to ASCII case, and must not grow when it is filled again.
 * The script list gives one row per character set, in rising order, and finds its face without
 * regard to case. Faces such as Arial are listed with the technology of their Liberation
 * substitute. Unknown, empty or null names, and a null queue, add no rows.
 */
#include "host_fakes.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <set>
#include <utility>

using namespace richtexttest;

namespace {

class FontEnumTest : public HostTest {
protected:
    FakeHost host{false}; // the lists need no engine window
};

TEST_F(FontEnumTest, OneRowPerFaceAndTechnologyInFaceOrder) {
    FontFamilyQueue queue;
    host.EnumFonts(&queue);
    ASSERT_FALSE(queue.empty());
    std::set<std::pair<std::string, int>> seen;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const FontFamilyRow& row = queue[i];
        EXPECT_LE(row.faceName.size(), 31u);
        EXPECT_EQ(row.reserved, 0);
        EXPECT_NE(row.type, 0);
        // insert returns false for a repeated face and type pair, so any duplicate row fails here.
        EXPECT_TRUE(seen.insert({row.faceName, row.type}).second) << row.faceName;
        if (i > 0) {
            std::string a = queue[i - 1].faceName, b = row.faceName;
            for (char& c : a)
                c = base::lowerAscii(c);
            for (char& c : b)
                c = base::lowerAscii(c);
            // Both names are lowered before comparing, so rows differing only in case are ordered
            // as equal.
            EXPECT_LE(a, b);
        }
    }
    // The installed faces are TrueType with OpenType layout tables.
    auto dejaVu = std::find_if(queue.begin(), queue.end(),
                               [](const FontFamilyRow& r) { return r.faceName == "DejaVu Sans"; });
    ASSERT_NE(dejaVu, queue.end());
    EXPECT_EQ(dejaVu->type, kTrueTypeFontType | kTrueTypeOpenType);
    EXPECT_TRUE(std::any_of(queue.begin(), queue.end(),
                            [](const FontFamilyRow& r) { return r.faceName == "Liberation Mono"; }));

    // Filling the same queue again adds nothing.
    const std::size_t rows = queue.size();
    host.EnumFonts(&queue);
    EXPECT_EQ(queue.size(), rows);
    // A null queue is accepted and ignored.
    host.EnumFonts(nullptr);
}

TEST_F(FontEnumTest, OneRowPerCharacterSetOfTheFace) {
    FontScriptQueue queue;
    host.EnumFontScripts(&queue, "dejavu sans"); // face names match without regard to case
    ASSERT_FALSE(queue.empty());
    // Strictly rising character sets mean each set appears once and the rows are sorted.
    for (std::size_t i = 1; i < queue.size(); ++i)
        EXPECT_LT(queue[i - 1].charSet, queue[i].charSet);
    // Returns an empty string for a character set with no row, which the checks below use for sets
    // the face lacks.
    auto script = [&](std::uint8_t charSet) {
        for (const FontScriptRow& row : queue)
            if (row.charSet == charSet) return row.scriptName;
        return std::string();
    };
    EXPECT_EQ(script(0), "Western");
    EXPECT_EQ(script(161), "Greek");
    EXPECT_EQ(script(204), "Cyrillic");
    EXPECT_EQ(script(238), "Central European");
    EXPECT_EQ(script(162), "Turkish");
    EXPECT_EQ(script(186), "Baltic");
    EXPECT_EQ(script(177), "Hebrew");
    EXPECT_EQ(script(178), "Arabic");
    EXPECT_EQ(script(255), "OEM/DOS");
    // DejaVu has no Chinese, Japanese or Korean.
    EXPECT_EQ(script(128), "");
    EXPECT_EQ(script(134), "");
    const std::size_t rows = queue.size();
    // Asking again with different case finds the same face, and the queue does not grow.
    host.EnumFontScripts(&queue, "DejaVu Sans");
    EXPECT_EQ(queue.size(), rows);
}

// Documents from other systems name faces that are not installed here; where a metric-compatible
// family is, the face is offered under its own name with that family's technology and scripts.
TEST_F(FontEnumTest, CommonDocumentFacesAreOfferedThroughTheirSubstitutes) {
    FontFamilyQueue families;
    host.EnumFonts(&families);
    auto typeOf = [&](const std::string& face) {
        for (const FontFamilyRow& row : families)
            if (row.faceName == face) return int(row.type);
        return -1;
    };
    ASSERT_NE(typeOf("Liberation Sans"), -1) << "the test machine has the Liberation faces";
    EXPECT_EQ(typeOf("Arial"), typeOf("Liberation Sans"));
    EXPECT_EQ(typeOf("Times New Roman"), typeOf("Liberation Serif"));
    EXPECT_EQ(typeOf("Courier New"), typeOf("Liberation Mono"));

    FontScriptQueue scripts;
    host.EnumFontScripts(&scripts, "arial");
    ASSERT_FALSE(scripts.empty());
    // The rows rise by character set, and Western is set 0, so a substitute with any Western
    // coverage lists it first.
    EXPECT_EQ(scripts.front().scriptName, "Western");
}

TEST_F(FontEnumTest, UnknownOrMissingFacesGiveNoScripts) {
    FontScriptQueue queue;
    host.EnumFontScripts(&queue, "No Such Face Anywhere");
    host.EnumFontScripts(&queue, "");
    host.EnumFontScripts(&queue, nullptr);
    // A null queue with a real face adds nothing anywhere; the queue stays empty after all four
    // calls.
    host.EnumFontScripts(nullptr, "DejaVu Sans");
    EXPECT_TRUE(queue.empty());
}

} // namespace
