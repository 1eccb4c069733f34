/*
 * Pins the numbers and texts behind the sequencer's tool bar: labels, menu entries with their
 * ticks, the pattern length a menu choice leads to, and the page buttons. The functions take a
 * PatternTiming or plain integers and give back values, so no component is built. Bars, resolution
 * and signature all act on the length in steps, which may not pass 64.
 */
#include "VXD/gui/views/sequencer/SequencerToolBarLogic.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using L = SequencerToolBarLogic;

namespace
{
PatternTiming Timing (int resolution, int length, int numerator = 4, int denominator = 4)
{
    return PatternTiming::FromBytes (resolution, length, numerator, denominator);
}
// Indexes into the resolution list, not note values: 5 reads 1/16 and 7 is 1/32.
constexpr int sixteenths = 5, thirtySeconds = 7;
} // namespace

TEST (SequencerToolBarLogicTest, TextsShowTheSignatureResolutionBarsBankAndPattern)
{
    EXPECT_EQ (L::ResolutionText (sixteenths), "1/16");
    EXPECT_EQ (L::ResolutionText (0), "1/2");
    EXPECT_EQ (L::ResolutionText (10), "1/128");
    EXPECT_EQ (L::BankText (3), "D");
    EXPECT_EQ (L::PatternText (15), "16");
    struct Case
    {
        int resolution, length, numerator, denominator, bars;
    };
    // A started bar counts as a bar here: 20 steps of 16 give 2. In 6/8 a bar is 12 sixteenths, so
    // 12 steps fill one, and a signature of 0/0 still gives an answer.
    const Case cases[] = { { sixteenths, 16, 4, 4, 1 }, { sixteenths, 20, 4, 4, 2 }, { sixteenths, 64, 4, 4, 4 },
                           { sixteenths, 12, 6, 8, 1 }, { 0, 1, 4, 4, 1 },            { sixteenths, 16, 0, 0, 1 } };
    for (const Case& c : cases)
        EXPECT_EQ (L::BarsText (Timing (c.resolution, c.length, c.numerator, c.denominator)), c.bars)
            << c.length << " at " << c.numerator << "/" << c.denominator;
    EXPECT_EQ (L::FieldBounds (L::resolutionField), juce::Rectangle<int> (112, 5, 61, 17));
    EXPECT_TRUE (L::FieldBounds (L::fieldCount).isEmpty());
}

TEST (SequencerToolBarLogicTest, TheMenusOfferOnlyLengthsWithinSixtyFourSteps)
{
    // The bars: 3 bars of 16 steps; a started bar is ticked as its whole bars only.
    EXPECT_EQ (L::BarsLength (Timing (sixteenths, 16), 3), 48);
    // 5 bars would take 80 steps, so the answer is 0.
    EXPECT_EQ (L::BarsLength (Timing (sixteenths, 16), 5), 0);
    EXPECT_EQ (L::BarsMenu (Timing (sixteenths, 20)).TickedId(), 1);
    EXPECT_EQ (L::BarsMenu (Timing (sixteenths, 16)).Ids(), (std::vector<int> { 1, 2, 3, 4 }));

    // The resolution keeps the bars: 2 bars at 1/32 are 64 steps; with 3 bars the menu ends at 1/16.
    EXPECT_EQ (L::ResolutionLength (Timing (sixteenths, 32), thirtySeconds, 2), 64);
    // Index 10 is 1/128, where 2 bars would need 256 steps.
    EXPECT_EQ (L::ResolutionLength (Timing (sixteenths, 32), 10, 2), 64) << "never past 64";
    EXPECT_EQ (L::ResolutionLength (Timing (sixteenths, 16, 3, 4), 2, 1), 5) << "a fraction of a step is raised";
    EXPECT_EQ (L::ResolutionMenu (Timing (sixteenths, 48)).Ids(), (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
    // Menu ids start at 1, one above the resolution index.
    EXPECT_EQ (L::ResolutionMenu (Timing (sixteenths, 48)).TickedId(), sixteenths + 1);

    // The numerator never past 16, the denominator nothing for a pattern shorter than a bar.
    const MenuItems numerators = L::NumeratorMenu (Timing (sixteenths, 16));
    EXPECT_EQ (numerators.items.size(), 16u);
    EXPECT_EQ (numerators.TickedId(), 4);
    EXPECT_EQ (L::NumeratorLength (Timing (sixteenths, 16), 3), 12);
    // Two bars grow by 2 x 4 steps with each beat, so 64 steps allow 8 beats.
    EXPECT_EQ (L::NumeratorMenu (Timing (sixteenths, 32)).items.size(), 8u);
    EXPECT_TRUE (L::DenominatorMenu (Timing (sixteenths, 8)).items.empty());
    EXPECT_EQ (L::DenominatorMenu (Timing (sixteenths, 16)).Ids(), (std::vector<int> { 1, 2, 4, 8, 16 }));
    // 4/8 is half as long as 4/4: 4 x 2 sixteenths.
    EXPECT_EQ (L::DenominatorLength (Timing (sixteenths, 16), 8), 8);

    EXPECT_EQ (L::LengthMenu (17).items.size(), 64u);
    EXPECT_EQ (L::LengthMenu (17).TickedId(), 17);
    EXPECT_EQ (L::BankMenu (2).TickedId(), 3);
    EXPECT_EQ (L::PatternMenu (0).items.back().text, "16");
}

TEST (SequencerToolBarLogicTest, PageButtonsAreEnabledAsFarAsTheLengthReaches)
{
    // A page opens with its first step: 16 steps need one page, 17 need two.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 1 }, { 16, 1 }, { 17, 2 }, { 48, 3 }, { 49, 4 }, { 64, 4 } };
    for (const auto& [length, pages] : cases)
        for (int page = 0; page < 4; ++page)
            EXPECT_EQ (L::IsPageEnabled (page, length), page < pages) << length << " page " << page;
    EXPECT_EQ (L::PageButtonPosition (3), juce::Point<int> (531, 0));
}
