/*
 * Translates flat parameter ids into range, track, slot and index, and back, from one constexpr
 * table of rows. A row covers a run of consecutive ids and names the rule that splits an offset
 * inside the run into numbers. At compile time the rows are checked and expanded into one byte per
 * id, so decoding is a look-up, while Compose goes the other way by scanning the rows. The storage
 * class does not read the rows but compares the id with fixed boundaries. All shared data is
 * constant, so the queries can be called in any order.
 */
#include "ParameterIdTable.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using R = ParameterRange;
using V = ParameterValueKind;

/** How the offset of an id inside its row splits into track and index. */
enum class Layout : uint8_t
{
    single,      // no numbers
    track,       // track = offset
    index,       // index = indexBase + offset
    trackMajor,  // track = offset / stride, index = offset % stride
    indexMajor,  // index = indexBase + offset / stride, track = offset % stride
};

struct Row
{
    int first;
    int count;
    R range;
    Layout layout;
    // Length of the fastest-running part: indices per track for trackMajor, tracks per index for
    // indexMajor. The other layouts hold 1 and never divide by it.
    int stride;
    // Fixed for the whole row, with -1 for a range without effect slots. A range that has two
    // slots therefore needs a row for each.
    int slot;
    // Lets one range continue over several rows: the second block of assignable knobs has base 3,
    // so its first index reads as knob 3 rather than 0.
    int indexBase;
    V kind;
    // May be 0 even for a toggle, since not all the row builders take a count; GetValueForm
    // supplies the 2.
    int choices;
};

// The choice count comes before the slot, so the trailing "0, 1" of an effect kind row means no
// choices and slot 1.
constexpr Row single (int id, R range, V kind, int choices = 0, int slot = -1)
{
    return { id, 1, range, Layout::single, 1, slot, -1, kind, choices };
}
constexpr Row tracks (int first, int count, R range, V kind, int choices = 0, int slot = -1)
{
    return { first, count, range, Layout::track, 1, slot, -1, kind, choices };
}
// Here the index base comes before the slot, so a trailing "0, 1" means base 0 and slot 1.
constexpr Row indexed (int first, int count, R range, V kind, int indexBase = 0, int slot = -1)
{
    return { first, count, range, Layout::index, 1, slot, indexBase, kind, 0 };
}
constexpr Row trackMajor (int first, int stride, R range, V kind, int slot = -1)
{
    // The base has to stay 0 for this layout: Compose subtracts it from the index, but Describe
    // does not add it, so another value would break the round trip.
    return { first, stride * P::trackCount, range, Layout::trackMajor, stride, slot, 0, kind, 0 };
}
// All tracks of the first index come first, then all tracks of the next, which is why the stride
// is the track count and the index is found by division.
constexpr Row indexMajor (int first, int indices, R range, V kind, int indexBase = 0)
{
    return { first, indices * P::trackCount, range, Layout::indexMajor, P::trackCount, -1, indexBase, kind, 0 };
}

// In id order; gaps are unlisted ids.
constexpr Row rows[] = {
    single (P::mainVolume, R::mainVolume, V::continuous),
    single (P::spareTempo, R::spareTempoSlot, V::tempo),
    single (P::shuffleAmount, R::shuffleAmount, V::continuous),
    single (P::masterFilterCutoff, R::masterFilterCutoff, V::continuous),
    single (P::masterFilterResonance, R::masterFilterResonance, V::continuous),
    single (P::masterFilterType, R::masterFilterType, V::choice, 8),
    single (P::masterFilterBypass, R::masterFilterBypass, V::toggle, 2),
    tracks (P::trackMute, P::trackCount, R::trackMute, V::toggle, 2),
    tracks (P::trackSolo, P::trackCount, R::trackSolo, V::toggle, 2),
    tracks (P::channelVolume, P::mixerChannelCount, R::channelVolume, V::continuous),
    tracks (P::trackPan, P::trackCount, R::trackPan, V::continuous),
    tracks (P::trackSend1, P::trackCount, R::trackSend1, V::continuous),
    tracks (P::trackSend2, P::trackCount, R::trackSend2, V::continuous),
    indexed (P::loopMode, 7, R::loopSlicer, V::mapperDefined),
    indexed (P::firstSpareHostSlots, P::assignableKnob1 - P::firstSpareHostSlots, R::spareHostSlot, V::none,
             P::firstSpareHostSlots), // index = the id itself
    indexMajor (P::assignableKnob1, 3, R::assignableKnob, V::continuous, 0),
    tracks (P::trackFilterCutoff, P::trackCount, R::trackFilterCutoff, V::continuous),
    tracks (P::trackFilterResonance, P::trackCount, R::trackFilterResonance, V::continuous),
    tracks (P::trackFilterType, P::trackCount, R::trackFilterType, V::choice, 3),
    indexed (P::secondSpareHostSlots, P::assignableKnob4 - P::secondSpareHostSlots, R::spareHostSlot, V::none,
             P::secondSpareHostSlots),
    indexMajor (P::assignableKnob4, 3, R::assignableKnob, V::continuous, 3),
    trackMajor (P::insertEffect1Knob, P::effectKnobCount, R::insertEffectKnob, V::continuous, 0),
    trackMajor (P::insertEffect2Knob, P::effectKnobCount, R::insertEffectKnob, V::continuous, 1),
    indexed (P::returnEffect1Knob, P::effectKnobCount, R::returnEffectKnob, V::continuous, 0, 0),
    indexed (P::returnEffect2Knob, P::effectKnobCount, R::returnEffectKnob, V::continuous, 0, 1),
    indexed (P::masterEffect1Knob, P::effectKnobCount, R::masterEffectKnob, V::continuous, 0, 0),
    indexed (P::masterEffect2Knob, P::effectKnobCount, R::masterEffectKnob, V::continuous, 0, 1),
    single (P::nextPattern, R::nextPattern, V::choice, 16),
    single (P::nextBank, R::nextBank, V::choice, 4),
    indexMajor (P::secondAssignSlot1, 3, R::secondAssignSlot, V::continuous, 0),
    single (P::masterEffect1Kind, R::masterEffectKind, V::raw, 0, 0),
    single (P::masterEffect2Kind, R::masterEffectKind, V::raw, 0, 1),
    single (P::returnEffect1Kind, R::returnEffectKind, V::raw, 0, 0),
    single (P::returnEffect2Kind, R::returnEffectKind, V::raw, 0, 1),
    tracks (P::insertEffect1Kind, P::trackCount, R::insertEffectKind, V::raw, 0, 0),
    tracks (P::insertEffect2Kind, P::trackCount, R::insertEffectKind, V::raw, 0, 1),
    trackMajor (P::layerTypedSetting, P::layerCount, R::layerTypedSetting, V::raw),
    trackMajor (P::layerAttackStart, P::layerCount, R::layerAttackStart, V::continuous),
    trackMajor (P::layerAttackEnd, P::layerCount, R::layerAttackEnd, V::continuous),
    trackMajor (P::layerReleaseStart, P::layerCount, R::layerReleaseStart, V::continuous),
    trackMajor (P::layerReleaseEnd, P::layerCount, R::layerReleaseEnd, V::continuous),
    trackMajor (P::layerGain, P::layerCount, R::layerGain, V::plainFloat),
    tracks (P::sampleCount1, P::trackCount, R::sampleCount1, V::raw),
    tracks (P::sampleCount2, P::trackCount, R::sampleCount2, V::raw),
    single (P::softClip, R::softClip, V::toggle, 2),
    trackMajor (P::assignShownEntry, P::assignableKnobCount, R::assignShownEntry, V::raw),
    tracks (P::outputRouting, P::trackCount, R::outputRouting, V::raw),
    trackMajor (P::laneEnable, P::laneCount, R::laneEnable, V::toggle),
    tracks (P::chokeGroup, P::trackCount, R::chokeGroup, V::raw),
    tracks (P::zoneTypedSetting, P::trackCount, R::zoneTypedSetting, V::raw),
    trackMajor (P::insertEffect1SecondPage, P::secondPageKnobCount, R::insertEffectSecondPage, V::continuous, 0),
    trackMajor (P::insertEffect2SecondPage, P::secondPageKnobCount, R::insertEffectSecondPage, V::continuous, 1),
    indexed (P::returnEffect1SecondPage, P::secondPageKnobCount, R::returnEffectSecondPage, V::continuous, 0, 0),
    indexed (P::returnEffect2SecondPage, P::secondPageKnobCount, R::returnEffectSecondPage, V::continuous, 0, 1),
    indexed (P::masterEffect1SecondPage, P::secondPageKnobCount, R::masterEffectSecondPage, V::continuous, 0, 0),
    indexed (P::masterEffect2SecondPage, P::secondPageKnobCount, R::masterEffectSecondPage, V::continuous, 0, 1),
    // Global settings: three of them are named switches, the rest belong to their pages.
    indexed (2984, 1, R::globalSetting, V::toggle, 0),
    indexed (2985, 1, R::globalSetting, V::unspecified, 1),
    indexed (2986, 1, R::globalSetting, V::toggle, 2),
    indexed (2987, 2, R::globalSetting, V::unspecified, 3),
    indexed (2989, 1, R::globalSetting, V::toggle, 5),
    indexed (2990, 48, R::globalSetting, V::unspecified, 6),
    tracks (P::pad, P::trackCount, R::pad, V::controlEvent),
    indexed (P::bankButton, 4, R::bankButton, V::controlEvent),
    indexed (P::patternButton, 16, R::patternButton, V::controlEvent),
    tracks (P::drumIcon, P::trackCount, R::drumIcon, V::raw),
    tracks (P::generatorCode, P::trackCount, R::generatorCode, V::raw),
    single (P::tempo, R::tempo, V::tempo),
    single (P::selectedDrum, R::selectedDrum, V::choice, 16),
    indexed (P::selectedDrumVolume, 6, R::selectedDrumValue, V::continuous),
    single (P::shownInstrumentHalf, R::shownInstrumentHalf, V::toggle, 2),
    indexed (P::padPressMode, 8, R::padPressMode, V::unspecified),
    single (P::currentBank, R::currentBank, V::raw),
    single (P::currentPattern, R::currentPattern, V::raw),
    single (P::accentMode, R::accentMode, V::toggle, 2),
    single (P::shownStepPage, R::shownStepPage, V::raw),
    single (P::patternResolution, R::patternResolution, V::choice, 11),
    single (P::patternLength, R::patternLength, V::raw),
    single (P::songMode, R::songMode, V::toggle, 2),
    single (P::record, R::record, V::toggle, 2),
    single (P::play, R::play, V::toggle, 2),
    single (P::rollerRate, R::rollerRate, V::raw),
    single (P::rollerFeel, R::rollerFeel, V::raw),
    single (P::metronome, R::metronome, V::toggle, 2),
    indexMajor (P::automationLaneValue, P::laneValueCount, R::automationLaneValue, V::unspecified, 0),
    trackMajor (P::insertEffect1Automation, P::effectKnobCount, R::insertEffectKnobAutomation, V::continuous, 0),
    trackMajor (P::insertEffect2Automation, P::effectKnobCount, R::insertEffectKnobAutomation, V::continuous, 1),
    single (P::syncMode, R::syncMode, V::raw),
    indexed (P::controllerAssignSlot, 8, R::controllerAssignSlot, V::raw),
    single (P::controllerState, R::controllerState, V::raw),
    single (P::jogWheelMode, R::jogWheelMode, V::raw),
    single (P::browserOpen, R::browserOpen, V::toggle, 2),
    single (P::exportProgress, R::exportProgress, V::continuous),
    single (P::tempoNudge, R::tempoNudge, V::ratio),
    single (P::bpmSpeed, R::bpmSpeed, V::unspecified),
    single (P::clockMode, R::clockMode, V::raw),
    single (P::instanceNumber, R::instanceNumber, V::raw),
    single (P::fullVelocity, R::fullVelocity, V::toggle, 2),
    single (P::tuneMode, R::tuneMode, V::toggle, 2),
    single (P::tuneOffset, R::tuneOffset, V::raw),
    single (P::rollerEffect, R::rollerEffect, V::choice, 4),
    indexed (P::touchLatchMode, 6, R::touchLatchMode, V::toggle),
    tracks (P::trackVelocity, P::trackCount, R::trackVelocity, V::unspecified),
    single (P::controllerModel, R::controllerModel, V::raw),
    single (P::sampleRate, R::sampleRate, V::raw),
};

constexpr int rowCount = (int) (sizeof (rows) / sizeof (rows[0]));
constexpr uint8_t noRow = 0xff;
// Row numbers stay below 0xff, so the marker for an id without a row can never be mistaken for a
// real one.
static_assert (rowCount < noRow, "row numbers fit a byte");

// BuildRowOfId relies on these checks: the bounds keep its writes inside the array, and disjoint
// rows mean that no id is claimed twice.
constexpr bool RowsAreOrderedAndDisjoint()
{
    for (int r = 0; r < rowCount; ++r)
    {
        // first + count is one past the last id, so it may equal P::count but not exceed it.
        if (rows[r].count <= 0 || rows[r].first < 0 || rows[r].first + rows[r].count > P::count)
            return false;
        // A remainder would leave the last track or index with only part of its members, and
        // RowShape, which divides by the stride, would not count them.
        if (rows[r].layout == Layout::trackMajor || rows[r].layout == Layout::indexMajor)
            if (rows[r].count % rows[r].stride != 0)
                return false;
        // A row may start right where the previous one ends or leave a gap, but not begin earlier.
        // After a row with first 10 and count 4, the next may start at 14 or later.
        if (r > 0 && rows[r].first < rows[r - 1].first + rows[r - 1].count)
            return false;
    }
    return true;
}
static_assert (RowsAreOrderedAndDisjoint(), "the id table rows are in id order and never overlap");

// Row of every id, built at compile time so Describe is one look-up.
constexpr std::array<uint8_t, P::count> BuildRowOfId()
{
    std::array<uint8_t, P::count> rowOf {};
    // The array starts zeroed, and 0 is a real row number, so ids in the gaps must be marked
    // explicitly or they would decode as the first row.
    for (auto& r : rowOf)
        r = noRow;
    for (int r = 0; r < rowCount; ++r)
        for (int i = 0; i < rows[r].count; ++i)
            rowOf[(size_t) (rows[r].first + i)] = (uint8_t) r;
    return rowOf;
}
constexpr auto rowOfId = BuildRowOfId();

// Null covers two cases, an id outside the id space and a valid id that no row lists. Callers that
// need to tell them apart, as Describe does, test IsValid first.
const Row* RowOf (ParameterId id) noexcept
{
    // Must come before the look-up, because a negative id cast to size_t would index far past the
    // array.
    if (! ParameterIdTable::IsValid (id))
        return nullptr;
    const auto r = rowOfId[(size_t) id];
    return r == noRow ? nullptr : &rows[r];
}

/** Tracks of a row (1 when it has none) and indices per track. */
void RowShape (const Row& row, int& trackCount, int& indexCount) noexcept
{
    switch (row.layout)
    {
        case Layout::single:     trackCount = 1; indexCount = 1; break;
        case Layout::track:      trackCount = row.count; indexCount = 1; break;
        case Layout::index:      trackCount = 1; indexCount = row.count; break;
        // With 12 knobs for each of 16 tracks the row holds 192 ids: 192 / 12 gives 16 tracks, and
        // the stride itself is the index count.
        case Layout::trackMajor: trackCount = row.count / row.stride; indexCount = row.stride; break;
        case Layout::indexMajor: trackCount = row.stride; indexCount = row.count / row.stride; break;
    }
}
} // namespace

ParameterIdInfo ParameterIdTable::Describe (ParameterId id) noexcept
{
    ParameterIdInfo info;
    // The untouched default already says invalid, with -1 in the number fields.
    if (! IsValid (id))
        return info;

    const Row* row = RowOf (id);
    if (row == nullptr)
    {
        // Only the range changes; the numbers stay -1. Compose cannot turn this result back into
        // an id, as no row carries the unlisted range.
        info.range = ParameterRange::unlisted;
        return info;
    }

    info.range = row->range;
    info.slot = row->slot;
    const int offset = id - row->first;
    switch (row->layout)
    {
        case Layout::single:
            break;
        case Layout::track:
            info.track = offset;
            break;
        case Layout::index:
            info.index = row->indexBase + offset;
            break;
        case Layout::trackMajor:
            // With a stride of 12, offset 29 is track 29 / 12 = 2 and index 29 % 12 = 5.
            info.track = offset / row->stride;
            info.index = offset % row->stride;
            break;
        case Layout::indexMajor:
            // The roles are swapped: with 16 tracks and base 3, offset 18 is index 3 + 18 / 16 = 4
            // and track 18 % 16 = 2.
            info.index = row->indexBase + offset / row->stride;
            info.track = offset % row->stride;
            break;
    }
    return info;
}

// Scans the rows in order, so its cost grows with the table, unlike Describe. A number the range
// does not use must be passed as -1, otherwise nothing matches and the result is invalid.
ParameterId ParameterIdTable::Compose (ParameterRange range, int track, int slot, int index) noexcept
{
    for (const auto& row : rows)
    {
        // The slot has to match exactly, -1 included, because it selects between rows of the same
        // range.
        if (row.range != range || row.slot != slot)
            continue;

        int trackCount = 1, indexCount = 1;
        RowShape (row, trackCount, indexCount);
        const bool hasTrack = row.layout == Layout::track || row.layout == Layout::trackMajor || row.layout == Layout::indexMajor;
        const bool hasIndex = row.layout == Layout::index || row.layout == Layout::trackMajor || row.layout == Layout::indexMajor;

        // A mismatch moves on to the next row instead of giving up, since a range can be spread
        // over several rows.
        if (hasTrack ? (track < 0 || track >= trackCount) : track != -1)
            continue;
        // Global setting 4 shows why the base matters: the rows with bases 0, 1 and 2 hold one id
        // each and reject it, then the row at 2987 with base 3 gives local index 1, hence id 2988.
        const int localIndex = hasIndex ? index - row.indexBase : 0;
        if (hasIndex ? (localIndex < 0 || localIndex >= indexCount) : index != -1)
            continue;

        switch (row.layout)
        {
            case Layout::single:     return row.first;
            case Layout::track:      return row.first + track;
            case Layout::index:      return row.first + localIndex;
            // Mirrors the split in Describe: track 2, index 5 and stride 12 give 2 * 12 + 5 = 29.
            case Layout::trackMajor: return row.first + track * row.stride + localIndex;
            case Layout::indexMajor: return row.first + localIndex * row.stride + track;
        }
    }
    return ParameterIds::invalid;
}

// The tests run in ascending id order, and each relies on the earlier ones having taken the lower
// ids, so they cannot be reordered freely. Gaps in the row table do not matter here: an unlisted
// id still gets a class.
ParameterStorageClass ParameterIdTable::GetStorageClass (ParameterId id) noexcept
{
    using S = ParameterStorageClass;
    if (! IsValid (id))
        return S::invalid;
    if (id <= P::lastPresetParameter)
        return S::preset;
    if (id == P::neverStored)
        return S::notStored;
    if (id < P::firstGlobalSetting + P::globalSettingCount)
        return S::global;
    if (id == P::firstGlobalSetting + P::globalSettingCount) // 3038 has no place in the store
        return S::notStored;
    if (id < P::drumIcon)
        return S::momentary;
    // Tempo lies beyond the generator codes with unplaced ids around it, so it is picked out by
    // name before the next test would claim it.
    if (id < P::generatorCode + P::trackCount || id == P::tempo)
        return S::projectValue;
    if (id < P::selectedDrum)
        return S::unplaced;
    return S::perInstance;
}

ParameterValueForm ParameterIdTable::GetValueForm (ParameterId id) noexcept
{
    // Toggle rows made by indexed or trackMajor, such as the lane enables, carry a choice count of
    // 0, so 2 is forced for every toggle.
    if (const Row* row = RowOf (id))
        return { row->kind, row->kind == V::toggle ? 2 : row->choices };
    // Invalid and unlisted ids both get the default form, none with 0 choices.
    return {};
}

ParameterValueRange ParameterIdTable::GetValueRange (ParameterId id) noexcept
{
    constexpr float largest = std::numeric_limits<float>::max();
    // Ranges with limits of their own go first, because their kind alone would give the wrong
    // answer: the second assign slots are marked continuous, which below would mean 0 to 1,
    // although they hold parameter ids.
    switch (Describe (id).range)
    {
        case R::chokeGroup:        return { 0.0f, (float) P::trackCount }; // 0 none, groups 1 to 16
        case R::outputRouting:     return { 0.0f, (float) P::trackCount }; // 0 the main pair, auxiliary pairs 1 to 16
        case R::secondAssignSlot:  return { 0.0f, (float) (P::count - 1) }; // a parameter id
        case R::clockMode:         return { 0.0f, 2.0f };
        case R::jogWheelMode:      return { 0.0f, 3.0f }; // also the browser window's page, 3 its disk page
        case R::layerTypedSetting:
        case R::zoneTypedSetting:  return { (float) std::numeric_limits<int8_t>::min(), (float) std::numeric_limits<int8_t>::max() };
        case R::insertEffectKind:
        case R::returnEffectKind:
        case R::masterEffectKind:
        case R::sampleCount1:
        case R::sampleCount2:
        case R::assignShownEntry:  return { (float) std::numeric_limits<int16_t>::min(), (float) std::numeric_limits<int16_t>::max() };
        default:                   break;
    }
    // Every kind is listed and there is no default, so a compiler can warn when a new kind is
    // added without a decision here.
    switch (GetValueForm (id).kind)
    {
        case V::none:
        case V::continuous:
        case V::choice:
        case V::toggle:
        case V::tempo:
        case V::controlEvent:
        case V::mapperDefined:
            // The default limits are 0 to 1. Invalid and unlisted ids end up here too, because
            // their kind is none.
            return {};
        case V::raw:
        case V::plainFloat:
        case V::ratio:
        case V::unspecified:
            break;
    }
    // The limits are the largest finite floats, so infinities lie outside them.
    return { -largest, largest };
}

// Drops the knob index and keeps what identifies the effect. A knob of insert slot 1 on track 3
// leads to insertEffect2Kind + 3. The kind ids themselves are not accepted as input and give
// invalid.
ParameterId ParameterIdTable::GetEffectKindParameter (ParameterId knobId) noexcept
{
    const auto info = Describe (knobId);
    switch (info.range)
    {
        case R::insertEffectKnob:
        case R::insertEffectSecondPage:
        case R::insertEffectKnobAutomation:
            // The index is left at its default of -1, which Compose requires because the kind rows
            // have no index.
            return Compose (R::insertEffectKind, info.track, info.slot);
        case R::returnEffectKnob:
        case R::returnEffectSecondPage:
            // Return effects belong to no track, so -1 is passed explicitly to reach the slot
            // argument.
            return Compose (R::returnEffectKind, -1, info.slot);
        case R::masterEffectKnob:
        case R::masterEffectSecondPage:
            return Compose (R::masterEffectKind, -1, info.slot);
        default:
            return ParameterIds::invalid;
    }
}

float ParameterIdTable::ChoiceToValue (int k, int n) noexcept
{
    // A single choice would divide by zero, so it maps to 0. k is not clamped: a k outside 0 to n
    // - 1 gives a value outside 0 to 1.
    return n > 1 ? (float) k / (float) (n - 1) : 0.0f;
}

int ParameterIdTable::ValueToChoice (float value, int n) noexcept
{
    if (n < 1)
        return -1;
    // Adding 0.5 before truncating rounds to the nearest choice, which absorbs float error: choice
    // 3 of 8 is stored as about 0.4286, and 0.4286 * 7 + 0.5 is about 3.5, which gives 3 again.
    // Values slightly outside 0 to 1 still land on an end choice: 1.05 gives 7.85 and so 7, while
    // 1.1 gives 8.2 and so -1.
    return TruncateToIndex (value * (float) (n - 1) + 0.5f, n);
}

int ParameterIdTable::TruncateToIndex (float x, int count) noexcept
{
    // (int) truncates toward zero, so anything above -1 and below count lands
    // in 0..count-1; NaN fails both comparisons.
    if (! (x > -1.0f && x < (float) count))
        return -1;
    // The test has to precede this cast, since converting a float that does not fit an int is
    // undefined behaviour in C++.
    return (int) x;
}

} // namespace NORVELL_VEXEL
