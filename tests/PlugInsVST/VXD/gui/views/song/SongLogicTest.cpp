/*
 * Checks the arithmetic and texts of the song page without a component: where bars lie and which
 * one a point hits, where a drag may drop, how hints name bars, how long a song lasts and which
 * circle keys blink. Bars and patterns are counted from 0 in the code and from 1 in the texts.
 * Pattern numbers run through four banks of 16, so 31 is B16. The song summary asks a callback for
 * a pattern's timing, which lets the tests choose it freely.
 */
#include "VXD/gui/views/song/PatternCircleLayout.h"
#include "VXD/gui/views/song/SongChainGeometry.h"
#include "VXD/gui/views/song/SongChainTexts.h"
#include "VXD/gui/views/song/SongSummary.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using G = SongChainGeometry;

TEST (SongChainGeometryTest, BarsLieInFourRowsOfSixteenAndAPointNamesItsBar)
{
    const int w = 50, h = 40;
    EXPECT_EQ (G::ButtonPosition (0, w, h), juce::Point<int> (7, 15));
    // Bar 17 is column 1 of row 1. Columns lie 51 apart, the button's 50 plus a pixel, and rows 60
    // apart.
    EXPECT_EQ (G::ButtonPosition (17, w, h), juce::Point<int> (51 + 7, 60 + 15));
    EXPECT_EQ (G::LabelBounds (17, w, h), juce::Rectangle<int> (58, 63, 51, 10));
    EXPECT_EQ (G::SelectionArea (18, 3, w, h), juce::Rectangle<int> (102 + 7, 75, 153, 60));

    const int width = 890, height = 240;
    EXPECT_EQ (G::BarAt (0, 0, width, height), 0);
    EXPECT_EQ (G::BarAt (799, 0, width, height), 15);
    EXPECT_EQ (G::BarAt (60, 70, width, height), 17);
    EXPECT_EQ (G::BarAt (10, 239, width, height), 48);
    // The result is not cut to the chain's range, so a caller has to check it before use.
    EXPECT_GT (G::BarAt (880, 239, width, height), 63) << "past the grid maps past bar 63";
    // No height means no row to divide by; -1 stands for no bar.
    EXPECT_EQ (G::BarAt (5, 5, width, 0), -1);
}

TEST (SongChainGeometryTest, ADragLandsInTheGapBeforeABarOrOnTheRightHalfOfABarInsideTheChain)
{
    const int w = 50, viewHeight = 240, length = 8;
    struct Case
    {
        int x, y;
        G::DropPlace::Kind kind;
        int bar;
    };
    // Left edge of bar 5's cell. Its button starts 7 pixels in and is 50 wide, so its middle is at
    // 7 + 25 = 32, the last offset that inserts; 33 is the first that pastes.
    const int e5 = 51 * 5;
    const Case cases[] = {
        { e5 + 8, 10, G::DropPlace::insert, 5 },      // the gap between bar 4 and bar 5: a new bar 5
        { e5 + 32, 10, G::DropPlace::insert, 5 },
        { e5 + 33, 10, G::DropPlace::paste, 5 },      // the right half of bar 5 replaces it
        { e5 + 58, 10, G::DropPlace::paste, 5 },
        { 51 * 8 + 10, 10, G::DropPlace::insert, 8 }, // the gap after the last bar appends
        { 51 * 8 + 40, 10, G::DropPlace::none, -1 },  // no bar 8 to paste on
        { 51 * 9 + 10, 10, G::DropPlace::none, -1 },  // beyond the append gap
        { e5 + 10, 70, G::DropPlace::none, -1 },      // the second row holds no bar of a chain of 8
    };
    for (const Case& c : cases)
    {
        const G::DropPlace place = G::DropPlaceAt (c.x, c.y, viewHeight, w, length);
        EXPECT_EQ (place.kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ (place.bar, c.bar) << c.x << "," << c.y;
    }
    // A full chain has no gap past bar 63.
    const G::DropPlace full = G::DropPlaceAt (51 * 15 + 40, 200, viewHeight, w, 64);
    // y 200 is in the fourth row and x is 40 pixels into column 15: 3 x 16 + 15 = 63, on the right
    // half.
    EXPECT_EQ (full.kind, G::DropPlace::paste);
    EXPECT_EQ (full.bar, 63);
    // Sweeps well past the sixteen columns, which end near 16 x 51 = 816; ASSERT stops at the
    // first bad point.
    for (int x = 0; x < 1200; x += 3)
        for (int y = 0; y < viewHeight; y += 7)
            ASSERT_LE (G::DropPlaceAt (x, y, viewHeight, w, 64).bar, 63) << x << "," << y;
}

TEST (SongChainTextsTest, HintsAndTheClipboardLineNameBarsAndPatterns)
{
    EXPECT_EQ (SongChainTexts::ClipboardText ({ 0, 1, 31 }), "3 copied: [A1][A2][B16]");
    EXPECT_EQ (SongChainTexts::ClipboardText ({}), "");
    EXPECT_EQ (SongChainTexts::PatternName (63), "D16");
    EXPECT_EQ (SongChainTexts::PatternName (-1), "");
    EXPECT_EQ (SongChainTexts::PatternName (64), "");
    EXPECT_EQ (SongChainTexts::InsertHint (5), "Insert selection at  bar 6");
    EXPECT_EQ (SongChainTexts::PasteHint (2, 1), "Paste selection on bar 3");
    // The second number is a count: 3 bars from bar 2 are shown as 3 to 5.
    EXPECT_EQ (SongChainTexts::PasteHint (2, 3), "Paste selection on bars [3-5]");
}

TEST (SongSummaryTest, TheSummaryCountsWholeBarsAndTimeAndNeverDividesByZero)
{
    const auto sixteen = [] (int) { return PatternTiming::FromBytes (5, 16, 4, 4); };
    const auto twelve = [] (int) { return PatternTiming::FromBytes (5, 12, 4, 4); };

    const SongSummary::Result one = SongSummary::Count ({ 0 }, 120.0, sixteen);
    EXPECT_EQ (one.bars, 1);
    EXPECT_EQ (one.steps, 16);
    // 16 sixteenths are 4 beats, at 120 a minute 2 seconds.
    EXPECT_DOUBLE_EQ (one.seconds, 2.0);
    EXPECT_EQ (SongSummary::Count ({ 0, -1, 3 }, 120.0, sixteen).bars, 2) << "empty bars count nothing";
    // The count is cut down, 12 / 16 = 0, where the tool bar's bar text rounds a started bar up.
    EXPECT_EQ (SongSummary::Count ({ 0 }, 120.0, twelve).bars, 0) << "a 12-step pattern adds no bar";

    const SongSummary::Texts texts = SongSummary::Make ("Song", "127", 0.0f, { 0 }, sixteen);
    EXPECT_EQ (texts.tempo, "127.0 bpm");
    EXPECT_EQ (texts.madeOf, "1 patterns | 1 bars | 16 steps");
    EXPECT_EQ (texts.song, "Song");
    EXPECT_EQ (SongSummary::Make ("Song", "120", 0.0f, { 0 }, sixteen).length, "0:02");
    EXPECT_EQ (SongSummary::LengthText (125.7), "2:05");

    // Tempo 0 or none takes the tempo parameter's law, 10 + 290 v.
    EXPECT_DOUBLE_EQ (SongSummary::Tempo ("0", 0.5f), 155.0);
    EXPECT_DOUBLE_EQ (SongSummary::Tempo ("", 0.0f), 10.0);
    // Text that parses as not-a-number must not get through: it goes the same way as 0, here 10 +
    // 290 x 1.
    EXPECT_DOUBLE_EQ (SongSummary::Tempo ("nan", 1.0f), 300.0);
    EXPECT_DOUBLE_EQ (SongSummary::TempoOfParameter (2.0f), 300.0);
    const SongSummary::Texts zeroTempo = SongSummary::Make ("S", "0", 0.0f, { 0 }, sixteen);
    EXPECT_EQ (zeroTempo.tempo, "10.0 bpm");
    // 4 beats at 10 a minute take 24 seconds.
    EXPECT_EQ (zeroTempo.length, "0:24");

    // Signatures whose numerator x 4 / denominator is 0 as a whole number, and zero bytes.
    for (const auto& timing : { PatternTiming::FromBytes (5, 16, 1, 8), PatternTiming::FromBytes (5, 16, 1, 16),
                                PatternTiming::FromBytes (5, 16, 0, 0), PatternTiming::FromBytes (200, 0, 255, 255) })
    {
        const SongSummary::Result r = SongSummary::Count ({ 0, 1 }, 120.0, [&] (int) { return timing; });
        EXPECT_TRUE (std::isfinite (r.seconds));
        EXPECT_GE (r.bars, 0);
        EXPECT_LT (r.bars, 1000);
    }
    // Count gets the tempo 0 raw here, without the fallback Make applies, and must answer with
    // nothing counted.
    EXPECT_EQ (SongSummary::Count ({ 0 }, 0.0, sixteen).steps, 0);
}

TEST (PatternCircleLayoutTest, KeysLieOnTheCircleAndTheirBlinkFollowsThePlayingEntry)
{
    EXPECT_EQ (PatternCircleLayout::BankPosition (2), juce::Point<int> (6, 109));
    EXPECT_EQ (PatternCircleLayout::PatternPosition (0), juce::Point<int> (132, 3));
    EXPECT_EQ (PatternCircleLayout::PatternPosition (15), juce::Point<int> (94, 6));

    PatternCircleLayout::Blink none;
    const auto exclusive = PatternCircleLayout::BlinkFor (true, 16 + 3, true, none);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (exclusive.patterns[(size_t) i], i == 3);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (exclusive.banks[(size_t) b], b == 1);

    // Pattern 5 lies in bank 0. The former state is passed in and added to, so both banks blink.
    const auto added = PatternCircleLayout::BlinkFor (true, 5, false, exclusive);
    EXPECT_TRUE (added.patterns[3]) << "not exclusive: the others keep theirs";
    EXPECT_TRUE (added.patterns[5]);
    EXPECT_TRUE (added.banks[0] && added.banks[1]);
    // Switching off exclusively clears pattern 3 too, not just the 5 that is named.
    const auto off = PatternCircleLayout::BlinkFor (false, 5, true, added);
    for (bool p : off.patterns)
        EXPECT_FALSE (p);
}
