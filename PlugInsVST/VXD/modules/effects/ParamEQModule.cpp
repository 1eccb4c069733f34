/*
 * Runs the input through up to four equaliser bands in series: low shelf, two peaks, high shelf.
 * One table ties each band to its type and its words, and Init and ProcessEffect both go through
 * SetBand with it, so they read the same values. ProcessEffect copies the input to the outputs
 * first and lets each band that is switched on work on them in place.
 */
#include "ParamEQModule.h"

#include "EffectMemory.h"
#include "EffectModule.h"
#include "ParamEQWords.h"

#include "VXD/modules/handlers/ModuleStateWords.h"


namespace NORVELL_VEXEL
{
namespace
{
struct BandWords
{
    int type;
    int on;
    int cutoff;
    int gain;
    int bandwidth;  // -1: the shelves keep theirs
};

// The row number is also the index into the state's bands and sets the order of processing.
constexpr BandWords bandWords[ParamEQState::bandCount] {
    { EqBand::lowShelf, ParamEQWords::lowShelfOn, ParamEQWords::lowShelfCutoff, ParamEQWords::lowShelfGain, -1 },
    { EqBand::peaking, ParamEQWords::peak1On, ParamEQWords::peak1Cutoff, ParamEQWords::peak1Gain, ParamEQWords::peak1Bandwidth },
    { EqBand::peaking, ParamEQWords::peak2On, ParamEQWords::peak2Cutoff, ParamEQWords::peak2Gain, ParamEQWords::peak2Bandwidth },
    { EqBand::highShelf, ParamEQWords::highShelfOn, ParamEQWords::highShelfCutoff, ParamEQWords::highShelfGain, -1 },
};

ParamEQState& StateOf (ModuleSlot& instance) noexcept { return static_cast<ParamEQState&> (instance); }

void SetBand (EqBand& band, const BandWords& words, const ModuleStateWords& values) noexcept
{
    band.SetFrequency (values.GetFloat (words.cutoff));
    // A negative index marks a band without a bandwidth word and must not reach GetFloat.
    if (words.bandwidth >= 0)
        band.SetBandwidth (values.GetFloat (words.bandwidth));
    band.SetGain (values.GetFloat (words.gain));
}
} // namespace

ModuleKindFunctions ParamEQModule::GetFunctions() noexcept
{
    ParamEQState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (ParamEQState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int ParamEQModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    ParamEQState& state = StateOf (instance);
    state.Attach (record, voice, kind, &globals);
    // Comes after Attach, since the rate and the values are both asked of the attached state.
    const float period = 1.0f / EffectMemory::GetSampleRate (state);
    const ModuleStateWords values = EffectModule::GetValues (state);
    for (int b = 0; b < ParamEQState::bandCount; ++b)
    {
        EqBand& band = state.bands[b];
        band.Init (period, bandWords[b].type);
        // Each band starts where its knobs stand, switched on or not.
        SetBand (band, bandWords[b], values);
        // Called once the values are set, and just here: ProcessEffect calls SetBand without it.
        band.Settle();
    }
    return 0;
}

void ParamEQModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&, int frameCount) noexcept
{
    ParamEQState& state = StateOf (instance);
    const EffectOutputPair out = EffectModule::GetOutputsOrRaise (state, noOutputs);
    // Without outputs the block ends here, before any band takes new values.
    if (out.IsEmpty())
        return;
    // Has to come before the loop, as the bands read and write the output buffers. With all four
    // switched off, the copy is the result.
    EffectModule::CopyInputs (out, inputs, frameCount);

    const ModuleStateWords values = EffectModule::GetValues (state);
    for (int b = 0; b < ParamEQState::bandCount; ++b)
    {
        const BandWords& words = bandWords[b];
        // A band that is off is passed over whole: it neither takes values nor filters. Once
        // switched on, it gets the current values below before it handles a sample.
        if (values.GetInt (words.on) == 0)
            continue;
        EqBand& band = state.bands[b];
        SetBand (band, words, values);
        band.ProcessStereo (out.left, out.right, frameCount);
    }
}

} // namespace NORVELL_VEXEL
