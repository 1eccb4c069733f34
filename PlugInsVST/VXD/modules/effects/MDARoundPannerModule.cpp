/*
 * Mixes the input to mono and places it on a circle by two sines of a running phase. A change of
 * pan or motion sets the phase anew from the pan and recomputes the step; otherwise the phase runs
 * on from block to block, through silence too. Init makes no coefficients but marks the cached
 * values as unset, which leaves that work to the first block.
 */
#include "MDARoundPannerModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "MDARoundPannerWords.h"

#include "VXD/modules/SilenceScan.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = EffectModule::blockFrames;
constexpr float twoPi = 6.2831853f;
// About pi / 4. Shifting one sine back and the other forward by it sets them 90 degrees apart, so
// the squares of the two channel gains add up to 1.
constexpr float quarterTurn = 0.7854f;
/** A cached value no DSP value equals, so that the first block takes its values. */
constexpr float unset = -1.0e30f;

MDARoundPannerState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MDARoundPannerState&> (instance); }
} // namespace

ModuleKindFunctions MDARoundPannerModule::GetFunctions() noexcept
{
    MDARoundPannerState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (MDARoundPannerState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MDARoundPannerModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MDARoundPannerState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    state.phase = state.step = 0.0f;
    state.cachedPan = state.cachedMotion = unset;
    return 0;
}

void MDARoundPannerModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                          int) noexcept
{
    MDARoundPannerState& s = StateOf (instance);
    const ModuleStateWords values = EffectModule::GetValues (s);
    const float pan = values.GetFloat (MDARoundPannerWords::pan);
    const float motion = values.GetFloat (MDARoundPannerWords::motion);
    // Moving either value restarts the circle at the pan position, so a change of motion alone
    // also jumps back there.
    if (pan != s.cachedPan || motion != s.cachedMotion)
    {
        s.cachedPan = pan;
        s.cachedMotion = motion;
        const float rate = EffectMemory::GetSampleRate (s);
        // Outside its circle a record's pan starts from the nearest end.
        s.phase = (std::clamp (pan, 0.0f, 1.0f) - 0.5f) * twoPi;
        // Measured from the edge of the dead zone, so the speed grows from zero without a jump. A
        // motion of 1 gives 0.45 x 20 = 9 radians of phase per second.
        if (motion > deadZoneHigh)
            s.step = (std::min (motion, 1.0f) - deadZoneHigh) * 20.0f / rate;
        else if (motion < deadZoneLow)
            s.step = -(deadZoneLow - std::max (motion, 0.0f)) * 20.0f / rate;
        else
            s.step = 0.0f;
    }

    float* out[2] = { EffectModule::GetWritableOutput (s, 0), EffectModule::GetWritableOutput (s, 1) };
    float mono[frames];
    for (int i = 0; i < frames; ++i)
        mono[i] = (inputs.left[i] + inputs.right[i]) * 0.5f;

    float left[frames], right[frames];
    // Tests the mono sum, so channels that cancel each other count as silence as well.
    if (SilenceScan::IsZero (mono, frames))
    {
        // Adds step by step as the sounding branch does, so the sound comes back at the angle it
        // would have reached.
        for (int i = 0; i < frames; ++i)
            s.phase += s.step;
        std::fill (left, left + frames, 0.0f);
        std::fill (right, right + frames, 0.0f);
    }
    else
    {
        for (int i = 0; i < frames; ++i)
        {
            // The sines take half the phase. Pan 0.5 gives phase 0 and 0.707 on both sides; pan
            // 0.25 gives -pi / 2, which is full left; pan 0.75 is full right. At pan 0 or 1 the
            // two sides have opposite signs.
            left[i] = -std::sin (s.phase * 0.5f - quarterTurn) * mono[i];
            right[i] = std::sin (s.phase * 0.5f + quarterTurn) * mono[i];
            s.phase += s.step;
        }
    }
    // Half the phase repeats after two turns, so wrapping by one turn would flip the sign of both
    // channels. A pan below the middle starts negative and is lifted here with no change in the
    // sines. A single correction is enough while a block moves the phase by less than the span.
    if (s.phase < 0.0f)
        s.phase += phaseSpan;
    else if (s.phase > phaseSpan)
        s.phase -= phaseSpan;
    if (out[0] != nullptr)
        std::copy (left, left + frames, out[0]);
    if (out[1] != nullptr)
        std::copy (right, right + frames, out[1]);
}

} // namespace NORVELL_VEXEL
