/*
 * Checks the plain functions behind the instrument editor, which need no window: conversions
 * between combo ids and stored parameters, parameter numbering, press velocity, and the reading of
 * zone and sample records. Many cases feed values outside the valid range, and the functions
 * answer with a default or the nearest limit. The record tests build raw word arrays from the byte
 * offsets of VXDSampleInstrumentEditor and hand them to the readers with a length in words.
 */
#include "VXD/gui/instrument/InstrumentParameterIds.h"
#include "VXD/gui/instrument/LayerModeChoice.h"
#include "VXD/gui/instrument/LayerRecords.h"
#include "VXD/gui/instrument/SynthesisPartRules.h"
#include "VXD/gui/instrument/VXDInstrumentEditView.h"
#include "VXD/gui/instrument/VXDInstrumentPart.h"

#include "VXD/commands/VXDSampleInstrumentEditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;
using Rules = SynthesisPartRules;
namespace Ids = InstrumentParameterIds;

TEST (InstrumentRulesTest, ChoicesAndTheirParametersConvertBothWays)
{
    struct Case
    {
        float stored;
        int shownChoke;
    } chokes[] = { { 0.0f, 9 }, { 12.0f, 9 }, { 1.0f, 1 }, { 8.9f, 8 }, { -3.0f, 9 }, { std::nanf (""), 9 } };
    // Groups run from 1 to 8 and the fraction is cut off, so 8.9 shows 8. The other values here,
    // NaN included, show entry 9, which writes back 0.
    for (const Case& c : chokes)
        EXPECT_EQ (Rules::ChokeGroupId (c.stored), c.shownChoke) << c.stored;
    EXPECT_EQ (Rules::ChokeGroupValue (9), 0.0f);
    EXPECT_EQ (Rules::ChokeGroupValue (3), 3.0f);

    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ (Rules::FilterTypeIndex (Rules::FilterTypeValue (id)), id - 1);
    EXPECT_EQ (Rules::FilterTypeIndex (0.49f), 0);
    EXPECT_EQ (Rules::FilterTypeIndex (7.0f), 2);

    // A stored 4 selects "Threshold" (id 5), "Random" writes 0, a stored 2 selects "Stacked".
    EXPECT_EQ (LayerModeChoice::IdOfMode (4), 5);
    EXPECT_EQ (LayerModeChoice::ModeOfId (1), 0);
    EXPECT_EQ (LayerModeChoice::IdOfMode (2), 3);
    EXPECT_EQ (LayerModeChoice::IdOfMode (9), 1);
}

TEST (InstrumentRulesTest, RecordedValuesReadAsTheSliderShowsThem)
{
    struct Case
    {
        const char* stored;
        int shown;
    } cases[] = { { "0", 1 }, { "63", 64 }, { "", 1 }, { "abc", 1 }, { "-1", 0 }, { "-9", 0 }, { "999", 127 }, { "12x", 1 } };
    // The shown value is the stored one plus 1, kept within 0 to 127: "63" shows 64 and "999"
    // shows 127. Text that is not wholly a number counts as 0, so "12x" shows 1, not 13.
    for (const Case& c : cases)
        EXPECT_EQ (Rules::ShownRecordedValue (c.stored), c.shown) << c.stored;
    EXPECT_EQ (Rules::RecordedValueKey (0, 0), "PARAM1_SAMPLE_VAL_0");
    EXPECT_EQ (Rules::RecordedValueKey (1, 5), "PARAM2_SAMPLE_VAL_5");
    EXPECT_EQ (Rules::RecordedCount (9.0f), 6);
}

TEST (InstrumentRulesTest, TheSelectedDrumAndTheParametersOfAnInstrument)
{
    for (int track = 0; track < 16; ++track)
    {
        // Half a step below a drum still rounds up to it: for drum 3, 2.5 / 15 and 3 / 15 both
        // give 3.
        EXPECT_EQ (Rules::SelectedDrum (((float) track - 0.5f) / 15.0f), track);
        EXPECT_EQ (Rules::SelectedDrum ((float) track / 15.0f), track);
    }
    // Knobs 0 and 4 of instrument 2; the pan and volume of instrument 3 follow their lanes.
    EXPECT_EQ (Ids::Knob (0, 2), 145);
    EXPECT_EQ (Ids::Knob (4, 2), 305);
    EXPECT_EQ (Ids::Knob (5, 0), 319);
    EXPECT_EQ (Ids::PanMotion (3), 3238);
    EXPECT_EQ (Ids::VolumeMotion (3), 3222);
    EXPECT_EQ (VXDInstrumentPart::TypeOfDrumName ("not a type"), 18);
}

TEST (InstrumentRulesTest, APressHighOnTheDrumPlaysLouder)
{
    EXPECT_EQ (VXDInstrumentEditView::VelocityOfPress (0, 110), 127);
    // 127 * (110 - 55) / 110 = 63.5, cut to 63. A height of 0 gives 0 instead of a division by
    // zero.
    EXPECT_EQ (VXDInstrumentEditView::VelocityOfPress (55, 110), 63);
    EXPECT_EQ (VXDInstrumentEditView::VelocityOfPress (110, 110), 0);
    EXPECT_EQ (VXDInstrumentEditView::VelocityOfPress (5, 0), 0);
}

namespace
{
using E = VXDSampleInstrumentEditor;

// Builds a zone record of 16-bit words: a zeroed header, then the slots, where -1 means empty. The
// given numbers fill the slots from the first one on and must not outnumber zoneSlotCount.
std::vector<int16_t> ZoneRecord (std::initializer_list<int16_t> slots, uint8_t mode)
{
    std::vector<int16_t> words ((size_t) (E::zoneFirstSlotByte / 2 + E::zoneSlotCount), -1);
    std::memset (words.data(), 0, (size_t) E::zoneFirstSlotByte);
    reinterpret_cast<uint8_t*> (words.data())[E::zoneSelectionModeByte] = mode;
    size_t i = 0;
    for (int16_t s : slots)
        words[(size_t) E::zoneFirstSlotByte / 2 + i++] = s;
    return words;
}
} // namespace

TEST (InstrumentRulesTest, ALayerIsTheSampleItsSlotHoldsNotTheLayerNumber)
{
    const auto zone = ZoneRecord ({ 7, -1, 0, 2000 }, 3);
    const int length = (int) zone.size();
    // Slot 0 holds 7, so its instance is 56 + 7 = 63. A slot holding 0 is a real sample, instance
    // 56, while -1 is empty.
    EXPECT_EQ (LayerRecords::SampleInSlot (zone.data(), length, 0), 56 + 7);
    EXPECT_EQ (LayerRecords::SampleInSlot (zone.data(), length, 1), LayerRecords::noSample);
    EXPECT_EQ (LayerRecords::SampleInSlot (zone.data(), length, 2), 56);
    EXPECT_EQ (LayerRecords::SampleInSlot (zone.data(), length, 3), LayerRecords::noSample) << "a number past the pool";
    EXPECT_EQ (LayerRecords::SampleInSlot (zone.data(), length, 36), LayerRecords::noSample);
    EXPECT_EQ (LayerRecords::SampleInSlot (zone.data(), E::zoneFirstSlotByte / 2, 0), LayerRecords::noSample) << "a short record";
    EXPECT_EQ (LayerRecords::SampleInSlot (nullptr, 0, 0), LayerRecords::noSample);
    EXPECT_EQ (LayerRecords::LayerMode (zone.data(), length), 3);
    // A mode out of range reads as 0. The temporary record lives until the end of the statement,
    // so its data pointer still holds during the call.
    EXPECT_EQ (LayerRecords::LayerMode (ZoneRecord ({}, 9).data(), length), 0);
}

TEST (InstrumentRulesTest, ASampleRecordGivesItsRangeAndDirection)
{
    std::vector<int16_t> sample ((size_t) (E::sampleEndByte / 2 + 2), 0);
    auto* bytes = reinterpret_cast<uint8_t*> (sample.data());
    const float start = 25.0f, end = 250.0f;
    std::memcpy (bytes + E::sampleStartByte, &start, 4);
    std::memcpy (bytes + E::sampleEndByte, &end, 4);
    bytes[E::sampleRangeFlagByte] = 2;
    const auto range = LayerRecords::SampleRange (sample.data(), (int) sample.size());
    EXPECT_EQ (range.start, 25.0f);
    EXPECT_EQ (range.end, 100.0f);
    EXPECT_TRUE (range.reversed);
    bytes[E::sampleRangeFlagByte] = 0;
    EXPECT_FALSE (LayerRecords::SampleRange (sample.data(), (int) sample.size()).reversed) << "0 plays forward";
    // Cut to three words, the record yields a start of 0 rather than the 25 stored in it.
    EXPECT_EQ (LayerRecords::SampleRange (sample.data(), 3).start, 0.0f);
}
