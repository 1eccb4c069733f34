/*
 * Turns a voice's note into pitch, velocity and gate outputs. SetNote only stores the target;
 * Process then moves currentPitch towards it, adds transpose, track offset and bend, and maps the
 * sum through each key range whose output is read. Gates do not pass through Process:
 * SetRangedOutputs and Release write them directly. The methods share the KeyboardState behind the
 * slot, and each output carries its result in the first value of its buffer.
 */
#include "KeyboardModule.h"

#include "KeyboardWords.h"
#include "VoiceModuleContext.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/program/ProgramHeaderWords.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// The downcast is unchecked, so the slot must really be a KeyboardState, with the stateSize that
// GetFunctions gives.
KeyboardState& StateOf (ModuleSlot& slot) noexcept { return static_cast<KeyboardState&> (slot); }

/** The voices' note entry: a note with or without a new velocity. */
void SetVoiceNote (ModuleSlot& slot, int note, int velocity, bool withVelocity) noexcept
{
    if (withVelocity)
        KeyboardModule::SetNoteAndVelocity (slot, note, velocity);
    else
        KeyboardModule::SetNote (slot, note);
}

constexpr float pitchScale = 1.0f / 48.0f;      // one semitone on a pitch output
constexpr float velocityScale = 0.007874f;
constexpr float kneeHalfWidth = 9.0f;

void WriteFirst (PortBuffer* buffer, float value) noexcept
{
    if (VoiceModuleContext::IsWritable (buffer))
        buffer->values[0] = value;
}

bool IsRead (const PortBuffer* buffer) noexcept
{
    return VoiceModuleContext::IsWritable (buffer) && buffer->referenceCount > 0;
}

/** The pitch of one key range for the effective note `e`. */
float RangePitch (float e, uint32_t notes, float highSlope, float lowSlope) noexcept
{
    const float low = (float) GetBitField (notes, KeyboardWords::minNoteField);
    const float high = (float) GetBitField (notes, KeyboardWords::maxNoteField);
    const float pivot = (float) GetBitField (notes, KeyboardWords::pivotField);

    // One slope: the note is held inside the range and scaled around the pivot. With range 36 to
    // 84, pivot 60 and slope 1, note 90 counts as 84 and gives 24, which pitchScale turns into
    // 0.5.
    if (GetBitField (notes, KeyboardWords::modeField) == 0)
    {
        const float clamped = e < low ? low : (e > high ? high : e);
        return (clamped - pivot) * highSlope;
    }

    // Two slopes with quadratic knees that join the straight parts without a step.
    const float sLow = lowSlope * 2.0f - 1.0f;
    const float sHigh = highSlope * 2.0f - 1.0f;
    float lowPart = 0.0f;
    // With low = 60 and sLow = 1, the straight part at 51 gives -9, and so does the knee formula,
    // where t = -1. At 60 the knee gives -2.25, and from 69 on this part is 0. The divisor 18 is
    // the full knee width and must stay twice kneeHalfWidth.
    if (e <= low - kneeHalfWidth)
        lowPart = (e - low) * sLow;
    else if (e < low + kneeHalfWidth)
    {
        const float t = (e - low - kneeHalfWidth) / 18.0f;
        lowPart = -kneeHalfWidth * sLow * t * t;
    }
    float highPart = 0.0f;
    if (e >= high + kneeHalfWidth)
        highPart = (e - high) * sHigh;
    else if (e > high - kneeHalfWidth)
    {
        const float t = (high - kneeHalfWidth - e) / 18.0f;
        highPart = kneeHalfWidth * sHigh * t * t;
    }
    // Between the knees both parts are 0, so the pitch is flat there; the pivot plays no role in
    // this mode. The knees of a range narrower than 18 overlap and add.
    return lowPart + highPart;
}
} // namespace

ModuleKindFunctions KeyboardModule::GetFunctions() noexcept
{
    KeyboardState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.release = &Release;
    functions.setNote = &SetVoiceNote;
    functions.setRangedOutputs = &SetRangedOutputs;
    functions.stateSize = (uint32_t) sizeof (KeyboardState);
    // Measured on a real object, because offsetof is not guaranteed for a struct with data in both
    // itself and its base.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int KeyboardModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    KeyboardState& state = StateOf (slot);
    state.Attach (record, voice, ModuleKinds::keyboard, &globals);
    // A kept pitch lets the next glide start where the last note stood; otherwise it starts from
    // 0.
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
        state.currentPitch = 0.0f;
    return 0;
}

void KeyboardModule::SetNote (ModuleSlot& slot, int note) noexcept
{
    KeyboardState& state = StateOf (slot);
    state.glideElapsed = 0.0f;
    state.glideLinear = state.currentPitch;
    state.targetNote = (float) (unsigned) note;
}

void KeyboardModule::SetNoteAndVelocity (ModuleSlot& slot, int note, int velocity) noexcept
{
    SetNote (slot, note);
    StateOf (slot).velocity = velocity;
}

void KeyboardModule::SetRangedOutputs (ModuleSlot& slot, int note, float value) noexcept
{
    KeyboardState& state = StateOf (slot);
    WriteFirst (state.ports[KeyboardState::gatePort], value);
    const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
    for (int range = 0; range < KeyboardWords::rangeCount; ++range)
    {
        const uint32_t notes = block.GetBits (KeyboardWords::RangeNotes (range));
        const int low = (int) GetBitField (notes, KeyboardWords::minNoteField);
        const int high = (int) GetBitField (notes, KeyboardWords::maxNoteField);
        // Both limits are inclusive, and overlapping ranges all receive the value. The note is
        // compared as passed in, without transpose or bend.
        if (note >= low && note <= high)
            WriteFirst (state.ports[KeyboardState::firstRangeGatePort + range], value);
    }
}

void KeyboardModule::Release (ModuleSlot& slot) noexcept
{
    KeyboardState& state = StateOf (slot);
    WriteFirst (state.ports[KeyboardState::gatePort], 0.0f);
    // Clears every range gate without looking at the note, so none stays open if the limits were
    // edited while the note was held.
    for (int range = 0; range < KeyboardWords::rangeCount; ++range)
        WriteFirst (state.ports[KeyboardState::firstRangeGatePort + range], 0.0f);
}

void KeyboardModule::Process (ModuleSlot& slot, const ModuleConnectionEntry*, PortBuffer* const*, const uint8_t*) noexcept
{
    KeyboardState& state = StateOf (slot);
    const VoiceModuleContext::ProgramHeaderValues header = VoiceModuleContext::GetProgramHeader (state);
    const int bendRange = GetBitField (header.flags, ProgramHeaderWords::enableBendField) != 0
                        ? (int) GetBitField (header.flags, ProgramHeaderWords::bendRangeField) : 0;
    const float millisecondsPerFrame = state.globals != nullptr ? state.globals->millisecondsPerFrame : 1000.0f / 44100.0f;

    // Glide.
    switch (GetBitField (header.flags, ProgramHeaderWords::portamentoModeField))
    {
        // Closes a fixed fraction of the gap per call: a portamentoTime of 1 moves a quarter of
        // the way, from 60 to 61 for target 64, and 0 lands at once.
        case 1:
            state.currentPitch += (state.targetNote - state.currentPitch) / (header.portamentoTime * 3.0f + 1.0f);
            break;
        case 2:
        {
            const float remaining = header.portamentoTime - state.glideElapsed;
            if (remaining <= 0.0f)
                state.glideLinear = state.targetNote;
            else
                state.glideLinear += (state.targetNote - state.currentPitch) * millisecondsPerFrame / remaining;
            // Rounding up makes the glide move in whole semitones, while glideLinear keeps the
            // fraction for the next call.
            state.currentPitch = std::ceil (state.glideLinear);
            state.glideElapsed += millisecondsPerFrame;
            break;
        }
        default:
            state.currentPitch = state.targetNote;
            break;
    }

    const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
    const VoiceModuleContext::GlobalValues global = VoiceModuleContext::GetGlobalSettings (state);
    const float bend = VoiceModuleContext::GetTrackPitchBend (state);
    const float base = state.currentPitch + (float) global.transpose + (float) VoiceModuleContext::GetTrackNoteOffset (state);
    for (int range = 0; range < KeyboardWords::rangeCount; ++range)
    {
        PortBuffer* output = state.ports[KeyboardState::firstPitchPort + range];
        if (! IsRead (output))
            continue;
        const uint32_t notes = block.GetBits (KeyboardWords::RangeNotes (range));
        // Bend needs both the header's switch and the range's own. A bend of 0.5 with a bend range
        // of 2 adds 2 semitones.
        const float rangeBend = GetBitField (notes, KeyboardWords::enableBendField) != 0 ? (float) bendRange : 0.0f;
        const float e = bend * 2.0f * rangeBend + base;
        output->values[0] = RangePitch (e, notes, block.GetFloat (KeyboardWords::RangeSlope (range)),
                                        block.GetFloat (KeyboardWords::RangeLowSlope (range)))
                          * pitchScale;
    }

    // Centres velocity on zero: 0 gives -0.5 and 127 about 0.5.
    if (PortBuffer* output = state.ports[KeyboardState::velocityPort]; IsRead (output))
        output->values[0] = (float) state.velocity * velocityScale - 0.5f;
}

} // namespace NORVELL_VEXEL
