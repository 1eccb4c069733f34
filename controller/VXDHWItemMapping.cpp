/*
 * Turns a controller's knob, button, pad and strip input into a target parameter id with a new
 * value, a change or note data. The rules read the instance's parameters at the moment of the
 * call, so the shift mode, the held steps or the live effect can redirect the same control. An
 * instrument knob tries assignment stepping, then held-step editing in the pattern store, then a
 * plain change. A negative target leaves nothing to queue, though events may already have been
 * posted on the way. The button pair and strips keep state between calls, so their presses and
 * releases must arrive in order.
 */
#include "VXDHWItemMapping.h"

#include "ControllerEvent.h"
#include "VXDHWClient.h"
#include "VXDHWLinkTimers.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int flagsKernel = ControllerEvent::flagKernel;
constexpr int flagsGuiKernel = ControllerEvent::flagGui | ControllerEvent::flagKernel;
constexpr int flagsHost = ControllerEvent::flagHost;
constexpr int flagsKernelHost = ControllerEvent::flagKernel | ControllerEvent::flagHost;
constexpr int flagsDirectWrite = ControllerEvent::flagGui | ControllerEvent::flagKernel | ControllerEvent::flagController;

// Lies outside the 0 to 1 range that knob edits write, so an exact comparison tells an unset
// sub-step from an edited one.
constexpr float unsetLaneValue = -2.0f;
constexpr int liveEffectModeCount = 6;
constexpr int steppedPositionCount = 8;
constexpr int tuneOffsetLowest = -16;
constexpr int tuneOffsetHighest = 17;
// A loop of a pattern halved more often than this is shorter than a step.
constexpr int maxLoopHalvings = 30;

// The fixed head of an instrument knob's assignment list.
constexpr int fixedAssignments[] = { 143, 159, 175, 287, 303, 319, 191, 207, 73, 89, 57, 39 };
// Offset of the dry/wet knob within an effect's block of 12 parameters; the ordinary knobs stay
// below it.
constexpr int insertDryWetKnob = 11;
constexpr int secondInsertFirstParameter = 527;

float Clamp01 (float value) noexcept
{
    // The finite test comes first because clamping a NaN would return the NaN. Infinities also
    // become 0, even the positive one.
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
}

int32_t BitsOf (float value) noexcept
{
    // The event's value field is an integer, so the float travels as its bit pattern; a numeric
    // conversion would lose the fraction.
    int32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

// Both arguments are kept as references, so the client and the time base must outlive the mapping.
VXDHWItemMapping::VXDHWItemMapping (VXDHWClient& owner, const VXDHWLinkTimers& timeBase) noexcept
    : processor (owner), clock (timeBase)
{
}

VXDHWItemMapping::~VXDHWItemMapping() = default;

//==============================================================================
float VXDHWItemMapping::Get (int id) const
{
    return processor.GetParameter (id);
}

int VXDHWItemMapping::GetInt (int id) const
{
    // Clamping before rounding keeps the result within int; a NaN or an infinity reads as 0.
    const float value = Get (id);
    return std::isfinite (value) ? (int) std::lround (std::clamp (value, -1.0e6f, 1.0e6f)) : 0;
}

int VXDHWItemMapping::SelectedInstrument() const
{
    // The selection is stored as fifteenths of 1: 0.2 x 15 gives instrument 3.
    return std::clamp ((int) std::lround (Clamp01 (Get (P::selectedDrum)) * 15.0f), 0, instrumentCount - 1);
}

void VXDHWItemMapping::SetInteger (int id, int value, int flags) const
{
    processor.PostControllerEvent (ControllerEvent::absoluteInteger, id, value, flags);
}

void VXDHWItemMapping::SetFloat (int id, float value, int flags) const
{
    processor.PostControllerEvent (ControllerEvent::absoluteFloat, id, BitsOf (value), flags);
}

uint32_t VXDHWItemMapping::Now() const
{
    return clock.GetMillisecondCounter();
}

bool VXDHWItemMapping::IsExportRunning() const
{
    return processor.IsExportRunning();
}

//==============================================================================
// Relative knobs.

float VXDHWItemMapping::CurrentValue (int id) const
{
    AutomationLane lane;
    // The lane is looked up for the selected instrument. If it is missing, switched off or not
    // automated, the parameter itself is the starting point.
    if (VXDAutomationLanes::GetAutomationLane (id, SelectedInstrument(), lane) && Get (lane.enableId) != 0.0f
        && processor.IsLaneAutomated (lane.track, lane.lane))
        return Get (lane.valueId);
    return Get (id);
}

int VXDHWItemMapping::RelativeKnob (int id, float value, float scale, bool relative, float& outValue) const
{
    // 64 is the knob's rest position, so 66 at a scale of 1/127 means +2/127. A relative result is
    // the bare change, unclamped, because the current value is not read here.
    const float change = (value - 64.0f) * scale;
    outValue = relative ? change : Clamp01 (CurrentValue (id) + change);
    return id;
}

//==============================================================================
// Held-step editing.

bool VXDHWItemMapping::HeldStepsBegin (int track, uint32_t& held, int& bank, int& pattern, int& page) const
{
    const float mask = Get (P::heldSteps);
    // The mask holds one bit per step of the shown page: 5 means steps 0 and 2. Capping it before
    // the cast keeps the conversion in range, and a NaN or negative mask counts as no step held.
    held = std::isfinite (mask) && mask > 0.0f ? (uint32_t) std::min (mask, 65535.0f) & 0xffffu : 0u;
    if (held == 0)
        return false;

    // Recording is switched off and the track selected before the callers check the lane, the
    // store and the pattern numbers, so both changes stand even when the edit is then refused.
    if (Get (P::record) != 0.0f)
        SetInteger (P::record, 0, flagsDirectWrite);
    if (track >= 0 && track < instrumentCount && track != SelectedInstrument())
        SetFloat (P::selectedDrum, (float) track / 15.0f, flagsDirectWrite);

    bank = GetInt (P::currentBank);
    pattern = GetInt (P::currentPattern);
    // The page is a page number: its steps are page x 16 + i, never beyond step 63.
    page = std::clamp (GetInt (P::shownStepPage), 0, stepPageCount - 1);
    return true;
}

// Adds the knob's change to the four sub-steps of the held steps, writing straight to the pattern
// store. With page 1 and mask 5, steps 16 and 18 are edited. A false return lets the caller apply
// its normal rule.
bool VXDHWItemMapping::HeldStepKnob (int track, int id, float value, HeldStepEdit& edit)
{
    uint32_t held = 0;
    int bank = 0, pattern = 0, page = 0;
    if (! HeldStepsBegin (track, held, bank, pattern, page))
        return false;

    AutomationLane lane;
    VXDPatternRecallInfoReader* store = processor.GetPatternEditor();
    if (! VXDAutomationLanes::GetAutomationLane (id, SelectedInstrument(), lane) || store == nullptr || bank < 0
        || bank > 3 || pattern < 0 || pattern > 15)
        return false;

    const float change = (value - 64.0f) / 127.0f;
    const float current = Get (id);
    for (int i = 0; i < stepsPerPage; ++i)
    {
        if ((held >> i & 1u) == 0)
            continue;
        const auto step = (uint8_t) (page * stepsPerPage + i);
        for (uint8_t subStep = 0; subStep < 4; ++subStep)
        {
            float laneValue = store->GetLaneValue ((uint8_t) lane.lane, (uint8_t) bank, (uint8_t) pattern, (uint8_t) lane.track, step, subStep);
            // An unset sub-step has no value to add to, so it starts from the parameter's current
            // value. The shift lane has a second marker for unset, on its own scale.
            const bool unset = laneValue == unsetLaneValue
                               || (lane.lane == shiftLaneCode && laneValue == VXDPatternRecallInfoReader::shiftLaneScale * 128.0f);
            if (unset)
                laneValue = current;
            store->SetLaneValue ((uint8_t) lane.lane, (uint8_t) bank, (uint8_t) pattern, (uint8_t) lane.track, step, subStep,
                                 Clamp01 (laneValue + change));
        }
    }
    // The caller gets the lane preview of the edited track, with the lane code as its value,
    // instead of the knob's own parameter.
    edit.target = P::lanePreview + lane.track;
    edit.value = (float) lane.lane;
    return true;
}

bool VXDHWItemMapping::HeldStepPressure (int track, float pressure, HeldStepEdit& edit)
{
    uint32_t held = 0;
    int bank = 0, pattern = 0, page = 0;
    if (track < 0 || track >= instrumentCount || ! HeldStepsBegin (track, held, bank, pattern, page))
        return false;
    VXDPatternRecallInfoReader* store = processor.GetPatternEditor();
    if (store == nullptr || bank < 0 || bank > 3 || pattern < 0 || pattern > 15)
        return false;

    const float x = std::clamp (pressure, 0.0f, 127.0f);
    const uint32_t now = Now();
    for (int i = 0; i < stepsPerPage; ++i)
    {
        if ((held >> i & 1u) == 0)
            continue;
        const auto step = (uint8_t) (page * stepsPerPage + i);
        const float before = (float) store->GetStepVelocity ((uint8_t) bank, (uint8_t) pattern, step, (uint8_t) track);
        float velocity = before;
        if (x >= before)
        {
            // Velocity closes a tenth of the gap per message: 50 under a pressure of 100 becomes
            // 55. Full pressure jumps to 127 because the store takes whole numbers: from 120 a
            // tenth of the gap gives 120.7, which is stored as 120 again.
            velocity = x >= 127.0f ? 127.0f : before + (x - before) * 0.1f;
            velocityHold = velocityHoldMs;
        }
        else if (now - loweringTimes[(size_t) track] >= velocityHold)
        {
            // Lowering waits out the hold a firm press set, so letting go does not undo it.
            velocity = before + (x - before) * 0.1f;
            velocityHold = 0;
            loweringTimes[(size_t) track] = now;
        }
        // The floor of 1 keeps pressure from writing a velocity of 0 into a step.
        store->SetStepVelocity ((uint8_t) bank, (uint8_t) pattern, step, (uint8_t) track,
                                (uint8_t) std::clamp ((int) velocity, 1, 127));
    }
    edit.target = P::lanePreview + track;
    edit.value = (float) velocityLaneCode;
    return true;
}

// With steps held, pressure edits their velocity and the lane preview is returned. Otherwise the
// pad index comes back and outValue is left untouched, so callers must tell indices 0 to 15 from
// parameter ids.
int VXDHWItemMapping::PadPressure (int pad, float pressure, float& outValue)
{
    if (pad < 0 || pad >= instrumentCount)
        return noTarget;
    HeldStepEdit edit;
    if (HeldStepPressure (pad, pressure, edit))
    {
        outValue = edit.value;
        return edit.target;
    }
    return pad;
}

//==============================================================================
// Instrument knobs.

int VXDHWItemMapping::BuildAssignmentList (int instrument, int* list) const
{
    // The order here is the order in which the knob steps through its choices. At its fullest the
    // list has 12 fixed entries and two groups of 1 + 10, which is 34 and fits maxAssignments.
    int count = 0;
    for (const int id : fixedAssignments)
        list[count++] = id;
    const int kindIds[2] = { P::insertEffect1Kind + instrument, P::insertEffect2Kind + instrument };
    const int firstParameters[2] = { firstInsertParameter, secondInsertFirstParameter };
    for (int slot = 0; slot < 2; ++slot)
    {
        const int kind = GetInt (kindIds[slot]) + 22;
        // Capping the count at 10 keeps ordinary knobs off the dry/wet offset and the group array
        // within bounds, whatever count the processor reports.
        const int knobs = std::clamp (processor.GetEffectKnobCount (kind), 0, insertDryWetKnob - 1);
        int group[insertDryWetKnob];
        int found = 0;
        for (int j = 0; j < knobs; ++j)
            if (processor.IsEffectKnobAssignable (kind, j))
                group[found++] = firstParameters[slot] + j;
        if (found == 0)
            continue; // an effect with nothing to assign has no group
        // Dry/wet leads its group: 335 + 11 = 346 for the first insert, 527 + 11 = 538 for the
        // second.
        list[count++] = firstParameters[slot] + insertDryWetKnob;
        for (int j = 0; j < found; ++j)
            list[count++] = group[j];
    }
    return count;
}

int VXDHWItemMapping::InstrumentKnob (int n, int k, float value, bool relative, float& outValue, bool& stepped)
{
    stepped = false;
    if (n < 0 || n >= instrumentCount || k < 0 || k >= knobsPerInstrument)
        return noTarget;
    // Assignments lie in rows of 16 instruments, one row per knob: knob 1 of instrument 3 is 19
    // past the first.
    const int assignment = P::secondAssignSlot1 + 16 * k + n;

    if (GetInt (P::shift) == 1)
    {
        const size_t slot = (size_t) (k + knobsPerInstrument * n);
        const uint32_t now = Now();
        // A knob steps at most once per 300 ms, as one turn sends many messages. Ignored messages
        // do not restart the wait, and the flag lets the first turn through whatever the counter
        // reads.
        if (knobStepped[slot] && now - knobStepTimes[slot] < (uint32_t) assignStepMs)
            return noTarget;
        knobStepped[slot] = true;
        knobStepTimes[slot] = now;

        int list[maxAssignments];
        const int count = BuildAssignmentList (n, list);
        const int current = GetInt (assignment);
        int index = -1;
        for (int i = 0; i < count; ++i)
            if (list[i] == current)
                index = i;
        // Stepping wraps at both ends. An assignment that is not in the list, such as a knob of an
        // effect since replaced, starts at the first entry going up and at the last going down.
        if (value > 64.0f)
            index = index < 0 ? 0 : (index + 1) % count;
        else
            index = index <= 0 ? count - 1 : index - 1;
        outValue = (float) list[index];
        stepped = true;
        return assignment;
    }

    const int base = GetInt (assignment);
    // Assignments are stored as instrument 0's ids. Insert parameters lie 12 apart per instrument,
    // the others 1 apart: for instrument 2, 335 becomes 359 and 143 becomes 145.
    const int target = base >= firstInsertParameter && base <= lastInsertParameter ? base + insertParameterStride * n : base + n;
    if (target < 0 || target >= P::count)
        return noTarget;
    HeldStepEdit edit;
    if (HeldStepKnob (n, target, value, edit))
    {
        outValue = edit.value;
        stepped = true;
        return edit.target;
    }
    return RelativeKnob (target, value, 1.0f / 127.0f, relative, outValue);
}

//==============================================================================
// Pads, the button pair, the pad-mode button and the strip's touches.

int VXDHWItemMapping::Pad (int pad, int& note, int& velocity) const
{
    if (pad < 0 || pad >= 8)
        return noTarget;
    if (Get (P::shownInstrumentHalf) != 0.0f)
    {
        pad += 8;
        note += 8;
    }
    // Only a press takes the fixed velocities: a release keeps its 0, so it stays a release.
    if (velocity > 0)
    {
        // The custom velocity wins over full velocity. Its floor of 1 matters because a press
        // rounded down to 0 would read as a release.
        if (Get (P::customVelocityOn) != 0.0f)
            velocity = std::clamp ((int) std::lround (Clamp01 (Get (P::customVelocity)) * 127.0f), 1, 127);
        else if (Get (P::fullVelocity) != 0.0f)
            velocity = 127;
    }
    switch (GetInt (P::shift))
    {
        case 0: return P::pad + pad;
        // In select mode the pad number itself is the data, so it replaces the note.
        case 1: note = pad; return P::selectedDrum;
        case 2: return P::trackMute + pad;
        case 3: return P::trackSolo + pad;
        default: return noTarget;
    }
}

// One button alone pages, with velocity 1 on press and 0 on release. With X then Y pressed, the
// second press does nothing, the first release toggles following, and the last release is
// swallowed.
int VXDHWItemMapping::ButtonPair (bool x, bool press, int& velocity)
{
    bool& self = pairHeld[x ? 0 : 1];
    const bool other = pairHeld[x ? 1 : 0];
    if (press)
    {
        // A new press drops the wait for the pair's second release, so a release that was lost
        // cannot swallow a later one.
        pairReleasePending = 0;
        self = true;
        if (other)
        {
            pairPressTime = Now();
            return noTarget;
        }
        velocity = 1;
        return x ? P::pageLeft : P::pageRight;
    }

    const bool both = pairHeld[0] && pairHeld[1];
    pairHeld[0] = pairHeld[1] = false;
    if (both)
    {
        // The other button's release belongs to the pair too: it pages nowhere.
        pairReleasePending = x ? 2 : 1;
        SetInteger (P::followMode, Get (P::followMode) != 0.0f ? 0 : 1, toggleFlags);
        return P::followMode;
    }
    if (pairReleasePending == (x ? 1 : 2))
    {
        pairReleasePending = 0;
        return noTarget;
    }
    pairReleasePending = 0;
    velocity = 0;
    return x ? P::pageLeft : P::pageRight;
}

// The 200 ms run from the last accepted press: after one at 1000, a press at 1150 is rejected and
// one at 1200 passes. Releases are not held back.
bool VXDHWItemMapping::DebounceModeButton (bool press)
{
    if (! press)
        return false;
    const uint32_t now = Now();
    if (modeButtonPressed && now - modeButtonTime < (uint32_t) modeButtonDebounceMs)
        return true;
    modeButtonPressed = true;
    modeButtonTime = now;
    return false;
}

void VXDHWItemMapping::StripTouch (bool touch)
{
    if (touch)
    {
        // The mode is remembered so that letting go switches off the effect that was touched or
        // last moved, even if another has been selected since.
        liveEffectMode = GetInt (P::selectedLiveEffect);
        SetInteger (P::xyPadTouched, 1, flagsGuiKernel);
        // While a live effect is held, touching and letting go change the touch flag but leave the
        // bypass switches alone.
        if (GetInt (P::heldLiveEffect) != -1)
            return;
        switch (liveEffectMode)
        {
            case 0:
                SetFloat (P::masterFilterType, Get (P::masterFilterType), flagsHost);
                SetInteger (P::masterFilterBypass, 0, flagsKernelHost);
                break;
            case 1:
                SetFloat (P::slicerEffect, Get (P::slicerEffect), flagsHost);
                SetInteger (P::slicerBypass, 0, flagsKernelHost);
                break;
            case 2:
                if (Get (P::rollerEffect) == 0.0f)
                    SetInteger (P::rollerOff, 0, flagsKernel);
                break;
            default:
                break;
        }
        return;
    }

    SetInteger (P::xyPadTouched, 0, flagsGuiKernel);
    if (GetInt (P::heldLiveEffect) != -1)
        return;
    // A latched mode keeps its effect running after the touch. The range test comes first so that
    // a foreign mode does not read a neighbouring parameter.
    if (liveEffectMode >= 0 && liveEffectMode < liveEffectModeCount && Get (P::touchLatchMode + liveEffectMode) != 0.0f)
        return;
    switch (liveEffectMode)
    {
        case 0: SetInteger (P::masterFilterBypass, 1, flagsKernelHost); break;
        case 1: SetInteger (P::slicerBypass, 1, flagsKernelHost); break;
        case 2: SetInteger (P::rollerOff, 1, flagsKernel); break;
        default: break;
    }
}

// A position of -1 means not touched. The touch starts once both strips are down, and the first
// release ends it and clears both, so the second release finds nothing to do.
void VXDHWItemMapping::StripNote (bool stripA, bool on, int velocity)
{
    float& self = stripA ? stripPositionA : stripPositionB;
    float& other = stripA ? stripPositionB : stripPositionA;
    const float position = (float) std::clamp (velocity, 0, 127) / 127.0f;
    if (on)
    {
        self = stripA ? position : 1.0f - position;
        if (other >= 0.0f)
            StripTouch (true);
        return;
    }
    if (self >= 0.0f)
        self = -1.0f;
    if (other >= 0.0f)
    {
        other = -1.0f;
        StripTouch (false);
    }
}

//==============================================================================
// The strip's position.

int VXDHWItemMapping::StripPosition (bool stripA, float value, float& outValue)
{
    // Positions count only between the touch and its release, so StripTouch has to come first.
    if (Get (P::xyPadTouched) == 0.0f)
        return noTarget;
    const int mode = GetInt (P::selectedLiveEffect);
    liveEffectMode = mode;
    value = std::clamp (value, 0.0f, 127.0f);

    if (GetInt (P::heldLiveEffect) == mode)
    {
        int n = std::clamp (GetInt (P::steppedStripPosition), 0, steppedPositionCount - 1);
        // The eight positions form two rows of four. Strip A picks the column by quarters and
        // keeps the row; strip B picks the row, its lower half being 4 to 7. From 5, A at 70 gives
        // 6, then B at 100 gives 2.
        if (stripA)
        {
            const int zone = std::min ((int) (value / 32.0f), 3);
            n = n > 3 ? zone + 4 : zone;
        }
        else if (value < 64.0f)
        {
            if (n <= 3)
                n += 4;
        }
        else if (n > 3)
        {
            n -= 4;
        }
        SetInteger (P::steppedStripPosition, n, flagsKernelHost);
        SetInteger (P::xyPadUsed, 1, flagsKernelHost);
        switch (mode)
        {
            case 0:
                outValue = (float) n / 7.0f;
                return P::masterFilterType;
            case 1:
                // Powers of two from 1/32 up: the top step would be 2, which a value cannot be.
                outValue = n == 0 ? 0.0f : std::min (std::ldexp (1.0f, n - 1) / 32.0f, 1.0f);
                return P::slicerEffect;
            case 2:
            {
                const int c = processor.GetCurrentPatternLength();
                // The position counts steps of the pattern: 4 of 16 gives 0.25. A length of 1 or
                // less gives 0 and avoids dividing by zero.
                outValue = c <= 1 ? 0.0f : (float) std::min (c, n) / (float) c;
                return P::rollerEffect;
            }
            default:
                return noTarget;
        }
    }

    const float x = value / 127.0f;
    switch (mode)
    {
        case 0:
            outValue = x;
            return stripA ? P::masterFilterCutoff : P::masterFilterResonance;
        case 1:
        {
            // The strips share one parameter, so each stores its part and the size is rebuilt from
            // both. A snaps to 0, 0.2 or 0.4, and B's lower half mirrors it: A at 64 and B at 20
            // give 1 - 0.2 = 0.8.
            if (stripA)
                stripPositionA = (x < 0.25f ? 0.0f : (x > 0.75f ? 1.0f : 0.5f)) * 0.4f;
            else
                stripPositionB = 1.0f - x;
            // StripNote can leave a raw position of up to 1 here, hence the cap.
            const float size = std::min (stripPositionA, 0.4f);
            outValue = Clamp01 (stripPositionB > 0.5f ? 1.0f - size : size);
            return P::slicerSize;
        }
        case 2:
            switch (std::clamp ((int) std::lround (Clamp01 (Get (P::rollerEffect)) * 3.0f), 0, 3))
            {
                case 0:
                    if (stripA)
                    {
                        // The four quarters give rates 1, 2, 4 and 8. The cap is for the very top,
                        // where 4 x 1 would start a fifth quarter.
                        outValue = std::ldexp (1.0f, std::min ((int) std::floor (4.0f * x), 3));
                        return P::rollerRate;
                    }
                    outValue = 1.0f - x;
                    return P::rollerFeel;
                case 1: outValue = x; return stripA ? P::selectedDrumCutoff : P::selectedDrumResonance;
                case 2: outValue = x; return stripA ? P::selectedDrumSend1 : P::selectedDrumSend2;
                default: outValue = x; return stripA ? P::selectedDrumPan : P::selectedDrumVolume;
            }
        case 3: outValue = x; return stripA ? P::selectedDrumCutoff : P::selectedDrumResonance;
        case 4: outValue = x; return stripA ? P::selectedDrumSend1 : P::selectedDrumSend2;
        case 5: outValue = x; return stripA ? P::selectedDrumPan : P::selectedDrumVolume;
        default: return noTarget;
    }
}

//==============================================================================
// Loop knobs, tempo, jog and the curved knobs.

int VXDHWItemMapping::LoopDivide (float value, float& outValue) const
{
    // A loop of no divisions moves in whole steps of one division.
    const float divisions = std::max (Get (P::loopDivisions), 1.0f);
    // One click moves by one division: with 16 divisions, 66 adds 2/16.
    outValue = Clamp01 (Get (P::loopDivide) + (value - 64.0f) / divisions);
    return P::loopDivide;
}

int VXDHWItemMapping::LoopPosition (float value, float& outValue) const
{
    double e = std::max (processor.GetCurrentPatternLength(), 1);
    const double g = (double) Get (P::loopDivide) * (double) (int) Get (P::loopDivisions);
    const int halvings = g <= 0.0 ? 1 : std::min (1 + (int) std::ceil (g), maxLoopHalvings);
    // The loop length in steps. A pattern of 16 with g = 1 is halved twice, giving 4.
    const double f = std::ldexp (e, -halvings);
    // The travel is measured in steps in one mode and in whole loops in the other. For a loop of 4
    // in 16, it is 12 steps, so a click adds 1/12, or 3 loops, so a click adds 1/3.
    if (Get (P::loopMoveMode) > 0.0f)
        e = e - f;
    else
    {
        e = e / f;
        if (e > 1.0)
            e -= 1.0;
    }
    // The loop spans at least a step, so the position never divides by nothing.
    e = std::max (e, 1.0);
    outValue = Clamp01 ((float) (((double) Get (P::loopPosition) * e + (double) (value - 64.0f)) / e));
    return P::loopPosition;
}

int VXDHWItemMapping::Tempo (float value, bool relativeKnob, float& outValue, bool& relative) const
{
    if (GetInt (P::syncMode) != 1 && Get (P::followHostTempo) != 0.0f)
        return noTarget;
    // The nudge is returned as an absolute value whatever the knob's kind, so relative must be
    // cleared.
    if (GetInt (P::shift) == 1)
    {
        relative = false;
        outValue = Get (P::tempoNudge) + (value - 64.0f) / 3000.0f;
        return P::tempoNudge;
    }
    relative = relativeKnob;
    return RelativeKnob (P::tempo, value, 1.0f / 3000.0f, relativeKnob, outValue);
}

int VXDHWItemMapping::Jog (float value, bool tuneMode, float& outValue) const
{
    const int step = (int) std::lround (value) - 64;
    if (tuneMode)
    {
        // Tune mode returns the new offset, held to -16 to 17; the jog wheel returns the bare
        // signed step, so 67 gives 3.
        outValue = (float) std::clamp (GetInt (P::tuneOffset) + step, tuneOffsetLowest, tuneOffsetHighest);
        return P::tuneOffset;
    }
    outValue = (float) step;
    return P::jogWheel;
}

int VXDHWItemMapping::CurvedKnob (int id, float value, float& outValue) const
{
    const float current = Clamp01 (CurrentValue (id));
    // The change is added on the linear scale, then curved back: 0.5 becomes about 0.099, 10
    // clicks make it 0.178, and the result is about 0.596. Clamping first keeps a negative number
    // out of the second power, which would give NaN.
    const float curved = Clamp01 (std::pow (current, 1.0f / 0.3f) + (value - 64.0f) / 127.0f);
    outValue = std::pow (curved, 0.3f);
    return id;
}

} // namespace NORVELL_VEXEL
