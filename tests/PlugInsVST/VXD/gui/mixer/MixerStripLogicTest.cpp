/*
 * Checks the mixer's plain arithmetic without building a view: which parameter a strip's control
 * uses, what its labels say, how meter events are unpacked, where things sit and how many rows a
 * meter lights. Strips 0 to 15 are tracks, 16 and 17 the returns and 18 the master, and most
 * special cases below come from that split.
 */
#include "VXD/gui/mixer/AudioMeter.h"
#include "VXD/gui/mixer/MixerLayout.h"
#include "VXD/gui/mixer/MixerMeterReport.h"
#include "VXD/gui/mixer/MixerStripParameters.h"
#include "VXD/gui/mixer/MixerStripTexts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NORVELL_VEXEL;
using S = MixerStripParameters;

TEST (MixerStripParameters, EachStripBindsItsChannelsParameters)
{
    struct Case
    {
        int strip, volume, volumeMotion, pan, send1, send2, routing, bypass0, bypass1, kind0, kind1;
    };
    // Here -1 marks a control that the strip lacks. Neighbouring tracks lie 1 apart in volume,
    // pan, sends, routing and kind, but 12 apart in bypass: strip 15's first slot is 345 + 12 * 15
    // = 525.
    const Case cases[] = {
        { 0, 39, 3219, 57, 73, 89, 1735, 345, 537, 838, 854 },
        { 15, 54, 3234, 72, 88, 104, 1750, 525, 717, 853, 869 },
        { 16, 55, -1, -1, -1, -1, -1, 729, -1, 836, -1 },
        { 17, 56, -1, -1, -1, -1, -1, 741, -1, 837, -1 },
        { 18, 0, -1, -1, -1, -1, -1, 753, 765, 834, 835 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.strip);
        EXPECT_EQ (S::Volume (c.strip), c.volume);
        EXPECT_EQ (S::VolumeMotion (c.strip), c.volumeMotion);
        EXPECT_EQ (S::Pan (c.strip), c.pan);
        EXPECT_EQ (S::Send (c.strip, 0), c.send1);
        EXPECT_EQ (S::Send (c.strip, 1), c.send2);
        EXPECT_EQ (S::Routing (c.strip), c.routing);
        EXPECT_EQ (S::Bypass (c.strip, 0), c.bypass0);
        EXPECT_EQ (S::Bypass (c.strip, 1), c.bypass1);
        EXPECT_EQ (S::EffectKind (c.strip, 0), c.kind0);
        EXPECT_EQ (S::EffectKind (c.strip, 1), c.kind1);
    }
    EXPECT_EQ (S::PanMotion (3), 3238);
    EXPECT_EQ (S::SendMotion (3, 0), 3254);
    EXPECT_EQ (S::SendMotion (3, 1), 3270);
    // Strips outside 0 to 18 yield no parameter and no slots, so a loop over their slots does
    // nothing.
    for (int outside : { -1, 19, 200 })
    {
        EXPECT_EQ (S::Volume (outside), S::noParameter);
        EXPECT_EQ (S::SlotCount (outside), 0);
        EXPECT_EQ (S::Bypass (outside, 0), S::noParameter);
    }
}

TEST (MixerStripTexts, LabelsNamesAndRoutingReadAsTheStripShowsThem)
{
    EXPECT_EQ (MixerStripTexts::NumberText (0), "1");
    EXPECT_EQ (MixerStripTexts::NumberText (15), "16");
    EXPECT_EQ (MixerStripTexts::NumberText (16), "Return 1");
    EXPECT_EQ (MixerStripTexts::NumberText (17), "Return 2");
    EXPECT_EQ (MixerStripTexts::NumberText (18), "Master");
    EXPECT_EQ (MixerStripTexts::InitialNameText (3), "");
    EXPECT_EQ (MixerStripTexts::InitialNameText (17), "Return 2");
    // The arguments are the number of slots and the slot: a lone slot is just "FX", while a strip
    // with two numbers them from 1.
    EXPECT_EQ (MixerStripTexts::EffectButtonName (1, 0), "FX");
    EXPECT_EQ (MixerStripTexts::EffectButtonName (2, 1), "FX 2");

    const std::vector<std::pair<juce::String, juce::String>> drums {
        { "1", "BD" }, { "2", "SD" }, { "11", "RD" }, { "12", "RD" }, { "17", "SY" }, { "0", "" },
        { "", "" },    { "18", "" },  { "-3", "" },   { "abc", "" }, { "99999999999", "" },
    };
    // The attribute counts drums from 1 to 17. Zero, text, negative numbers and numbers too large
    // for an int all give an empty name.
    for (const auto& [attribute, shown] : drums)
        EXPECT_EQ (MixerStripTexts::DrumShortNameOf (attribute), shown) << attribute;

    EXPECT_EQ (MixerStripTexts::RoutingText (0), "Master");
    EXPECT_EQ (MixerStripTexts::RoutingText (1), "Out 2");
    EXPECT_EQ (MixerStripTexts::RoutingText (15), "Out 16");
    // The fraction is cut off, not rounded, and the result is held to 0 to 15; NaN falls back to
    // 0.
    EXPECT_EQ (MixerStripTexts::RoutingOf (2.7f), 2);
    EXPECT_EQ (MixerStripTexts::RoutingOf (-1.0f), 0);
    EXPECT_EQ (MixerStripTexts::RoutingOf (40.0f), 15);
    EXPECT_EQ (MixerStripTexts::RoutingOf (std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST (MixerMeterReport, EntriesAreReadTwoToAWordLowHalfFirst)
{
    std::vector<uint32_t> words (12, 0);
    words[0] = 83 | 23 << 8;
    // Entry e carries left -e and right -(e + 40).
    for (int e = 0; e < 22; ++e)
    {
        // The casts keep each negative level to its own byte, without sign bits spilling over the
        // rest. Entry 3 has left -3 (0xFD) and right -43 (0xD5), so 0xD5FD goes into the high half
        // of word 2.
        const uint32_t half = (uint32_t) (uint8_t) (int8_t) -e | (uint32_t) (uint8_t) (int8_t) -(e + 40) << 8;
        words[(size_t) (1 + e / 2)] |= e % 2 == 0 ? half : half << 16;
    }
    for (int strip = 0; strip < 19; ++strip)
    {
        const int entry = MixerMeterReport::EntryOfStrip (strip);
        EXPECT_EQ (entry, strip == 18 ? 20 : strip);
        int8_t left = 0, right = 0;
        ASSERT_TRUE (MixerMeterReport::Read (words.data(), (int) words.size(), entry, left, right));
        EXPECT_EQ (left, -entry);
        EXPECT_EQ (right, -(entry + 40));
    }
    int8_t left = 7, right = 7;
    // Entry 20 lies in word 1 + 20 / 2 = 11, which needs a length of 12. A failed read leaves both
    // outputs as they were.
    EXPECT_FALSE (MixerMeterReport::Read (words.data(), 11, 20, left, right)) << "the master's word is missing";
    EXPECT_FALSE (MixerMeterReport::Read (words.data(), 12, 22, left, right));
    EXPECT_FALSE (MixerMeterReport::Read (nullptr, 12, 0, left, right));
    EXPECT_EQ (left, 7);
    EXPECT_EQ (MixerMeterReport::EntryOfStrip (19), MixerMeterReport::noEntry);
}

TEST (MixerLayout, StripsAndTheirChildrenSitWhereThePageDrawsThem)
{
    // Tracks lie 38 px apart, so strip 15 starts at 5 + 15 * 38 = 575; the returns and the master
    // stand after wider gaps.
    EXPECT_EQ (MixerLayout::Strip (0), juce::Rectangle<int> (5, 0, 35, 375));
    EXPECT_EQ (MixerLayout::Strip (15), juce::Rectangle<int> (575, 0, 35, 375));
    EXPECT_EQ (MixerLayout::Strip (16), juce::Rectangle<int> (621, 0, 35, 375));
    EXPECT_EQ (MixerLayout::Strip (17), juce::Rectangle<int> (661, 0, 35, 375));
    EXPECT_EQ (MixerLayout::Strip (18), juce::Rectangle<int> (709, 0, 35, 375));
    EXPECT_TRUE (MixerLayout::Strip (19).isEmpty());
    EXPECT_EQ (MixerLayout::Fader (35), juce::Rectangle<int> (15, 236, 24, 130));
    EXPECT_EQ (MixerLayout::Meter (1), juce::Rectangle<int> (9, 241, 4, 115));
    EXPECT_EQ (MixerLayout::EffectButton (1), juce::Point<int> (1, 195));
    EXPECT_EQ (MixerLayout::SeparatorX (0), 41);
    EXPECT_EQ (MixerLayout::SeparatorX (14), 573);
    EXPECT_EQ (MixerLayout::SeparatorX (15), 615);
    EXPECT_EQ (MixerLayout::SeparatorX (16), 702);
}

TEST (AudioMeter, ShowsTheRowsItsLevelFillsFromTheBottom)
{
    EXPECT_EQ (AudioMeter::ShownRows (115, -1.0f), 0) << "a new meter shows nothing";
    EXPECT_EQ (AudioMeter::ShownRows (115, 0.0f), 0);
    // Half of 115 rows is 57.5, and the part row is not lit.
    EXPECT_EQ (AudioMeter::ShownRows (115, 0.5f), 57);
    EXPECT_EQ (AudioMeter::ShownRows (115, 1.0f), 115);
}
