/*
 * Pins down the lookups that tie a channel and slot to the effect kinds it offers and to its
 * parameter numbers. Kinds are checked as ordered lists and again one by one through the
 * availability query, so the two must agree. The parameter bases and the container lookup are
 * compared with literal numbers, including arguments that name no slot.
 */
#include "VXD/modules/effects/EffectSlotTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// Order counts in these three lists, because each is compared element by element with what the
// table offers.
const std::vector<int> trackKinds { 22, 23, 24, 63, 28, 32, 34, 40, 88, 89, 90, 91, 92, 94, 95, 96, 97, 98, 99 };
const std::vector<int> returnKinds { 22, 28, 30, 10, 88, 89, 90, 91, 92, 94, 95, 96, 97, 98, 99 };
const std::vector<int> masterKinds { 22, 23, 63, 32, 34, 30, 10, 88, 89, 90, 91, 92, 94, 95, 96, 97, 98, 99 };
} // namespace

TEST (EffectSlotTable, EachChannelOffersItsClassesKindsInMenuOrder)
{
    struct Case { int channel; const std::vector<int>* kinds; };
    const Case cases[] { { 0, &trackKinds }, { 7, &trackKinds }, { 15, &trackKinds }, { 16, &returnKinds },
                         { 17, &returnKinds }, { 18, &masterKinds } };
    for (const Case& c : cases)
    {
        const auto offered = EffectSlotTable::GetOfferedKinds (c.channel);
        EXPECT_EQ (std::vector<int> (offered.begin(), offered.end()), *c.kinds) << c.channel;
        // The range runs past both ends of the listed kinds, so gaps such as 93 and numbers
        // outside the table must be refused too.
        for (int kind = -2; kind < 110; ++kind)
        {
            const bool listed = std::find (c.kinds->begin(), c.kinds->end(), kind) != c.kinds->end();
            EXPECT_EQ (IsEffectTypeUnavailableForSlot (kind, c.channel), ! listed) << c.channel << " " << kind;
        }
    }
    // Channels run from 0 to 18; -1 and 19 lie just outside. Even kind 22, which all three lists
    // hold, is unavailable there.
    for (const int channel : { -1, 19, 100, INT_MIN })
    {
        EXPECT_TRUE (EffectSlotTable::GetOfferedKinds (channel).empty()) << channel;
        EXPECT_TRUE (IsEffectTypeUnavailableForSlot (22, channel)) << channel;
    }
}

TEST (EffectSlotTable, KnobParameterBases)
{
    struct Case { int channel; int slot; int knobs; int secondPage; };
    // On tracks, a channel step adds 12 to the knob base and 16 to the second page's: channel 5
    // gives 335 + 5 * 12 = 395 and 2407 + 5 * 16 = 2487. Slot 1 starts 16 channels further on, at
    // 335 + 192 = 527. Channel 16's slot 1 and channel 17's slot 0 share the same bases.
    const Case cases[] {
        { 0, 0, 335, 2407 },   { 0, 1, 527, 2663 },   { 5, 0, 395, 2487 },   { 15, 1, 707, 2903 },
        { 16, 0, 719, 2919 },  { 16, 1, 731, 2935 },  { 17, 0, 731, 2935 },  { 18, 0, 743, 2951 },
        { 18, 1, 755, 2967 },
        // Channel and slot pairs that name no slot give the channel back.
        { 16, 2, 16, 16 },     { 17, 1, 17, 17 },     { 18, 2, 18, 18 },     { 18, -1, 18, 18 },
        { 19, 0, 19, 19 },     { 3, 2, 3, 3 },        { -4, 0, -4, -4 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ (GetFxSlotParamBase (c.channel, c.slot, true), c.knobs) << c.channel << " " << c.slot;
        EXPECT_EQ (GetFxSlotParamBase (c.channel, c.slot, false), c.secondPage) << c.channel << " " << c.slot;
    }
}

TEST (EffectSlotTable, AutomationValueBasesOfTheTrackSlots)
{
    struct Case { int channel; int slot; int base; };
    // Track bases also step by 12 per channel, hence 15 * 12 = 180 for channel 15. Channels 16 and
    // 18 get their own number back, as do pairs that name no slot.
    const Case cases[] { { 0, 0, 3379 }, { 0, 1, 3571 }, { 15, 0, 3379 + 180 }, { 15, 1, 3571 + 180 },
                         { 16, 0, 16 },  { 18, 1, 18 },  { 3, 2, 3 },          { -1, 0, -1 } };
    for (const Case& c : cases)
        EXPECT_EQ (GetFxControlParamBase (c.channel, c.slot), c.base) << c.channel << " " << c.slot;
}

TEST (EffectSlotTable, AContainersChannelComesFromItsLevelAndNumber)
{
    struct Case { int level; int number; int channel; };
    // The number only has meaning within its level: 2 gives channel 16 at level 2 but -1 at level
    // 1. Numbers go in pairs, 0 and 1 to one channel, 2 and 3 to the next.
    const Case cases[] { { 1, 0, 0 },  { 1, 1, 0 },  { 2, 0, 18 }, { 2, 1, 18 }, { 2, 2, 16 }, { 2, 3, 16 },
                         { 1, 2, -1 }, { 2, 4, -1 }, { 0, 0, -1 }, { 3, 0, -1 }, { 2, -1, -1 } };
    for (const Case& c : cases)
        EXPECT_EQ (EffectSlotTable::GetChannelOfContainer (c.level, c.number), c.channel) << c.level << " " << c.number;
}
