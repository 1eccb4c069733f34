/*
 * Derives one gain per sample from the level of the two channels added together and applies it,
 * with a fixed trim, to both. ProcessEffect compares the record's values with the cached ones once
 * a block and calls UpdateCoefficients only when one differs; the gain itself lives in the state
 * and carries over from block to block. Init has to fill the cache and the coefficients together,
 * because a first block whose values equal the defaults makes no new coefficients.
 */
#include "MDALimiterModule.h"

#include "EffectModule.h"
#include "MDALimiterWords.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int frames = EffectModule::blockFrames;

// Indexes the cache, the defaults and the word table alike, so the three must keep this order.
enum Value
{
    threshold,
    gain,
    attack,
    release,
    knee
};
constexpr int words[MDALimiterState::valueCount] { MDALimiterWords::threshold, MDALimiterWords::gain, MDALimiterWords::attack,
                                                   MDALimiterWords::release, MDALimiterWords::knee };

MDALimiterState& StateOf (ModuleSlot& instance) noexcept { return static_cast<MDALimiterState&> (instance); }
} // namespace

ModuleKindFunctions MDALimiterModule::GetFunctions() noexcept
{
    // A throwaway state, used to measure how far the port table lies from the start of the state.
    MDALimiterState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (MDALimiterState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int MDALimiterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    MDALimiterState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    std::copy (std::begin (defaults), std::end (defaults), std::begin (state.cached));
    UpdateCoefficients (state);
    state.gain = 1.0f;
    return 0;
}

void MDALimiterModule::UpdateCoefficients (MDALimiterState& s) noexcept
{
    s.softKnee = s.cached[knee] > 0.5f;
    // The soft knee multiplies the level by this, so it falls as the value rises: 0.5 gives 1, 0.6
    // about 0.63. The hard knee compares the level with it, so it rises: 0.5 gives 0.1, 0.6 about
    // 0.158.
    s.thresholdLevel = s.softKnee ? std::pow (10.0f, 1.0f - 2.0f * s.cached[threshold])
                                  : std::pow (10.0f, 2.0f * s.cached[threshold] - 2.0f);
    s.trim = std::pow (10.0f, 2.0f * s.cached[gain] - 1.0f);
    // A record's word beyond full scale must not make a coefficient step past its target.
    s.attack = std::clamp (std::pow (10.0f, -2.0f * s.cached[attack]), 0.0f, 1.0f);
    // The share of the way back to full gain covered per sample: the default 0.5 gives 10^-3.5,
    // about 0.0003.
    s.release = std::clamp (std::pow (10.0f, -2.0f - 3.0f * s.cached[release]), 0.0f, 1.0f);
}

void MDALimiterModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                      int) noexcept
{
    MDALimiterState& s = StateOf (instance);
    const ModuleStateWords values = EffectModule::GetValues (s);
    bool changed = false;
    for (int v = 0; v < MDALimiterState::valueCount; ++v)
    {
        const float value = values.GetFloat (words[v]);
        changed = changed || value != s.cached[v];
        s.cached[v] = value;
    }
    if (changed)
        UpdateCoefficients (s);

    float* out[2] = { EffectModule::GetWritableOutput (s, 0), EffectModule::GetWritableOutput (s, 1) };
    // Working copies: both inputs are read in full before either output is written, and the gain
    // keeps moving even when no output is there.
    float left[frames], right[frames];
    std::copy (inputs.left, inputs.left + frames, left);
    std::copy (inputs.right, inputs.right + frames, right);
    float g = s.gain;
    for (int i = 0; i < frames; ++i)
    {
        const float level = std::fabs (left[i] + right[i]);
        if (s.softKnee)
        {
            const float target = 1.0f / (level * s.thresholdLevel + 1.0f);
            g += (target - g) * (g > target ? s.attack : s.release);
        }
        else
        {
            // Measures the level after the gain found so far, so the reduction feeds back. With
            // both channels at 1, g = 1 and the defaults, l is 1 and g drops by (1 - 0.158) x 0.5
            // to about 0.58.
            const float l = g * 0.5f * level;
            if (l > s.thresholdLevel)
                g -= (l - s.thresholdLevel) * s.attack;
            else
                g += (1.0f - g) * s.release;
            // A loud enough step would pull the gain through zero into a growing swing.
            g = std::max (0.0f, g);
        }
        // One factor for both channels keeps the stereo balance; the trim comes after the
        // detection and so does not move the gain.
        const float scale = s.trim * g;
        left[i] *= scale;
        right[i] *= scale;
    }
    // A broken sample must not stay in the gain.
    s.gain = std::isfinite (g) ? g : 1.0f;
    if (out[0] != nullptr)
        std::copy (left, left + frames, out[0]);
    if (out[1] != nullptr)
        std::copy (right, right + frames, out[1]);
}

} // namespace NORVELL_VEXEL
