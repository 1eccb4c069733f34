/*
 * Pins the numbering of the parameter ids: which ids exist, how each is stored, and how an id
 * splits into a range with a track, slot and index. The tests compare the table's answers with
 * literal numbers, so moving an id shows up here as a failure. Describe and Compose are checked as
 * a round trip, and the value tests check how floats turn into choices, indexes and tempo. In the
 * decoded parts -1 means that the range has no such part, while 0 is a real first position.
 */
#include "VXD/parameters/ParameterIdTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace NORVELL_VEXEL;
using R = ParameterRange;
using S = ParameterStorageClass;
using V = ParameterValueKind;

TEST (ParameterIdTable, CountsAndClassesOfTheIdSpace)
{
    EXPECT_EQ (ParameterIds::count, 4483);
    EXPECT_EQ (ParameterIds::hostCount, 769);
    EXPECT_EQ (ParameterIds::presetCount, 2983);

    int host = 0, preset = 0, valid = 0;
    // The loop runs from 10 ids below zero to 10 past the last one, so a predicate that lets in an
    // id just outside 0 to 4482 raises its total.
    for (ParameterId id = -10; id < ParameterIds::count + 10; ++id)
    {
        host += ParameterIdTable::IsHostParameter (id) ? 1 : 0;
        preset += ParameterIdTable::IsPresetParameter (id) ? 1 : 0;
        valid += ParameterIdTable::IsValid (id) ? 1 : 0;
    }
    EXPECT_EQ (host, 769);
    EXPECT_EQ (preset, 2983);
    EXPECT_EQ (valid, 4483);
}

TEST (ParameterIdTable, StorageClassOfEveryRange)
{
    struct Case { ParameterId first, last; S storage; };
    // Both ends are inclusive: 3039 to 3079 stands for 41 ids. The rows leave no gap, so an id
    // added in the middle shifts the bounds of the rows after it.
    const Case cases[] = {
        { 0, 2982, S::preset },
        { 2983, 2983, S::notStored },
        { 2984, 3037, S::global },
        { 3038, 3038, S::notStored },
        { 3039, 3079, S::momentary },
        { 3080, 3111, S::projectValue },
        { 3112, 3113, S::unplaced },
        { 3114, 3114, S::projectValue },
        { 3115, 3115, S::unplaced },
        { 3116, 4482, S::perInstance },
    };

    int covered = 0;
    for (const auto& c : cases)
        for (ParameterId id = c.first; id <= c.last; ++id, ++covered)
            ASSERT_EQ (ParameterIdTable::GetStorageClass (id), c.storage) << id;
    EXPECT_EQ (covered, ParameterIds::count) << "the ranges cover the whole id space";

    for (ParameterId id : { -1, 4483, INT_MIN, INT_MAX })
        EXPECT_EQ (ParameterIdTable::GetStorageClass (id), S::invalid) << id;
}

TEST (ParameterIdTable, DescribeDecodesTheFirstAndLastIdOfEachRange)
{
    struct Case { ParameterId id; R range; int track, slot, index; };
    // The strides differ between ranges. Insert effect knobs take 12 ids per track and 16 * 12 =
    // 192 per slot, so 335 + 12 * 3 + 10 = 381 is track 3, slot 0, knob 10, and slot 1 starts at
    // 527. Assignable knobs count tracks first and lie in two blocks: 160 = 143 + 16 * 1 + 1 is
    // track 1, index 1, while 334 = 287 + 16 * 2 + 15 is track 15, index 3 + 2 = 5. A spare host
    // slot reports its own id as its index.
    const Case cases[] = {
        { 0, R::mainVolume, -1, -1, -1 },
        { 1, R::spareTempoSlot, -1, -1, -1 },
        { 5, R::masterFilterType, -1, -1, -1 },
        { 7, R::trackMute, 0, -1, -1 },
        { 22, R::trackMute, 15, -1, -1 },
        { 23, R::trackSolo, 0, -1, -1 },
        { 55, R::channelVolume, 16, -1, -1 },
        { 56, R::channelVolume, 17, -1, -1 },
        { 57, R::trackPan, 0, -1, -1 },
        { 104, R::trackSend2, 15, -1, -1 },
        { 105, R::loopSlicer, -1, -1, 0 },
        { 111, R::loopSlicer, -1, -1, 6 },
        { 112, R::spareHostSlot, -1, -1, 112 },
        { 142, R::spareHostSlot, -1, -1, 142 },
        { 143, R::assignableKnob, 0, -1, 0 },
        { 160, R::assignableKnob, 1, -1, 1 },
        { 190, R::assignableKnob, 15, -1, 2 },
        { 238, R::trackFilterType, 15, -1, -1 },
        { 240, R::spareHostSlot, -1, -1, 240 },
        { 287, R::assignableKnob, 0, -1, 3 },
        { 334, R::assignableKnob, 15, -1, 5 },
        { 335, R::insertEffectKnob, 0, 0, 0 },
        { 335 + 12 * 3 + 10, R::insertEffectKnob, 3, 0, 10 },
        { 526, R::insertEffectKnob, 15, 0, 11 },
        { 527, R::insertEffectKnob, 0, 1, 0 },
        { 718, R::insertEffectKnob, 15, 1, 11 },
        { 719, R::returnEffectKnob, -1, 0, 0 },
        { 742, R::returnEffectKnob, -1, 1, 11 },
        { 743, R::masterEffectKnob, -1, 0, 0 },
        { 766, R::masterEffectKnob, -1, 1, 11 },
        { 767, R::nextPattern, -1, -1, -1 },
        { 768, R::nextBank, -1, -1, -1 },
        { 769, R::unlisted, -1, -1, -1 },
        { 770, R::secondAssignSlot, 0, -1, 0 },
        { 817, R::secondAssignSlot, 15, -1, 2 },
        { 818, R::unlisted, -1, -1, -1 },
        { 834, R::masterEffectKind, -1, 0, -1 },
        { 837, R::returnEffectKind, -1, 1, -1 },
        { 838, R::insertEffectKind, 0, 0, -1 },
        { 869, R::insertEffectKind, 15, 1, -1 },
        { 1010, R::layerTypedSetting, 0, -1, 0 },
        { 1010 + 6 * 2 + 5, R::layerTypedSetting, 2, -1, 5 },
        { 1489, R::layerReleaseEnd, 15, -1, 5 },
        { 1506, R::layerGain, 0, -1, 0 },
        { 1637, R::softClip, -1, -1, -1 },
        { 1638 + 6 * 15 + 5, R::assignShownEntry, 15, -1, 5 },
        { 1750, R::outputRouting, 15, -1, -1 },
        { 1751, R::laneEnable, 0, -1, 0 },
        { 1751 + 39 * 4 + 38, R::laneEnable, 4, -1, 38 },
        { 2374, R::laneEnable, 15, -1, 38 },
        { 2390, R::chokeGroup, 15, -1, -1 },
        { 2406, R::zoneTypedSetting, 15, -1, -1 },
        { 2407, R::insertEffectSecondPage, 0, 0, 0 },
        { 2918, R::insertEffectSecondPage, 15, 1, 15 },
        { 2935, R::returnEffectSecondPage, -1, 1, 0 },
        { 2982, R::masterEffectSecondPage, -1, 1, 15 },
        { 2983, R::unlisted, -1, -1, -1 },
        { 2984, R::globalSetting, -1, -1, 0 },
        { 3037, R::globalSetting, -1, -1, 53 },
        { 3038, R::unlisted, -1, -1, -1 },
        { 3040, R::pad, 0, -1, -1 },
        { 3059, R::bankButton, -1, -1, 3 },
        { 3075, R::patternButton, -1, -1, 15 },
        { 3080, R::drumIcon, 0, -1, -1 },
        { 3111, R::generatorCode, 15, -1, -1 },
        { 3114, R::tempo, -1, -1, -1 },
        { 3115, R::unlisted, -1, -1, -1 },
        { 3116, R::selectedDrum, -1, -1, -1 },
        { 3122, R::selectedDrumValue, -1, -1, 5 },
        { 3132, R::padPressMode, -1, -1, 7 },
        { 3187, R::automationLaneValue, 0, -1, 0 },
        { 3187 + 16 * 11 + 15, R::automationLaneValue, 15, -1, 11 },
        { 3379, R::insertEffectKnobAutomation, 0, 0, 0 },
        { 3762, R::insertEffectKnobAutomation, 15, 1, 11 },
        { 3789, R::controllerAssignSlot, -1, -1, 7 },
        { 3801, R::jogWheelMode, -1, -1, -1 },
        { 3831, R::clockMode, -1, -1, -1 },
        { 3850, R::touchLatchMode, -1, -1, 5 },
        { 4464, R::trackVelocity, 0, -1, -1 },
        { 4479, R::trackVelocity, 15, -1, -1 },
        { 4481, R::unlisted, -1, -1, -1 },
        { 4482, R::sampleRate, -1, -1, -1 },
        { 4483, R::invalid, -1, -1, -1 },
        { -1, R::invalid, -1, -1, -1 },
        { INT_MIN, R::invalid, -1, -1, -1 },
    };
    for (const auto& c : cases)
    {
        const auto info = ParameterIdTable::Describe (c.id);
        EXPECT_EQ (info.range, c.range) << c.id;
        EXPECT_EQ (info.track, c.track) << c.id;
        EXPECT_EQ (info.slot, c.slot) << c.id;
        EXPECT_EQ (info.index, c.index) << c.id;
    }
}

TEST (ParameterIdTable, ComposeIsTheInverseOfDescribeForEveryListedId)
{
    // A full round trip also shows that no two listed ids share the same range, track, slot and
    // index, because Compose could return just one of them.
    for (ParameterId id = 0; id < ParameterIds::count; ++id)
    {
        const auto info = ParameterIdTable::Describe (id);
        // Several ids, such as 769, 818 and 2983, describe as unlisted with no parts, so nothing
        // is left to compose the id from.
        if (info.range == R::unlisted)
        {
            ASSERT_FALSE (ParameterIdTable::IsHostParameter (id)) << "every host id has a row: " << id;
            continue;
        }
        ASSERT_EQ (ParameterIdTable::Compose (info.range, info.track, info.slot, info.index), id) << id;
    }

    // Members a range does not have compose to nothing.
    EXPECT_EQ (ParameterIdTable::Compose (R::trackMute, 16), ParameterIds::invalid);
    // Without a check the sum would land on another parameter: 7 - 1 = 6 here, and 7 + 16 = 23,
    // the solo of track 0, for the track above the last.
    EXPECT_EQ (ParameterIdTable::Compose (R::trackMute, -1), ParameterIds::invalid);
    // Channel volumes go past the 16 tracks: members 0 to 17 take the ids 39 to 56.
    EXPECT_EQ (ParameterIdTable::Compose (R::channelVolume, 17), 56);
    EXPECT_EQ (ParameterIdTable::Compose (R::insertEffectKnob, 0, 2, 0), ParameterIds::invalid);
    // Knob indexes end at 11. Unchecked, 527 + 12 = 539 would be knob 0 of the next track.
    EXPECT_EQ (ParameterIdTable::Compose (R::insertEffectKnob, 0, 1, 12), ParameterIds::invalid);
    EXPECT_EQ (ParameterIdTable::Compose (R::mainVolume, 0), ParameterIds::invalid);
    EXPECT_EQ (ParameterIdTable::Compose (R::unlisted), ParameterIds::invalid);
    EXPECT_EQ (ParameterIdTable::Compose (R::invalid), ParameterIds::invalid);
}

TEST (ParameterIdTable, ValueForms)
{
    struct Case { ParameterId id; V kind; int choices; };
    // choices is the number of steps of a choice or toggle, and 0 for the other kinds. Ids outside
    // the table, here -5 and 9999, give the same form as 120 and 769.
    const Case cases[] = {
        { 0, V::continuous, 0 }, { 1, V::tempo, 0 }, { 5, V::choice, 8 }, { 6, V::toggle, 2 },
        { 7, V::toggle, 2 }, { 108, V::mapperDefined, 0 }, { 120, V::none, 0 }, { 230, V::choice, 3 },
        { 767, V::choice, 16 }, { 768, V::choice, 4 }, { 769, V::none, 0 }, { 840, V::raw, 0 },
        { 1506, V::plainFloat, 0 }, { 1735, V::raw, 0 }, { 2000, V::toggle, 2 }, { 2984, V::toggle, 2 },
        { 2985, V::unspecified, 0 }, { 3040, V::controlEvent, 0 }, { 3114, V::tempo, 0 },
        { 3116, V::choice, 16 }, { 3141, V::choice, 11 }, { 3824, V::ratio, 0 }, { 3839, V::choice, 4 },
        { 4482, V::raw, 0 }, { -5, V::none, 0 }, { 9999, V::none, 0 },
    };
    for (const auto& c : cases)
    {
        const auto form = ParameterIdTable::GetValueForm (c.id);
        EXPECT_EQ (form.kind, c.kind) << c.id;
        EXPECT_EQ (form.choices, c.choices) << c.id;
    }
}

TEST (ParameterIdTable, ValueRangesHoldWhatTheEngineReads)
{
    // The clock mode is an integer the engine reads: 2 (send the clock) is one
    // of its values; the jog wheel's mode is also the browser window's page,
    // and 3 is its disk page.
    struct Case { ParameterId id; float lowest, highest; };
    // The unbounded case writes its lower limit as -max(), because numeric_limits<float>::min() is
    // the smallest positive normal value and not the most negative one.
    const Case cases[] = {
        { ParameterIds::clockMode, 0.0f, 2.0f },
        { ParameterIds::jogWheelMode, 0.0f, 3.0f },
        { ParameterIds::mainVolume, 0.0f, 1.0f },
        { ParameterIds::chokeGroup, 0.0f, 16.0f },
        { ParameterIds::bpmSpeed, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max() },
    };
    for (const auto& c : cases)
    {
        const auto range = ParameterIdTable::GetValueRange (c.id);
        EXPECT_EQ (range.lowest, c.lowest) << c.id;
        EXPECT_EQ (range.highest, c.highest) << c.id;
    }
    EXPECT_EQ (ParameterIdTable::GetValueForm (ParameterIds::clockMode).kind, V::raw);
    EXPECT_EQ (ParameterIdTable::GetValueForm (ParameterIds::jogWheelMode).kind, V::raw);
}

TEST (ParameterIdTable, ChoicesTempoAndSafeIndexConversion)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (ParameterIdTable::ValueToChoice (ParameterIdTable::ChoiceToValue (k, 16), 16), k);
    EXPECT_FLOAT_EQ (ParameterIdTable::ChoiceToValue (3, 16), 0.2f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float value; int n; int choice; };
    // The rows fit scaling by n - 1, rounding, then checking: 1.07 * 7 = 7.49 still gives 7 and
    // -0.05 * 7 = -0.35 gives 0, but 1.2 * 7 = 8.4 and -0.3 * 7 = -2.1 fall outside 0 to 7 and
    // give -1. NaN, the infinities and 1.0e30 have to be caught before a conversion to int, which
    // C++ leaves undefined for them.
    const Case cases[] = {
        { 0.0f, 8, 0 }, { 1.0f, 8, 7 }, { 3.0f / 7.0f, 8, 3 }, { -0.05f, 8, 0 }, { 1.07f, 8, 7 },
        { 1.2f, 8, -1 }, { -0.3f, 8, -1 }, { nan, 8, -1 }, { inf, 16, -1 }, { -inf, 16, -1 },
        { 1.0e30f, 16, -1 }, { 0.5f, 0, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ParameterIdTable::ValueToChoice (c.value, c.n), c.choice) << c.value << " of " << c.n;

    // The fraction is dropped, not rounded, and the value is not scaled: 7.49 gives 7, while 8.25
    // gives 8, one past the last of 8 entries.
    EXPECT_EQ (ParameterIdTable::TruncateToIndex (7.49f, 8), 7);
    EXPECT_EQ (ParameterIdTable::TruncateToIndex (7.5f * 1.1f, 8), -1);
    EXPECT_EQ (ParameterIdTable::TruncateToIndex (nan, 8), -1);

    // Both points lie on value = (bpm - 10) / 290: 110 / 290 = 0.3793103 and 120 / 290 =
    // 0.4137931.
    EXPECT_NEAR (ParameterIdTable::BpmToValue (120.0f), 0.3793103f, 1e-7f);
    EXPECT_NEAR (ParameterIdTable::BpmToValue (130.0f), 0.4137931f, 1e-7f);
    EXPECT_NEAR (ParameterIdTable::ValueToBpm (0.3793103f), 120.0f, 1e-4f);
}

TEST (ParameterIdTable, EffectKnobsFindTheirSlotKindParameter)
{
    struct Case { ParameterId knob; ParameterId kind; };
    // Knobs, second pages and automation values of one effect slot lead to the same kind id: 838 +
    // 16 * slot + track for inserts, 836 + slot for returns, 834 + slot for the master. Second
    // pages take 16 ids per track, so 2407 + 16 * 2 is track 2, slot 0 and gives 840; 3571 = 3379
    // + 192 is track 0, slot 1 and gives 854.
    const Case cases[] = {
        { 335, 838 }, { 335 + 12 * 15 + 11, 853 }, { 527, 854 }, { 718, 869 },
        { 719, 836 }, { 731, 837 }, { 743, 834 }, { 766, 835 },
        { 2407 + 16 * 2, 840 }, { 2663, 854 }, { 2919, 836 }, { 2935, 837 }, { 2951, 834 }, { 2967, 835 },
        { 3379 + 12 * 4, 842 }, { 3571, 854 },
        { 0, ParameterIds::invalid }, { 768, ParameterIds::invalid }, { -1, ParameterIds::invalid },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ParameterIdTable::GetEffectKindParameter (c.knob), c.kind) << c.knob;
}
