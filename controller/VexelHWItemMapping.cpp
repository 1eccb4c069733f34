/*
 * Translates the full-size controller's messages into a parameter id, returned, and a value,
 * passed back by reference. Knobs go through MapController, pads, buttons and strip touches
 * through MapNote, pad pressure through MapAftertouch. A button's id arrives as the note velocity,
 * and MapButton may overwrite it with the value its target needs. Some inputs are carried out on
 * the spot by setting a parameter or calling a strip helper; these return noTarget, so the caller
 * has nothing left to apply.
 */
#include "VexelHWItemMapping.h"

#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

// Button ids (note 17's velocity).
constexpr int lastStepButton = 15;
// The ranges follow one another without gaps: 0 to 15, 16 to 31, 32 to 35. MapButton tests just
// the upper ends, in rising order.
constexpr int lastPatternButton = 31;
constexpr int lastBankButton = 35;
constexpr int pairYButton = 36;
constexpr int pairXButton = 37;
constexpr int padModeButton = 38;
constexpr int firstLiveEffectButton = 41;
constexpr int lastLiveEffectButton = 43;
constexpr int lastButton = 54;
// Buttons that are their target: button id -> parameter.
constexpr int plainButtons[][2] = {
    { 39, P::shift },  { 40, P::shift },          { 44, P::shownInstrumentHalf }, { 45, P::songMode },
    { 46, P::loopMode }, { 47, P::accentMode },   { 50, P::playPauseButton },     { 51, P::stopButton },
    { 53, P::jogWheelPush }, { 54, P::loopMoveMode },
};
} // namespace

// Offers the turn to HeldStepKnob first. If that accepts it, its target and value replace the
// knob's own; otherwise the knob changes parameter id, along a curve or in steps of 1/127.
int VexelHWItemMapping::StepEditOr (int id, float value, float& outValue, bool curved)
{
    HeldStepEdit edit;
    if (HeldStepKnob (-1, id, value, edit))
    {
        outValue = edit.value;
        return edit.target;
    }
    return curved ? CurvedKnob (id, value, outValue) : RelativeKnob (id, value, 1.0f / 127.0f, false, outValue);
}

int VexelHWItemMapping::MapController (int controller, float value, float& outValue, bool& relative)
{
    // Set before any return, so a caller never sees a value left from an earlier message.
    outValue = -1.0f;
    relative = false;
    if (IsExportRunning())
        return noTarget;

    if (controller >= 0 && controller < padCount * knobsPerInstrument)
    {
        // Knobs are numbered instrument by instrument: with three per instrument, controller 7 is
        // knob 1 of instrument 2, or of instrument 10 while the second half is shown.
        const int n = controller / knobsPerInstrument + (Get (P::shownInstrumentHalf) != 0.0f ? padCount : 0);
        bool stepped = false;
        return InstrumentKnob (n, controller % knobsPerInstrument, value, false, outValue, stepped);
    }
    switch (controller)
    {
        case 24: return StepEditOr (P::selectedDrumVolume, value, outValue, false);
        case 25: return StepEditOr (P::selectedDrumPan, value, outValue, false);
        case 26: return StepEditOr (P::selectedDrumSend2, value, outValue, true);
        case 27: return StepEditOr (P::selectedDrumSend1, value, outValue, true);
        case 28: return StepEditOr (P::selectedDrumResonance, value, outValue, false);
        case 29: return StepEditOr (P::selectedDrumCutoff, value, outValue, false);
        case 30:
            return Jog (value, GetInt (P::jogWheelMode) == -1 && Get (P::tuneMode) != 0.0f, outValue);
        case 31: return RelativeKnob (P::mainVolume, value, 1.0f / 127.0f, false, outValue);
        case 32:
            // 64 means no movement. A value of 65 adds 0.5/127, about 0.004, and 127 adds about
            // 0.25; the clamp holds the sum within 0 to 1.
            outValue = std::clamp (Get (P::shuffleAmount) + (value - 64.0f) / 127.0f * 0.5f, 0.0f, 1.0f);
            return P::shuffleAmount;
        case 33: return LoopPosition (value, outValue);
        case 34: return LoopDivide (value, outValue);
        case 35: return Tempo (value, false, outValue, relative);
        case stripAController: return StripPosition (true, value, outValue);
        case stripBController: return StripPosition (false, value, outValue);
        default: return noTarget;
    }
}

int VexelHWItemMapping::MapButton (bool press, int& velocity)
{
    const int button = velocity;
    if (button < 0)
        return noTarget;
    if (button <= lastStepButton)
        return P::heldSteps;
    // Needs the pattern parameters to have consecutive ids: button 16 gives patternButton itself,
    // 31 gives patternButton + 15. The bank buttons below rely on the same.
    if (button <= lastPatternButton)
        return P::patternButton - 16 + button;
    if (button <= lastBankButton)
        return P::bankButton - 32 + button;
    if (button == pairYButton || button == pairXButton)
        return ButtonPair (button == pairXButton, press, velocity);
    if (button == padModeButton)
        return DebounceModeButton (press) ? P::panelHelp : P::shift;
    if (button >= firstLiveEffectButton && button <= lastLiveEffectButton)
    {
        // The target expects an effect number from 0, not a button id: 41 becomes 0 and 43 becomes
        // 2.
        velocity = button - firstLiveEffectButton;
        return P::selectedLiveEffect;
    }
    for (const auto& plain : plainButtons)
        if (plain[0] == button)
            return plain[1];

    // The buttons below have a second function while shift holds exactly 1; other nonzero values
    // do not count.
    const bool selectMode = GetInt (P::shift) == 1;
    switch (button)
    {
        case 48:
            velocity = selectMode ? 2 : 1;
            return P::erase;
        case 49:
        case 52:
        {
            // Without this the release would flip the flag back, or send a second tap or record.
            if (! press)
                return noTarget;
            if (! selectMode)
                return button == 49 ? P::tapTempo : P::record;
            const int toggled = button == 49 ? P::metronome : P::quantiseRecord;
            // The new value is written here, hence noTarget: returning the parameter as well would
            // have the caller act on it again.
            SetInteger (toggled, Get (toggled) != 0.0f ? 0 : 1, toggleFlags);
            return noTarget;
        }
        default:
            return noTarget; // 55 and above, and anything below 0
    }
}

int VexelHWItemMapping::MapNote (int status, int& note, int& velocity)
{
    if (IsExportRunning())
        return noTarget;
    // Only the status tells press from release. Velocity 0 cannot mean a release here, as it is
    // the id of the first step button.
    const bool on = (status & 0xF0) == 0x90;
    if (note >= firstPadNote && note < firstPadNote + padCount)
        return Pad (note - firstPadNote, note, velocity);
    switch (note)
    {
        case buttonNote:
            if (velocity < 0 || velocity > lastButton)
                return noTarget;
            return MapButton (on, velocity);
        case stripANote: StripNote (true, on, velocity); return noTarget;
        case stripBNote: StripNote (false, on, velocity); return noTarget;
        default: return noTarget;
    }
}

int VexelHWItemMapping::MapAftertouch (int note, float pressure, float& outValue)
{
    // Pressure belongs to the pads alone: any other note would index past the tracks.
    if (note < firstPadNote || note >= firstPadNote + padCount)
        return noTarget;
    // Note 3 is pad 3, or pad 11 while the second half is shown.
    const int pad = note - firstPadNote + (Get (P::shownInstrumentHalf) != 0.0f ? padCount : 0);
    return PadPressure (pad, pressure, outValue);
}

} // namespace NORVELL_VEXEL
