/*
 * Tests the tab-stop list and the paragraph helpers against FakeHost's engine. The list is edited
 * on its own, with indexes counted from 1, and reaches the engine only through Apply; Read loads
 * it back from the engine. Positions convert between units on the way in and out, and the kind
 * bits above kTabAlignmentShift stay with a stop that is added back at its old place. Without a
 * window the list still works but never reaches the engine. The paragraph helpers cover alignment,
 * numbering that depends on the engine version, and indents where kNotGiven leaves a value
 * unchanged.
 */
#include "host_fakes.h"

using namespace richtexttest;
using namespace richedit;

namespace {

class TabStopsTest : public HostTest {
protected:
    // Three paragraphs with the caret at the start, so paragraph operations apply to the first;
    // the sink is cleared so counts cover only the test's own calls.
    void SetUp() override {
        HostTest::SetUp();
        host.initFormats();
        host.type("one\rtwo\rthree");
        host.Select(0, 0);
        host.sink.clear();
    }
    ITabStops& tabs() { return *host.GetTabStops(); }
    ParaFormat2 engineParagraph() {
        // PFM_ALL2 asks the engine for every field.
        ParaFormat2 pf;
        pf.dwMask = PFM_ALL2;
        host.engine()->getParaFormat(pf);
        return pf;
    }

    FakeHost host;
};

TEST_F(TabStopsTest, AtMostThirtyTwoStopsInTheOrderAdded) {
    EXPECT_EQ(tabs().Count(), 0);
    // Positions are added in falling order and the list keeps that order rather than sorting; the
    // 33rd Add is refused, and stop 32 is 2000 - 310 = 1690.
    for (int i = 0; i < kMaxTabStops; ++i)
        EXPECT_TRUE(tabs().Add(2000 - i * 10, kTwips));
    EXPECT_FALSE(tabs().Add(5000, kTwips));
    EXPECT_EQ(tabs().Count(), 32);
    EXPECT_EQ(tabs().Get(1, kTwips), 2000);
    EXPECT_EQ(tabs().Get(32, kTwips), 2000 - 31 * 10);
}

TEST_F(TabStopsTest, IndexesOutsideTheListAreIgnored) {
    tabs().Add(100, kTwips);
    tabs().Add(300, kTwips);
    tabs().Add(200, kTwips);
    // Indexes run from 1 to Count(), so 0 and 4 are outside a three-stop list and are ignored; Get
    // gives 0 for them.
    tabs().Delete(0);
    tabs().Delete(4);
    tabs().Set(0, 999, kTwips);
    tabs().Set(4, 999, kTwips);
    EXPECT_EQ(tabs().Count(), 3);
    EXPECT_EQ(tabs().Get(0, kTwips), 0);
    EXPECT_EQ(tabs().Get(4, kTwips), 0);

    // Deleting stop 2 (300) moves 200 up to index 2.
    tabs().Delete(2);
    ASSERT_EQ(tabs().Count(), 2);
    EXPECT_EQ(tabs().Get(1, kTwips), 100);
    EXPECT_EQ(tabs().Get(2, kTwips), 200);
    tabs().Set(2, 250, kTwips);
    EXPECT_EQ(tabs().Get(2, kTwips), 250);
}

TEST_F(TabStopsTest, PositionsConvertWithTheUnits) {
    // 1000 hundredths of a millimetre is 10 mm, or 10 / 25.4 × 1440 = 566.9 twips, rounded to 567;
    // going back, 1440 twips is 2540 hundredths of a millimetre.
    tabs().Add(1000, kHundredthsMm);    // 567 twips
    tabs().Add(1000, kThousandthsInch); // 1440 twips
    tabs().Add(1000, kDefaultUnit);     // the edit object's unit: hundredths of a millimetre
    EXPECT_EQ(tabs().Get(1, kTwips), 567);
    EXPECT_EQ(tabs().Get(2, kTwips), 1440);
    EXPECT_EQ(tabs().Get(3, kTwips), 567);
    EXPECT_EQ(tabs().Get(2, kHundredthsMm), 2540);
    host.SetUnit(kThousandthsInch);
    EXPECT_EQ(tabs().Get(2, kDefaultUnit), 1000);
}

TEST_F(TabStopsTest, ApplyAndReadGoThroughTheEngine) {
    tabs().Add(720, kTwips);
    tabs().Add(1440, kTwips);
    EXPECT_TRUE(tabs().Apply());
    // A single Apply of two stops sends one ParaFormat notification.
    EXPECT_EQ(host.sink.count(NotifyFlag::ParaFormat), 1);
    ParaFormat2 pf = engineParagraph();
    ASSERT_EQ(pf.cTabCount, 2);
    EXPECT_EQ(pf.rgxTabs[0], 720);
    EXPECT_EQ(pf.rgxTabs[1], 1440);

    // With no list to copy, makeTabStops reads the engine's stops; given one, it copies that list.
    auto other = makeTabStops(host, host, nullptr);
    EXPECT_EQ(other->Count(), 2);
    EXPECT_EQ(other->Get(2, kTwips), 1440);
    auto copy = makeTabStops(host, host, other.get());
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Get(1, kTwips), 720);

    // Clearing the list (not the engine), then applying it, removes the stops.
    tabs().Clear();
    EXPECT_EQ(engineParagraph().cTabCount, 2);
    EXPECT_TRUE(tabs().Apply());
    EXPECT_EQ(engineParagraph().cTabCount, 0);
}

TEST_F(TabStopsTest, StopsReadFromADocumentKeepTheirKindButReportTheirPosition) {
    ParaFormat2 pf;
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = 1;
    // The bits above kTabAlignmentShift carry the stop's kind; Get strips them and reports the
    // position alone.
    pf.rgxTabs[0] = 1440 | (3 << kTabAlignmentShift); // a decimal tab
    host.engine()->setParaFormat(pf);
    ASSERT_TRUE(tabs().Read());
    EXPECT_EQ(tabs().Get(1, kTwips), 1440);
    tabs().Add(2880, kTwips);
    tabs().Apply();
    // The stop that was read keeps its kind bits through Apply, next to the plain stop added after
    // it.
    EXPECT_EQ(engineParagraph().rgxTabs[0], 1440 | (3 << kTabAlignmentShift));
}

// The Tabs dialog clears the list and adds back what its rows hold: a stop added again at its old
// place is again the kind it was, a moved or new one is a plain left stop, and a second Clear
// remembers only what it took away.
TEST_F(TabStopsTest, StopsClearedAndAddedAgainAtTheirPlaceKeepTheirKind) {
    const std::int32_t decimal = 1440 | (3 << kTabAlignmentShift);
    // The kind bits mark a right stop here, next to the decimal stop above.
    const std::int32_t right = 2880 | (2 << kTabAlignmentShift);
    ParaFormat2 pf;
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = 2;
    pf.rgxTabs[0] = decimal;
    pf.rgxTabs[1] = right;
    host.engine()->setParaFormat(pf);
    ASSERT_TRUE(tabs().Read());

    tabs().Clear();
    tabs().Add(1440, kTwips); // where the decimal stop was
    tabs().Add(3000, kTwips); // the right stop, moved
    tabs().Add(4320, kTwips); // new
    ASSERT_TRUE(tabs().Apply());
    ParaFormat2 got = engineParagraph();
    ASSERT_EQ(got.cTabCount, 3);
    EXPECT_EQ(got.rgxTabs[0], decimal);
    EXPECT_EQ(got.rgxTabs[1], 3000);
    EXPECT_EQ(got.rgxTabs[2], 4320);

    tabs().Clear(); // takes away the decimal, 3000 and 4320 stops: the right stop is forgotten
    tabs().Add(1440, kTwips);
    tabs().Add(2880, kTwips);
    ASSERT_TRUE(tabs().Apply());
    got = engineParagraph();
    ASSERT_EQ(got.cTabCount, 2);
    EXPECT_EQ(got.rgxTabs[0], decimal);
    EXPECT_EQ(got.rgxTabs[1], 2880) << "no longer remembered as a right stop";
}

TEST_F(TabStopsTest, WithoutAWindowTheListStillWorksButNeverReachesTheEngine) {
    // Built with false, the host has no window, so Apply and Read fail and no notification is
    // sent.
    FakeHost bare(false);
    bare.initFormats();
    ITabStops& list = *bare.GetTabStops();
    EXPECT_TRUE(list.Add(100, kTwips));
    EXPECT_EQ(list.Get(1, kTwips), 100);
    EXPECT_FALSE(list.Apply());
    EXPECT_FALSE(list.Read());
    EXPECT_TRUE(bare.sink.notified.empty());
}

// ---- paragraph operations ---------------------------------------------------------------------

TEST_F(TabStopsTest, AlignmentOutsideTheFourKnownSetsLeft) {
    // Setting the alignment must leave the engine's typography options as they were.
    host.engine()->setTypographyOptions(0, TO_ADVANCEDTYPOGRAPHY);
    setParagraphAlignment(host, host, PFA_CENTER);
    EXPECT_EQ(host.engine()->getTypographyOptions(), TO_ADVANCEDTYPOGRAPHY);
    EXPECT_EQ(paragraphAlignment(host, host), PFA_CENTER);
    EXPECT_EQ(host.sink.count(NotifyFlag::ParaFormat), 1);
    for (int a : {7, 5, 0, -3}) {
        // Setting right first makes a left result prove the fallback, not a value left over.
        setParagraphAlignment(host, host, PFA_RIGHT);
        setParagraphAlignment(host, host, a);
        EXPECT_EQ(paragraphAlignment(host, host), PFA_LEFT) << a;
    }
    FakeHost bare(false);
    EXPECT_EQ(paragraphAlignment(bare, bare), PFA_LEFT);
}

TEST_F(TabStopsTest, NumberingFollowsTheEngineVersion) {
    // On the older engine, lettered numbering is applied as a bullet, and setParagraphNumbering
    // returns what it applied; 0 turns numbering off.
    FakeHost old(true, kEngineVersion20);
    old.type("item");
    EXPECT_EQ(setParagraphNumbering(old, old, PFN_LCLETTER), PFN_BULLET);
    EXPECT_EQ(paragraphNumbering(old, old), PFN_BULLET);
    EXPECT_EQ(old.sink.count(NotifyFlag::ParaFormat), 1);
    EXPECT_EQ(setParagraphNumbering(old, old, 0), 0);
    EXPECT_EQ(paragraphNumbering(old, old), 0);

    EXPECT_EQ(setParagraphNumbering(host, host, PFN_LCLETTER), PFN_LCLETTER);
    EXPECT_EQ(paragraphNumbering(host, host), PFN_LCLETTER);
    EXPECT_EQ(setParagraphNumbering(host, host, PFN_ARABIC), PFN_ARABIC);
    const ParaFormat2 pf = engineParagraph();
    EXPECT_EQ(pf.wNumbering, PFN_ARABIC);
    // The newer engine takes the numbering as asked, starting from 1.
    EXPECT_EQ(pf.wNumberingStart, 1);

    FakeHost bare(false);
    // Without a window, setting returns -1 and reading gives 0.
    EXPECT_EQ(setParagraphNumbering(bare, bare, PFN_BULLET), -1);
    EXPECT_EQ(paragraphNumbering(bare, bare), 0);
}

TEST_F(TabStopsTest, IndentsInUnitsWithValuesLeftAlone) {
    // The arguments are offset, right and start indent: 500, 1000 and 2000 hundredths of a
    // millimetre become 283, 567 and 1134 twips after rounding.
    setParagraphIndents(host, host, 500, 1000, 2000, kHundredthsMm);
    EXPECT_EQ(host.sink.count(NotifyFlag::ParaFormat), 1);
    ParaFormat2 pf = engineParagraph();
    EXPECT_EQ(pf.dxOffset, 283);
    EXPECT_EQ(pf.dxRightIndent, 567);
    EXPECT_EQ(pf.dxStartIndent, 1134);

    // kNotGiven leaves the offset and the start indent; only the right indent changes, to 1440.
    setParagraphIndents(host, host, kNotGiven, 1440, kNotGiven, kTwips);
    std::int32_t offset = 0, right = 0, start = 0;
    EXPECT_EQ(paragraphIndents(host, host, &offset, &right, &start, kTwips),
              PFM_OFFSET | PFM_RIGHTINDENT | PFM_STARTINDENT);
    EXPECT_EQ(offset, 283);
    EXPECT_EQ(right, 1440);
    EXPECT_EQ(start, 1134);
    // Nothing given: nothing sent.
    host.sink.clear();
    setParagraphIndents(host, host, kNotGiven, kNotGiven, kNotGiven, kTwips);
    EXPECT_TRUE(host.sink.notified.empty());

    // Only the outputs asked for, in the edit object's unit by default.
    std::int32_t untouched = -7;
    // Only the outputs passed in are filled, and the returned mask names them; in the default
    // unit, 1440 twips is 2540 hundredths of a millimetre.
    EXPECT_EQ(paragraphIndents(host, host, nullptr, &right, nullptr, kDefaultUnit), PFM_RIGHTINDENT);
    EXPECT_EQ(right, 2540);
    FakeHost bare(false);
    // Without a window nothing is filled, the mask is 0 and the outputs keep their values.
    EXPECT_EQ(paragraphIndents(bare, bare, &untouched, &untouched, &untouched, kTwips), 0u);
    EXPECT_EQ(untouched, -7);
}

} // namespace
