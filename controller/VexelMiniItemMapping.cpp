/*
 * Translates the small controller's messages into the same kind of parameter targets as the
 * full-size mapping. Since its buttons have notes of their own, MapNote replaces the velocity
 * where a target needs a particular value, which leaves the status as the only sign of press or
 * release for the caller. Modes held in parameters decide what the step buttons and the first two
 * instrument knobs reach, and are read afresh on each message.
 */
#include "VexelMiniItemMapping.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int noFlags = 0;
constexpr int firstTouchLatch = 3; // the touch modes 3 to 5 latch the first two knobs
constexpr int firstTouchMode = 3;
constexpr int lastTouchMode = 5;
// Indexed by touch mode minus 3. The entry is the first knob's target and the next id the second
// knob's, so each pair must stay consecutive.
constexpr int touchModeTargets[] = { P::selectedDrumCutoff, P::selectedDrumSend1, P::selectedDrumVolume };

struct NoteTarget
{
    int note;
    int target;
    int velocity; // -1 keeps the velocity
};
// Looked up for releases as well as presses, with the velocity replaced in both cases.
constexpr NoteTarget plainNotes[] = {
    { 21, P::shownInstrumentHalf, -1 }, { 22, P::shift, 40 },      { 23, P::shift, 39 },
    { 25, P::stopButton, -1 },          { 26, P::playPauseButton, -1 }, { 27, P::loopMode, -1 },
    { 28, P::erase, 2 },                { 29, P::erase, 1 },       { 38, P::jogWheelMode, 2 },
    { 39, P::jogWheelMode, 1 },         { 40, P::jogWheelMode, 0 }, { 55, P::loopMoveMode, -1 },
    { 56, P::jogWheelPush, -1 },
};
} // namespace

int VexelMiniItemMapping::MapInstrumentKnob (int knob, float value, float& outValue, bool& relative)
{
    const int n = SelectedInstrument();
    if (knob < 2)
    {
        bool latched = false;
        // One latch set among the modes 3 to 5 is enough to take the first two knobs away from the
        // instrument; the third knob never gets here.
        for (int latch = firstTouchLatch; latch <= lastTouchMode; ++latch)
            latched = latched || Get (P::touchLatchMode + latch) != 0.0f;
        if (latched)
        {
            const int mode = GetInt (P::selectedLiveEffect);
            // With a latch set but another effect selected, the two knobs do nothing rather than
            // fall back to the instrument.
            if (mode < firstTouchMode || mode > lastTouchMode)
                return noTarget;
            relative = true;
            // In mode 4, knob 1 changes the parameter after selectedDrumSend1.
            return RelativeKnob (touchModeTargets[mode - firstTouchMode] + knob, value, 1.0f / 127.0f, true, outValue);
        }
    }
    bool stepped = false;
    const int target = InstrumentKnob (n, knob, value, true, outValue, stepped);
    // A stepped result is already the final value, so only the others are marked relative.
    relative = ! stepped;
    return target;
}

int VexelMiniItemMapping::MapController (int controller, float value, float& outValue, bool& relative)
{
    outValue = -1.0f;
    relative = false;
    switch (controller)
    {
        case 47:
            relative = true;
            return RelativeKnob (P::mainVolume, value, 1.0f / 127.0f, true, outValue);
        case 48: return Tempo (value, true, outValue, relative);
        case 49:
        case 50:
        case 51: return MapInstrumentKnob (controller - 49, value, outValue, relative);
        case 52: return LoopDivide (value, outValue);
        case 53: return LoopPosition (value, outValue);
        case 54: return Jog (value, GetInt (P::browserPrepared) == 1 && Get (P::tuneMode) != 0.0f, outValue);
        // The flag is the reverse of the controller order: 59 corresponds to strip A of the
        // full-size controller, 58 to strip B.
        case 58: return StripPosition (false, value, outValue);
        case 59: return StripPosition (true, value, outValue);
        default: return noTarget;
    }
}

int VexelMiniItemMapping::MapStepButton (int& note, int& velocity)
{
    // Tune mode, or shift at 1, overrides the step-key mode, and the keys act as steps again.
    if (Get (P::tuneMode) == 0.0f && GetInt (P::shift) != 1)
    {
        switch (GetInt (P::stepKeyMode))
        {
            // There are four banks, so keys 4 to 15 have no target in this mode.
            case 1: return note <= 3 ? P::bankButton + note : noTarget;
            case 2: return P::patternButton + note;
            default: break;
        }
    }
    // The target needs the step number in place of how hard the key was struck.
    velocity = note;
    return P::heldSteps;
}

int VexelMiniItemMapping::MapNote (int status, int& note, int& velocity)
{
    // Here a note on with velocity 0 counts as a release, unlike on the full-size controller,
    // where velocity is a button id. It must be worked out before any velocity is replaced below.
    const bool press = (status & 0xF0) == 0x90 && velocity > 0;
    if (note >= 0 && note <= 15)
        return MapStepButton (note, velocity);
    if (note >= firstPadNote && note < firstPadNote + padCount)
        return Pad (note - firstPadNote, note, velocity);
    if (note >= 30 && note <= 35)
    {
        // Notes 30 to 35 become effects 0 to 5; the last three are the touch modes that
        // MapInstrumentKnob tests for.
        velocity = note - 30;
        return P::selectedLiveEffect;
    }
    for (const auto& plain : plainNotes)
        if (plain.note == note)
        {
            if (plain.velocity >= 0)
                velocity = plain.velocity;
            return plain.target;
        }

    const bool selectMode = GetInt (P::shift) == 1;
    switch (note)
    {
        case 16:
        case 17:
        case 18:
            velocity = note;
            return P::stepKeyMode;
        case 19:
            if (press)
            {
                // With shift at 1 the press inverts tuneKeysOnPads; otherwise it writes 1 to
                // tuneMode whatever its present value.
                if (selectMode)
                    SetInteger (P::tuneKeysOnPads, Get (P::tuneKeysOnPads) != 0.0f ? 0 : 1, noFlags);
                else
                    SetInteger (P::tuneMode, 1, toggleFlags);
            }
            return noTarget;
        case 20:
            // 38 is the id the full-size controller's mode button sends, so shift receives the
            // same value from both models.
            velocity = 38;
            return DebounceModeButton (press) ? P::panelHelp : P::shift;
        case 24:
            if (! press)
                return noTarget;
            if (! selectMode)
                return P::record;
            SetInteger (P::quantiseRecord, Get (P::quantiseRecord) != 0.0f ? 0 : 1, toggleFlags);
            return noTarget;
        case 36:
        // Note 36 is the X button here, while on the full-size controller X is 37.
        case 37: return ButtonPair (note == 36, press, velocity);
        case 57: StripTouch (press); return noTarget;
        default: return noTarget;
    }
}

int VexelMiniItemMapping::MapAftertouch (int note, float pressure, float& outValue)
{
    if (note < firstPadNote || note >= firstPadNote + padCount)
        return noTarget;
    // Subtracting 52 instead of 60 adds the eight pads of the first half: note 60 is pad 0 or pad
    // 8.
    const int pad = note - (Get (P::shownInstrumentHalf) != 0.0f ? secondHalfPadNote : firstPadNote);
    return PadPressure (pad, pressure, outValue);
}

} // namespace NORVELL_VEXEL
