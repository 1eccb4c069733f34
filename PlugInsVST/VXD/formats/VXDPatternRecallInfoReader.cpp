/*
 * Turns bank, pattern, track and step coordinates into reads and writes of one owned PatternStore.
 * Steps and headers are reached through the Step and Header helpers, and their setters raise the
 * pattern's changed flag after writing. Automation writes meet in SetFloatLane, which leaves the
 * step's lane mask alone, so UpdateLaneMask has to follow; SetLaneValue does both for callers that
 * address a lane by code. LaneHasData answers from that mask for float lanes, so a skipped update
 * shows up there. Stream calls are handed on to the store.
 */
#include "VXDPatternRecallInfoReader.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
/** A lane value in 0-1 units back to its step byte: the nearest whole number, limited to
    the field's range (a float outside the byte range must never be converted as it is). */
uint8_t LaneValueToByte (float value, float scale, uint8_t largest) noexcept
{
    // A lane value is the byte times its scale, so the division undoes GetLaneValue: with the
    // repeat scale 0.1, a value of 0.36 gives 3.6 units and is stored as 4, while 0.34 is stored
    // as 3.
    const float units = value / scale;
    // The negated comparison also catches NaN, which a plain "units <= 0" would let through to the
    // rounding. Zero and negative values, the unset value -2.0 among them, become 0 as well.
    if (! (units > 0.0f))
        return 0;
    // Must come before the rounding, because it catches infinity and values too large for lround.
    // What remains is below the limit, so rounding can reach it but not pass it, as 8.7 becomes 9
    // for repeats.
    if (units >= (float) largest)
        return largest;
    return (uint8_t) std::lround (units);
}
} // namespace

//==============================================================================
uint8_t VXDPatternRecallInfoReader::GetPatternResolution (uint8_t bank, uint8_t pattern) const noexcept
{
    return Header (bank, pattern).resolution;
}

uint8_t VXDPatternRecallInfoReader::GetPatternLength (uint8_t bank, uint8_t pattern) const noexcept
{
    return Header (bank, pattern).length;
}

// The step-byte accessors take step before track, while Step and the automation accessors take
// track before step. Both are uint8_t, so a swapped pair compiles silently and addresses the wrong
// place.
uint8_t VXDPatternRecallInfoReader::GetStepRepeat (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept
{
    return Step (bank, pattern, track, step).repeat;
}

uint8_t VXDPatternRecallInfoReader::GetStepShift (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept
{
    return Step (bank, pattern, track, step).shift;
}

uint8_t VXDPatternRecallInfoReader::GetStepVelocity (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept
{
    return Step (bank, pattern, track, step).velocity;
}

uint8_t VXDPatternRecallInfoReader::GetStepAccent (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept
{
    return Step (bank, pattern, track, step).accent;
}

float VXDPatternRecallInfoReader::GetPanAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept
{
    return Step (bank, pattern, track, step).GetValue (PatternStep::panLane, subStep);
}

float VXDPatternRecallInfoReader::GetVolumeAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept
{
    return Step (bank, pattern, track, step).GetValue (PatternStep::volumeLane, subStep);
}

float VXDPatternRecallInfoReader::GetCutoffAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept
{
    return Step (bank, pattern, track, step).GetValue (PatternStep::cutoffLane, subStep);
}

float VXDPatternRecallInfoReader::GetResonanceAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept
{
    return Step (bank, pattern, track, step).GetValue (PatternStep::resonanceLane, subStep);
}

float VXDPatternRecallInfoReader::GetAux1Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept
{
    return Step (bank, pattern, track, step).GetValue (PatternStep::aux1Lane, subStep);
}

float VXDPatternRecallInfoReader::GetAux2Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept
{
    return Step (bank, pattern, track, step).GetValue (PatternStep::aux2Lane, subStep);
}

// The parameter is an offset from firstInstrumentLane and is not range-checked, so one too large
// selects a lane beyond the instrument's. SetParameterAutomation uses the same sum; the two must
// change together.
float VXDPatternRecallInfoReader::GetParameterAutomation (uint8_t parameter, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept
{
    return Step (bank, pattern, track, step).GetValue (PatternStep::firstInstrumentLane + parameter, subStep);
}

void VXDPatternRecallInfoReader::SetParameterAutomation (uint8_t parameter, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    SetFloatLane (PatternStep::firstInstrumentLane + parameter, bank, pattern, track, step, subStep, value);
}

uint8_t VXDPatternRecallInfoReader::GetSongChainLength() const noexcept
{
    return store.GetSongChain().length;
}

// Stores the byte as given, without the check in MakeValid, so callers keep it within 0-64. No
// changed flag is set: the flags sit in the pattern headers, and the chain belongs to no single
// pattern.
void VXDPatternRecallInfoReader::SetSongChainLength (uint8_t length) noexcept
{
    store.GetSongChain().length = length;
}

uint8_t VXDPatternRecallInfoReader::GetSongChainEntry (uint8_t index) const noexcept
{
    return store.GetSongChain().entries[index];
}

// Bank 2, pattern 5 is stored as 2 x 16 + 5 = 37. Neither the index, which must be below 64, nor
// the id is checked here.
void VXDPatternRecallInfoReader::SetSongChainEntry (uint8_t index, uint8_t patternId) noexcept
{
    store.GetSongChain().entries[index] = patternId;
}

bool VXDPatternRecallInfoReader::IsPatternEmpty (uint8_t bank, uint8_t pattern) const noexcept
{
    return PatternStore::IsPatternEmpty (store.GetPattern (bank, pattern));
}

// Lanes below laneCount come from the float data; the next three are computed from the step's
// bytes, so a repeat of 3 reads as about 0.3 and a velocity of 127 as about 1.0. Those bytes exist
// once per step, so subStep has no effect on them.
float VXDPatternRecallInfoReader::GetLaneValue (uint8_t lane, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept
{
    const PatternStep& record = Step (bank, pattern, track, step);
    if (lane < PatternStep::laneCount)
        return record.GetValue (lane, subStep);

    switch (lane)
    {
        case PatternStep::repeatLane:   return (float) record.repeat * repeatLaneScale;
        case PatternStep::shiftLane:    return (float) record.shift * shiftLaneScale;
        case PatternStep::velocityLane: return (float) record.velocity * velocityLaneScale;
        default:                        return PatternStep::unsetValue;
    }
}

//==============================================================================
void VXDPatternRecallInfoReader::SetStepVelocity (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t value) noexcept
{
    Step (bank, pattern, track, step).velocity = value;
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::SetStepAccent (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t value) noexcept
{
    Step (bank, pattern, track, step).accent = value;
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::SetStepShift (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t value) noexcept
{
    Step (bank, pattern, track, step).shift = value;
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::SetStepRepeat (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t value) noexcept
{
    // The cap also covers writes by lane code, since SetLaneValue ends here too: 12 is stored as
    // 9.
    Step (bank, pattern, track, step).repeat = std::min (value, PatternStep::maxRepeat);
    MarkChanged (bank, pattern);
}

uint8_t VXDPatternRecallInfoReader::SetStepTrig (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t velocity, uint8_t shift) noexcept
{
    PatternStep& record = Step (bank, pattern, track, step);
    record.velocity = velocity;
    record.shift = shift;
    MarkChanged (bank, pattern);
    return shift;
}

// The lane arrives already computed and is not checked against laneCount here; of the callers,
// only SetLaneValue tests it first.
void VXDPatternRecallInfoReader::SetFloatLane (int lane, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    Step (bank, pattern, track, step).SetValue (lane, subStep, value);
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::SetCutoffAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    SetFloatLane (PatternStep::cutoffLane, bank, pattern, track, step, subStep, value);
}

void VXDPatternRecallInfoReader::SetResonanceAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    SetFloatLane (PatternStep::resonanceLane, bank, pattern, track, step, subStep, value);
}

void VXDPatternRecallInfoReader::SetVolumeAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    SetFloatLane (PatternStep::volumeLane, bank, pattern, track, step, subStep, value);
}

void VXDPatternRecallInfoReader::SetPanAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    SetFloatLane (PatternStep::panLane, bank, pattern, track, step, subStep, value);
}

void VXDPatternRecallInfoReader::SetAux1Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    SetFloatLane (PatternStep::aux1Lane, bank, pattern, track, step, subStep, value);
}

void VXDPatternRecallInfoReader::SetAux2Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    SetFloatLane (PatternStep::aux2Lane, bank, pattern, track, step, subStep, value);
}

// Each effect owns twelve consecutive lanes: effect 1, parameter 3 is 12 + 12 + 3 = lane 27. A
// parameter of 12 on effect 0 would land on lane 24, the first lane of effect 1.
// GetFxAutomationValue repeats this formula, so both must change together.
void VXDPatternRecallInfoReader::SetFxAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t effect, uint8_t parameter, uint8_t step, uint8_t subStep, float value) noexcept
{
    SetFloatLane (PatternStep::firstFx1Lane + 12 * effect + parameter, bank, pattern, track, step, subStep, value);
}

float VXDPatternRecallInfoReader::GetFxAutomationValue (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t effect, uint8_t parameter, uint8_t step, uint8_t subStep) const noexcept
{
    return Step (bank, pattern, track, step).GetValue (PatternStep::firstFx1Lane + 12 * effect + parameter, subStep);
}

//==============================================================================
void VXDPatternRecallInfoReader::SetPatternLength (uint8_t bank, uint8_t pattern, uint8_t length) noexcept
{
    Header (bank, pattern).length = length;
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::SetPatternResolution (uint8_t bank, uint8_t pattern, uint8_t index) noexcept
{
    Header (bank, pattern).resolution = index;
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::SetTimeSignature (uint8_t bank, uint8_t pattern, uint8_t numerator, uint8_t denominator) noexcept
{
    PatternHeader& header = Header (bank, pattern);
    header.numerator = numerator;
    header.denominator = denominator;
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::GetTimeSignature (uint8_t bank, uint8_t pattern, uint8_t& numerator, uint8_t& denominator) const noexcept
{
    const PatternHeader& header = Header (bank, pattern);
    numerator = header.numerator;
    denominator = header.denominator;
}

//==============================================================================
void VXDPatternRecallInfoReader::UpdateLaneMask (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint64_t mask, float value) noexcept
{
    PatternStep& record = Step (bank, pattern, track, step);
    // Anything other than exactly unsetValue counts as data, 0.0 included, and sets the bit
    // whether or not it was set before.
    if (value != PatternStep::unsetValue)
    {
        record.SetLaneMask (record.GetLaneMask() | mask);
        return;
    }

    // The bit goes only once no sub-step of its lane holds a value any more.
    const uint64_t laneBits = mask & PatternStep::laneMaskBits;
    // The lowest set bit gives the lane number: a mask of 1 << 27 gives 27. Only that lane is
    // tested below although all bits of the mask are removed, so pass one lane's bit per call when
    // unsetting. For an empty mask countr_zero would return 64, past the last lane, hence the
    // fallback to 0.
    const int lane = laneBits != 0 ? std::countr_zero (laneBits) : 0;
    // The test reads the step as it is now, so the value must already have been written. With
    // sub-step 0 still at 0.5, unsetting sub-step 2 leaves the bit in place.
    if (record.IsLaneUnset (lane))
        record.SetLaneMask (record.GetLaneMask() & ~mask);
}

void VXDPatternRecallInfoReader::SetLaneValue (uint8_t lane, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept
{
    if (lane < PatternStep::laneCount)
    {
        SetFloatLane (lane, bank, pattern, track, step, subStep, value);
        // Has to follow the write, because UpdateLaneMask inspects the sub-steps to decide whether
        // the bit may go. The 1 is 64 bits wide since lanes run to 35, beyond a 32-bit shift.
        UpdateLaneMask (bank, pattern, track, step, uint64_t (1) << lane, value);
        return;
    }

    // The byte lanes ignore subStep and have no mask bit to update; the setters called here mark
    // the pattern changed themselves.
    switch (lane)
    {
        case PatternStep::repeatLane:
            SetStepRepeat (bank, pattern, step, track, LaneValueToByte (value, repeatLaneScale, PatternStep::maxRepeat));
            break;
        case PatternStep::shiftLane:
            SetStepShift (bank, pattern, step, track, LaneValueToByte (value, shiftLaneScale, 255));
            break;
        case PatternStep::velocityLane:
            SetStepVelocity (bank, pattern, step, track, LaneValueToByte (value, velocityLaneScale, PatternStep::maxVelocity));
            break;
        default:
            break;
    }
}

// Float lanes are judged by their mask bits alone, without looking at the values, so a value
// written without a following UpdateLaneMask is not seen. Accent has no lane code here and does
// not count.
bool VXDPatternRecallInfoReader::LaneHasData (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t lane) const noexcept
{
    const auto& steps = store.GetPattern (bank, pattern).steps[track];
    const auto any = [&steps] (auto&& uses) { return std::any_of (std::begin (steps), std::end (steps), uses); };

    if (lane < PatternStep::laneCount)
    {
        const uint64_t bit = uint64_t (1) << lane;
        return any ([bit] (const PatternStep& s) { return (s.GetLaneMask() & bit) != 0; });
    }

    switch (lane)
    {
        case PatternStep::repeatLane:   return any ([] (const PatternStep& s) { return s.repeat != 0; });
        // The neutral shift is 128, not 0, so a step with shift 0 counts as used.
        case PatternStep::shiftLane:    return any ([] (const PatternStep& s) { return s.shift != PatternStep::gridShift; });
        case PatternStep::velocityLane: return any ([] (const PatternStep& s) { return s.velocity != 0; });
        default:                        return false;
    }
}

//==============================================================================
void VXDPatternRecallInfoReader::ClearStep (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step) noexcept
{
    Step (bank, pattern, track, step).Reset();
    MarkChanged (bank, pattern);
}

// MarkChanged is not called here; the flag is left to PatternStore, as in ClearPattern and
// ClearBank.
void VXDPatternRecallInfoReader::ClearTrack (uint8_t bank, uint8_t pattern, uint8_t track) noexcept
{
    PatternStore::ClearTrackSteps (store.GetPattern (bank, pattern), track);
}

void VXDPatternRecallInfoReader::ClearPattern (uint8_t bank, uint8_t pattern, bool resetHeader) noexcept
{
    PatternStore::ClearPattern (store.GetPattern (bank, pattern), resetHeader);
}

void VXDPatternRecallInfoReader::ClearBank (uint8_t bank, bool resetHeader) noexcept
{
    store.ClearBank (bank, resetHeader);
}

// Covers all 64 steps, including those beyond the pattern's length, and sets the flag once after
// the loop.
void VXDPatternRecallInfoReader::ClearLane (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t lane) noexcept
{
    for (auto& step : store.GetPattern (bank, pattern).steps[track])
        step.ClearLane (lane);
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::ClearTrackAutomation (uint8_t bank, uint8_t pattern, uint8_t track) noexcept
{
    for (auto& step : store.GetPattern (bank, pattern).steps[track])
        step.ResetAutomation();
    MarkChanged (bank, pattern);
}

void VXDPatternRecallInfoReader::ClearPatternAutomation (uint8_t bank, uint8_t pattern) noexcept
{
    for (auto& track : store.GetPattern (bank, pattern).steps)
        for (auto& step : track)
            step.ResetAutomation();
    MarkChanged (bank, pattern);
}

// Visits 64 patterns of 64 steps, 4,096 steps per call, whether or not a pattern is in use. No
// changed flag is set here.
void VXDPatternRecallInfoReader::ValidateTrackSteps (uint8_t track, bool firstSubStepOnlyForLane6) noexcept
{
    for (int bank = 0; bank < PatternStore::bankCount; ++bank)
        for (int pattern = 0; pattern < PatternStore::patternsPerBank; ++pattern)
            for (auto& step : store.GetPattern (bank, pattern).steps[track])
                step.Validate (firstSubStepOnlyForLane6);
}

//==============================================================================
bool VXDPatternRecallInfoReader::ReadPatternStore (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                                                   const PatternStore::TrackValidation* validation) noexcept
{
    return store.Read (version, buffer, position, validation);
}

// Takes no version because the writer always uses the current one, whose full store takes
// 38,535,489 bytes.
bool VXDPatternRecallInfoReader::WritePatternStore (std::span<uint8_t> buffer, size_t& position) const noexcept
{
    return store.Write (buffer, position);
}

// Calls a static function, so the patterns held by this object cannot change; only the position
// can.
bool VXDPatternRecallInfoReader::SkipPatternStore (uint8_t version, std::span<const uint8_t> buffer, size_t& position) const noexcept
{
    return PatternStore::Skip (version, buffer, position);
}

bool VXDPatternRecallInfoReader::ReadBankFrom (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                                               uint8_t sourceBank, uint8_t destinationBank) noexcept
{
    return store.ReadBankAt (version, buffer, position, sourceBank, destinationBank);
}

bool VXDPatternRecallInfoReader::ReadPatternFrom (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                                                  uint8_t sourceBank, uint8_t sourcePattern,
                                                  uint8_t destinationBank, uint8_t destinationPattern) noexcept
{
    return store.ReadPatternAt (version, buffer, position, sourceBank, sourcePattern, destinationBank, destinationPattern);
}
} // namespace NORVELL_VEXEL
