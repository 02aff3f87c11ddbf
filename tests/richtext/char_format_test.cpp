/*
 * Exercises the two character-format objects a FakeHost hands out, GetCharFormat(true) for the
 * default format and GetCharFormat(false) for the selection, on text typed into the host. The
 * tests check how faces, sizes, weights, style words, colours and effects reach the engine's
 * CharFormat2, when the sink is told of a format change, and when the host's runtime font is
 * rewritten to match the default format. The fixture clears the sink and the record of
 * runtime-font updates after typing and selecting, so each test counts only its own notifications
 * and updates. Remember() followed by Changes() reports which properties differ since the
 * remembered state.
 */
#include "host_fakes.h"

#include "richtext/format_colors.h"

using namespace richtexttest;
using namespace richedit;

namespace {

class CharFormatTest : public HostTest {
protected:
    // The formats are set up before typing, and the records are cleared last, so neither the
    // setup's typing nor its selection counts as a change.
    void SetUp() override {
        HostTest::SetUp();
        host.initFormats();
        host.type("Hello world");
        host.Select(0, 5);
        host.sink.clear();
        host.runtimeFonts.clear();
    }
    // true asks for the default-format object, false for the selection's.
    ICharFormat& def() { return *host.GetCharFormat(true); }
    ICharFormat& sel() { return *host.GetCharFormat(false); }
    // Reads every property the engine holds for the given scope, with the full mask, so assertions
    // can see past the format object's own getters.
    CharFormat2 engineFormat(std::uint32_t scope) {
        CharFormat2 cf;
        cf.dwMask = CFM_ALL2;
        host.engine()->getCharFormat(scope, cf);
        return cf;
    }

    FakeHost host;
};

// A host built with false gives objects whose getters return the fixed values shown and whose
// setters neither notify the sink nor touch the runtime font.
TEST_F(CharFormatTest, WithoutAWindowGettersAnswerNeutrallyAndSettersDoNothing) {
    FakeHost bare(false);
    bare.initFormats();
    for (ICharFormat* f : {bare.GetCharFormat(true), bare.GetCharFormat(false)}) {
        char face[8] = "x";
        EXPECT_EQ(f->GetFace(sizeof face, face), 0);
        EXPECT_STREQ(face, "");
        EXPECT_EQ(f->GetSize(), 0);
        EXPECT_EQ(f->GetCharset(), 1);
        EXPECT_EQ(f->GetColor(), 8);
        EXPECT_EQ(f->GetBackColor(), 5);
        EXPECT_EQ(f->GetStyle(), 0);
        EXPECT_EQ(f->GetWeight(), 0);
        EXPECT_FALSE(f->GetItalic());
        EXPECT_EQ(f->GetEffects(), 0u);
        EXPECT_EQ(f->Changes(), 0u);
        f->SetSize(20);
        f->SetColor(0xFF);
        f->SetEffects(CFE_BOLD, EffectOp::Set);
        f->SetStyle(700);
    }
    EXPECT_TRUE(bare.sink.notified.empty());
    EXPECT_TRUE(bare.runtimeFonts.empty());
}

// 11 points reach the engine as 220 twips, 20 to the point. A height of 230 twips set straight in
// the engine, 11.5 points, reads back as 11, so the half point is not rounded up.
TEST_F(CharFormatTest, SizesCountWholePointsOfTwentyTwips) {
    sel().SetSize(11);
    EXPECT_EQ(sel().GetSize(), 11);
    EXPECT_EQ(engineFormat(SCF_SELECTION).yHeight, 220);
    CharFormat2 cf;
    cf.dwMask = CFM_SIZE;
    cf.yHeight = 230;
    host.engine()->setCharFormat(SCF_SELECTION, cf);
    EXPECT_EQ(sel().GetSize(), 11);
}

TEST_F(CharFormatTest, SelectionSettersNotifyButLeaveTheRuntimeFontAlone) {
    sel().SetFace("Liberation Mono");
    sel().SetSize(14);
    sel().SetWeight(700);
    sel().SetCharset(204);
    sel().SetColor(0x0000FF);
    sel().SetBackColor(0x00FF00);
    sel().SetItalic(true);
    // Seven setters give seven notifications, and none of them rewrites the runtime font, which
    // follows only the default format.
    EXPECT_EQ(host.sink.count(NotifyFlag::CharFormat), 7);
    EXPECT_TRUE(host.runtimeFonts.empty());

    char face[32];
    sel().GetFace(sizeof face, face);
    EXPECT_STREQ(face, "Liberation Mono");
    EXPECT_EQ(sel().GetSize(), 14);
    EXPECT_EQ(sel().GetWeight(), 700);
    EXPECT_EQ(sel().GetCharset(), 204);
    EXPECT_EQ(sel().GetColor(), 0x0000FF);
    EXPECT_EQ(sel().GetBackColor(), 0x00FF00);
    EXPECT_TRUE(sel().GetItalic());
    // Only the selection changed.
    host.Select(6, 11);
    // After selecting "world", the weight reads 400, so the earlier setters touched only "Hello".
    EXPECT_EQ(sel().GetWeight(), 400);
}

TEST_F(CharFormatTest, DefaultFormatSettersKeepTheRuntimeFontEqualToIt) {
    def().SetFace("Liberation Sans");
    ASSERT_EQ(host.runtimeFonts.size(), 1u);
    EXPECT_EQ(host.font.name, "Liberation Sans");
    def().SetSize(12);
    EXPECT_EQ(host.font.size, 12);
    def().SetStyle(700 | 0x1000 | 0x0800);
    EXPECT_EQ(host.font.style, 700 | 0x1000); // the runtime's style word has no pitch bit
    def().SetColor(0x123456);
    EXPECT_EQ(host.font.color, 0x123456);
    def().SetColor(kAutomaticColor);
    EXPECT_EQ(host.font.color, kAutomaticColor);
    def().SetCharset(161);
    EXPECT_EQ(host.font.charset, 161);
    const std::size_t updates = host.runtimeFonts.size();
    // One runtime-font update for each of the six setters above; the two SetColor calls count
    // separately.
    EXPECT_EQ(updates, 6u);

    // Neither the background nor an effect outside the font changes the runtime font.
    def().SetBackColor(0x00FFFF);
    def().SetEffects(CFE_SUPERSCRIPT, EffectOp::Set);
    EXPECT_EQ(host.runtimeFonts.size(), updates);
    def().SetUnderline(true);
    // Underline is part of the runtime font's style word, 0x2000 there, so it does cause an
    // update.
    EXPECT_EQ(host.runtimeFonts.size(), updates + 1);
    EXPECT_EQ(host.font.style, 700 | 0x1000 | 0x2000);
    // Nine notifications: the six setters above plus background, superscript and underline, so
    // every setter notifies even when the runtime font is left alone.
    EXPECT_EQ(host.sink.count(NotifyFlag::CharFormat), 9);
}

TEST_F(CharFormatTest, ChangesReportsWhatDiffersSinceRemember) {
    struct Case {
        const char* name;
        std::function<void(ICharFormat&)> change;
        std::uint32_t expected;
    };
    // Strikeout, superscript and automatic colour all report OtherEffects rather than a flag of
    // their own, and a face differing only in letter case reports nothing.
    const Case cases[] = {
        {"face", [](ICharFormat& f) { f.SetFace("Liberation Mono"); }, FormatChange::Face},
        {"face case only", [](ICharFormat& f) { f.SetFace("LIBERATION SERIF"); }, 0},
        {"size", [](ICharFormat& f) { f.SetSize(30); }, FormatChange::Height},
        {"bold through the weight only", [](ICharFormat& f) { f.SetWeight(700); }, FormatChange::Weight},
        {"italic", [](ICharFormat& f) { f.SetItalic(true); }, FormatChange::Italic},
        {"underline", [](ICharFormat& f) { f.SetUnderline(true); }, FormatChange::Underline},
        {"strikeout", [](ICharFormat& f) { f.SetStrikeout(true); }, FormatChange::OtherEffects},
        {"superscript", [](ICharFormat& f) { f.SetEffects(CFE_SUPERSCRIPT, EffectOp::Set); },
         FormatChange::OtherEffects},
        {"colour", [](ICharFormat& f) { f.SetColor(0x0000FF); }, FormatChange::TextColor},
        {"automatic colour", [](ICharFormat& f) { f.SetEffects(CFE_AUTOCOLOR, EffectOp::Set); },
         FormatChange::OtherEffects},
        {"background", [](ICharFormat& f) { f.SetBackColor(0x00FF00); }, FormatChange::BackColor},
        {"character set", [](ICharFormat& f) { f.SetCharset(238); }, FormatChange::CharSet},
        {"nothing", [](ICharFormat&) {}, 0},
    };
    // Each case first sets every property to a known value and then remembers it, so exactly the
    // one change it makes is reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Select(0, 5);
        sel().SetFace("Liberation Serif");
        sel().SetStyle(400);
        sel().SetSize(10);
        sel().SetCharset(0);
        sel().SetEffects(0, EffectOp::Replace);
        sel().SetColor(0);
        sel().SetBackColor(0xFFFFFF);
        sel().Remember();
        c.change(sel());
        EXPECT_EQ(sel().Changes(), c.expected);
        // Changes() does not remember.
        EXPECT_EQ(sel().Changes(), c.expected);
    }
}

// The style word sets bold from 700 and italic from 0x1000, clears underline and strikeout, and
// leaves superscript, which is not part of the style word, as it was; all of it is one
// notification.
TEST_F(CharFormatTest, SetStyleSetsWeightAndStyleBitsAndKeepsOtherEffects) {
    sel().SetEffects(CFE_SUPERSCRIPT | CFE_UNDERLINE | CFE_STRIKEOUT, EffectOp::Set);
    host.sink.clear();
    sel().SetStyle(700 | 0x1000);
    EXPECT_EQ(host.sink.count(NotifyFlag::CharFormat), 1);
    const std::uint32_t effects = sel().GetEffects();
    EXPECT_TRUE(effects & CFE_BOLD);
    EXPECT_TRUE(effects & CFE_ITALIC);
    EXPECT_FALSE(effects & CFE_UNDERLINE);
    EXPECT_FALSE(effects & CFE_STRIKEOUT);
    EXPECT_TRUE(effects & CFE_SUPERSCRIPT);
    EXPECT_EQ(sel().GetWeight(), 700);
    EXPECT_EQ(sel().GetStyle(), 700 | 0x1000);
}

TEST_F(CharFormatTest, GetStyleCombinesWeightPitchAndStyleBits) {
    host.font.style = 700 | 0x1000 | 0x2000;
    host.fontPitch = kFixedPitch;
    LogFont font;
    ASSERT_TRUE(host.GetFont(&font));
    sel().SetFromFont(font, kAutomaticColor);
    // The style combines the font's weight 700, 0x0800 from the fixed pitch, and the font's 0x1000
    // and 0x2000 bits.
    EXPECT_EQ(sel().GetStyle(), 700 | 0x0800 | 0x1000 | 0x2000);
    EXPECT_TRUE(sel().GetFixedPitch());
    sel().SetFixedPitch(false);
    EXPECT_FALSE(sel().GetFixedPitch());
    sel().SetFixedPitch(true);
    EXPECT_TRUE(sel().GetFixedPitch());
}

TEST_F(CharFormatTest, AutomaticColoursAndTheLastExplicitOnes) {
    // Automatic on the default format is the engine's automatic colour.
    def().SetColor(0x0000FF);
    def().SetColor(kAutomaticColor);
    EXPECT_TRUE(def().GetEffects() & CFE_AUTOCOLOR);
    // An automatic default colour reads as 8, the engine's automatic colour, and the effects carry
    // CFE_AUTOCOLOR.
    EXPECT_EQ(def().GetColor(), 8);
    // Switching automatic off brings back the last explicit colour.
    def().SetEffects(CFE_AUTOCOLOR, EffectOp::Clear);
    EXPECT_EQ(def().GetColor(), 0x0000FF);

    // The selection's automatic colour is the default format's colour: 8 while that is automatic.
    def().SetColor(kAutomaticColor);
    sel().SetColor(kAutomaticColor);
    // On the selection, automatic means taking the default format's colour, so CFE_AUTOCOLOR is
    // not set and the colour reads 8 because the default format is automatic.
    EXPECT_FALSE(sel().GetEffects() & CFE_AUTOCOLOR);
    EXPECT_EQ(sel().GetColor(), 8);

    // Automatic background for either object.
    sel().SetBackColor(0x00FF00);
    sel().SetBackColor(kAutomaticColor);
    // Automatic background reads 5, and clearing CFE_AUTOBACKCOLOR brings back 0x00FF00, the last
    // explicit background.
    EXPECT_EQ(sel().GetBackColor(), 5);
    sel().SetEffects(CFE_AUTOBACKCOLOR, EffectOp::Clear);
    EXPECT_EQ(sel().GetBackColor(), 0x00FF00);
}

TEST_F(CharFormatTest, SystemColoursReachTheEngineAsTheirRgbValues) {
    // A value with the high bit set names a system colour by index; both the getter and the engine
    // see the RGB value systemColor gives for that index.
    sel().SetColor(std::int32_t(0x80000000u | 13));
    EXPECT_EQ(sel().GetColor(), systemColor(13));
    EXPECT_EQ(std::int32_t(engineFormat(SCF_SELECTION).crTextColor), systemColor(13));
    sel().SetBackColor(std::int32_t(0x80000000u | 5));
    EXPECT_EQ(sel().GetBackColor(), systemColor(5));
}

TEST_F(CharFormatTest, SwitchingAutomaticColoursOffFirstGivesTheWindowColours) {
    // Without an explicit colour given before, the window's own colours come back (not the bare
    // system colour numbers read as RGB, which would paint a black background).
    sel().SetEffects(CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR, EffectOp::Set);
    sel().SetEffects(CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR, EffectOp::Clear);
    EXPECT_EQ(sel().GetColor(), systemColor(kColorWindowText));
    EXPECT_EQ(sel().GetBackColor(), systemColor(kColorWindow));
}

TEST_F(CharFormatTest, SetEffectsOperations) {
    sel().SetEffects(CFE_BOLD | CFE_ITALIC, EffectOp::Replace);
    // The mask keeps the four low effect bits. Toggle flips italic off and underline on, and Clear
    // drops bold.
    EXPECT_EQ(sel().GetEffects() & 0xF, CFE_BOLD | CFE_ITALIC);
    sel().SetEffects(CFE_ITALIC | CFE_UNDERLINE, EffectOp::Toggle);
    EXPECT_EQ(sel().GetEffects() & 0xF, CFE_BOLD | CFE_UNDERLINE);
    sel().SetEffects(CFE_BOLD, EffectOp::Clear);
    EXPECT_EQ(sel().GetEffects() & 0xF, CFE_UNDERLINE);
    host.sink.clear();
    // Nothing changes: no request, no notification.
    sel().SetEffects(CFE_UNDERLINE, EffectOp::Set);
    // An operation number outside the named ones also changes nothing and sends no notification.
    sel().SetEffects(CFE_BOLD, 7);
    EXPECT_TRUE(host.sink.notified.empty());
}

TEST_F(CharFormatTest, ZeroAsksForTheDefault) {
    // The default-format object takes its defaults from the runtime font (which every setter then
    // makes equal to the format again, so each call starts from a font of its own).
    auto runtimeFont = [&] {
        host.font.name = "Liberation Mono";
        host.font.size = 13;
        host.font.style = 600;
        host.font.charset = 238;
    };
    // Each default-asking call happens right after the runtime font is set, since the call before
    // it rewrote that font. An empty face, size 0, weight 0 and charset 1 each ask for the
    // default.
    runtimeFont();
    def().SetFace("");
    runtimeFont();
    def().SetSize(0);
    runtimeFont();
    def().SetWeight(0);
    runtimeFont();
    def().SetCharset(1);
    char face[32];
    def().GetFace(sizeof face, face);
    EXPECT_STREQ(face, "Liberation Mono");
    EXPECT_EQ(def().GetSize(), 13);
    EXPECT_EQ(def().GetWeight(), 600);
    EXPECT_EQ(def().GetCharset(), 238);

    // The selection-format object takes them from the default-format object.
    sel().SetFace("Liberation Sans");
    sel().SetSize(30);
    sel().SetWeight(800);
    sel().SetCharset(161);
    // A null face asks for the default just as an empty one does.
    sel().SetFace(nullptr);
    sel().SetSize(0);
    sel().SetWeight(0);
    sel().SetCharset(1);
    sel().GetFace(sizeof face, face);
    EXPECT_STREQ(face, "Liberation Mono");
    EXPECT_EQ(sel().GetSize(), 13);
    EXPECT_EQ(sel().GetWeight(), 600);
    EXPECT_EQ(sel().GetCharset(), 238);
}

TEST_F(CharFormatTest, DefaultSizeOfAFontWithoutHeightChangesNothing) {
    def().SetSize(17);
    host.font.size = 0;
    host.sink.clear();
    // With a font height of 0 there is no default to take, so the size stays 17 and nothing is
    // notified.
    def().SetSize(0);
    EXPECT_EQ(def().GetSize(), 17);
    EXPECT_TRUE(host.sink.notified.empty());
    // A pixel height counts at the device's resolution.
    host.fontHeight = -32;
    def().SetSize(0);
    const int dpi = host.GetDeviceDC(kScreenDevice)->logicalDpiY();
    // A pixel height of -32 means 32 pixels, turned into points at the screen's resolution: 24
    // points at 96 dpi.
    EXPECT_EQ(def().GetSize(), mulDiv(32, 72, dpi));
}

TEST_F(CharFormatTest, SetFromFontTakesTheWholeFontQuietly) {
    sel().SetEffects(CFE_BOLD | CFE_SUPERSCRIPT, EffectOp::Set);
    sel().SetBackColor(0x00FF00);
    host.sink.clear();
    LogFont font;
    std::snprintf(font.faceName, sizeof font.faceName, "Liberation Sans");
    font.height = -16;
    font.weight = 400;
    font.italic = 1;
    font.charSet = 0;
    // Quietly means no notification and no runtime-font update. Bold and superscript are replaced
    // by the font's effects, the background becomes automatic, and the height of 16 pixels becomes
    // mulDiv(16, 1440, dpi) twips, 240 at 96 dpi.
    sel().SetFromFont(font, 0x0000FF);
    const int dpi = host.GetDeviceDC(kScreenDevice)->logicalDpiY();
    const CharFormat2 cf = engineFormat(SCF_SELECTION);
    EXPECT_EQ(cf.yHeight, mulDiv(16, 1440, dpi));
    EXPECT_STREQ(cf.szFaceName, "Liberation Sans");
    EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_SUPERSCRIPT), CFE_ITALIC);
    EXPECT_TRUE(cf.dwEffects & CFE_AUTOBACKCOLOR);
    EXPECT_EQ(cf.crTextColor, 0x0000FFu);
    EXPECT_EQ(sel().LastTextColor(), 0x0000FF);
    EXPECT_EQ(host.sink.count(NotifyFlag::CharFormat), 0);
    EXPECT_TRUE(host.runtimeFonts.empty());
    // A colour of -1 is automatic.
    sel().SetFromFont(font, kAutomaticColor);
    EXPECT_TRUE(sel().GetEffects() & CFE_AUTOCOLOR);
}

TEST_F(CharFormatTest, NewObjectsStartFromTheRuntimeFontAndTheDefaultFormat) {
    FakeHost other;
    other.font.name = "Liberation Mono";
    other.font.size = 15;
    other.font.style = 700 | 0x1000;
    other.fontColor = 0x00AA00;
    // The fields are set before initFormats, so both objects start from this runtime font and
    // colour.
    other.initFormats();
    ICharFormat& d = *other.GetCharFormat(true);
    ICharFormat& s = *other.GetCharFormat(false);
    char face[32];
    d.GetFace(sizeof face, face);
    EXPECT_STREQ(face, "Liberation Mono");
    EXPECT_EQ(d.GetSize(), 15);
    EXPECT_EQ(d.GetStyle(), 700 | 0x1000);
    EXPECT_EQ(d.GetColor(), 0x00AA00);
    // The selection object takes the default format and the last colours.
    s.GetFace(sizeof face, face);
    EXPECT_STREQ(face, "Liberation Mono");
    EXPECT_EQ(s.GetSize(), 15);
    EXPECT_EQ(s.GetColor(), 0x00AA00);
    EXPECT_EQ(s.LastTextColor(), 0x00AA00);
    EXPECT_EQ(s.LastBackColor(), d.LastBackColor());
    // Creating them tells the sink of no format change.
    EXPECT_EQ(other.sink.count(NotifyFlag::CharFormat), 0);
    EXPECT_TRUE(other.runtimeFonts.empty());

    // A copy made from a template's default format takes that format.
    FakeHost copy;
    copy.font.name.clear();
    copy.font.size = 0;
    // The host copy has an empty face and size 0, so the face and colour can only have come from
    // the template d.
    auto copied = makeCharFormat(copy, copy, FormatScope::Default, &d);
    copied->GetFace(sizeof face, face);
    EXPECT_STREQ(face, "Liberation Mono");
    EXPECT_EQ(copied->GetColor(), 0x00AA00);
    EXPECT_EQ(copied->LastTextColor(), 0x00AA00);
}

TEST_F(CharFormatTest, LongFaceNamesAreCutAtACharacterBoundary) {
    // 30 ASCII bytes and a two-byte character: the character does not fit into 31 bytes.
    const std::string name = std::string(30, 'a') + "\xC3\xA9";
    sel().SetFace(name.c_str());
    char face[64];
    // 30 is returned because the two-byte character after the 30 ASCII bytes would not fit whole.
    EXPECT_EQ(sel().GetFace(sizeof face, face), 30);
    EXPECT_EQ(std::string(face), std::string(30, 'a'));
    char small[4];
    // A 4-byte buffer holds 3 characters and the terminating null; a size of 0 copies nothing and
    // returns 0.
    EXPECT_EQ(sel().GetFace(sizeof small, small), 3);
    EXPECT_STREQ(small, "aaa");
    EXPECT_EQ(sel().GetFace(0, small), 0);
}

} // namespace
