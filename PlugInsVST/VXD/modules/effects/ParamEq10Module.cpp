/*
 * Runs a ten-band graphic equaliser as a chain of EqBand filters working in place on the stereo
 * output. Init prepares each band's type, frequency, bandwidth and gain; ProcessEffect then copies
 * the inputs to the outputs and passes them through the bands in order. Gains are read from the
 * instance's value words on each block, while the bandwidths stay as Init set them.
 */
#include "ParamEq10Module.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "ParamEq10Words.h"

#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
ParamEq10State& StateOf (ModuleSlot& instance) noexcept { return static_cast<ParamEq10State&> (instance); }

// Bands 0 to 9 land on words 6 to 15: band 0 on 6, band 3 on Band (2) = 9, band 9 on 15.
int GainWord (int band) noexcept
{
    if (band == 0)
        return ParamEq10Words::lowShelfGain;
    if (band == ParamEq10State::bandCount - 1)
        return ParamEq10Words::highShelfGain;
    return ParamEq10Words::Band (band - 1);
}

/** A band's gain, never below -40 dB: never the zero the peaking formula divides by. */
float GainOf (const ModuleStateWords& values, int band) noexcept
{
    const float gain = values.GetFloat (GainWord (band));
    // Written as >= so that a NaN fails the test and becomes the smallest gain too.
    return gain >= ParamEq10Module::smallestGain ? gain : ParamEq10Module::smallestGain;
}
} // namespace

ModuleKindFunctions ParamEq10Module::GetFunctions() noexcept
{
    // A real instance is needed only to measure how far ports lies from the start of the state.
    ParamEq10State probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (ParamEq10State);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

float ParamEq10Module::GetBandwidth (float hertz, float samplePeriod) noexcept
{
    // The frequency must not be 0, which would make w / sin w 0 / 0. At 44.1 kHz, 1 kHz gives w of
    // about 0.142 and a result near 1.41; 16 kHz gives w of about 2.28 and only about 0.40.
    const float w = VoiceDsp::twoPi * hertz * samplePeriod;
    return 1.0f / (2.0f * std::sinh (0.3465736f * w / std::sin (w)));
}

int ParamEq10Module::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    ParamEq10State& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    const float period = 1.0f / EffectMemory::GetSampleRate (state);
    const ModuleStateWords values = EffectModule::GetValues (state);
    for (int b = 0; b < ParamEq10State::bandCount; ++b)
    {
        const int type = b == 0 ? EqBand::lowShelf : (b == ParamEq10State::bandCount - 1 ? EqBand::highShelf : EqBand::peaking);
        EqBand& band = state.bands[b];
        band.Init (period, type);
        // The law is taken at the frequency the band can have: below the Nyquist frequency at low rates.
        band.SetFrequency (frequencies[b]);
        band.SetBandwidth (GetBandwidth (band.GetFrequency(), period));
        // Each band starts at its gain.
        band.SetGain (GainOf (values, b));
        band.Settle();
    }
    return 0;
}

void ParamEq10Module::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                     int frameCount) noexcept
{
    ParamEq10State& state = StateOf (instance);
    const EffectOutputPair out = EffectModule::GetWritableOutputs (state);
    if (out.IsEmpty())
        return;
    // The bands filter the output buffers in place, so the input has to be there before the first
    // one runs.
    EffectModule::CopyInputs (out, inputs, frameCount);

    const ModuleStateWords values = EffectModule::GetValues (state);
    for (int b = 0; b < ParamEq10State::bandCount; ++b)
    {
        EqBand& band = state.bands[b];
        band.SetFrequency (frequencies[b]);
        // Taking the gain again here lets a changed word act from the next block on.
        band.SetGain (GainOf (values, b));
        band.ProcessStereo (out.left, out.right, frameCount);
    }
}

} // namespace NORVELL_VEXEL
