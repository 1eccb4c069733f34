/*
 * Fills a kernel's dispatch table with the functions of the library's module kinds. Each module
 * class supplies its functions through a static GetFunctions call, and a local table pairs that
 * result with the kind's integer code. A single loop then hands the pairs to the dispatch table
 * one at a time, together with the caller's catalogue, and stops at the first refusal. Nothing is
 * kept in this class: what lasts is the content of the dispatch table and the step table that is
 * built before any kind is registered.
 */
#include "ModuleLibrary.h"

#include "ModuleKind.h"
#include "effects/AnalogDualPhaserModule.h"
#include "effects/BeatRepeaterModule.h"
#include "effects/BitCrusherModule.h"
#include "effects/BypassModule.h"
#include "effects/ChorusModule.h"
#include "effects/CompressorModule.h"
#include "effects/DelayModule.h"
#include "effects/DistortionModule.h"
#include "effects/KestrelModularChorusModule.h"
#include "effects/MDADegradeModule.h"
#include "effects/MDADetuneModule.h"
#include "effects/MDADubDelayModule.h"
#include "effects/MDAFlangerModule.h"
#include "effects/MDALeslieModule.h"
#include "effects/MDALimiterModule.h"
#include "effects/MDARoundPannerModule.h"
#include "effects/MDASubBassModule.h"
#include "effects/ParamEQModule.h"
#include "effects/ParamEq10Module.h"
#include "effects/PlateReverbModule.h"
#include "effects/Reverb2Module.h"
#include "effects/ReverbModule.h"
#include "effects/VocalFilterModule.h"
#include "filters/DualStereoFilterModule.h"
#include "filters/FilterModule.h"
#include "filters/MultiModeFilterModule.h"
#include "filters/StereoFilterModule.h"
#include "inputs/KeyTriggModule.h"
#include "inputs/ProgInputsModule.h"
#include "mixers/BodShiftModule.h"
#include "mixers/CVModulatorModule.h"
#include "mixers/MiniMixerModule.h"
#include "mixers/Mixer20Module.h"
#include "mixers/RingModModule.h"
#include "physical/KarplusStrongModule.h"
#include "physical/SpringMassModule.h"
#include "samples/SampleOscillatorModule.h"
#include "samples/SamplePlayerModule.h"
#include "voice/BandLimitedStepTable.h"
#include "voice/EnvelopeModule.h"
#include "voice/KeyboardModule.h"
#include "voice/LfoModule.h"
#include "voice/OscillatorModule.h"
#include "voice/VcaModule.h"

#include "VXD/modules/runtime/ModuleDispatchTable.h"

namespace NORVELL_VEXEL
{
// Works in three stages: the step table, then the whole list of kinds, then the registrations.
// Since GetFunctions has run for every row before the first Register call, a refusal can't leave a
// module class half queried. The catalogue pointer is passed on without being tested or used here,
// so whatever Register demands of it is the caller's duty to meet.
bool ModuleLibrary::RegisterModuleKinds (ModuleDispatchTable& table, const ModuleCatalogue* catalogue)
{
    // The oscillators' step table is built here, on the caller's thread, never on the audio thread.
    BandLimitedStepTable::Get();

    // Local to the function because the pairing is needed only while the loop runs. Its members
    // are filled by position in the rows below, so their order has to stay code first, functions
    // second.
    struct Kind
    {
        // Held as a plain int, the form in which it is passed to Register.
        int code;
        // Held by value, so the row owns its copy of what GetFunctions returned until the array
        // goes out of scope at the end of the call.
        ModuleKindFunctions functions;
    };
    // A new kind needs its header included above and one row here; the loop takes its length from
    // the array, so no count has to be updated. The code and the class in a row are matched by
    // hand, and the compiler accepts any pairing, so check both halves when copying a row.
    const Kind kinds[] = {
        { ModuleKinds::keyboard, KeyboardModule::GetFunctions() },
        { ModuleKinds::oscillator, OscillatorModule::GetFunctions() },
        { ModuleKinds::envelope, EnvelopeModule::GetFunctions() },
        { ModuleKinds::vca, VcaModule::GetFunctions() },
        { ModuleKinds::lfo, LfoModule::GetFunctions() },
        { ModuleKinds::miniMixer, MiniMixerModule::GetFunctions() },
        { ModuleKinds::keyTrigg, KeyTriggModule::GetFunctions() },
        { ModuleKinds::dualStereoFilter, DualStereoFilterModule::GetFunctions() },
        { ModuleKinds::bypass, BypassModule::GetFunctions() },
        { ModuleKinds::progInputs, ProgInputsModule::GetFunctions() },
        { ModuleKinds::stereoFilter, StereoFilterModule::GetFunctions() },
        { ModuleKinds::beatRepeater, BeatRepeaterModule::GetFunctions() },
        { ModuleKinds::mixer20, Mixer20Module::GetFunctions() },
        { ModuleKinds::samplePlayer, SamplePlayerModule::GetFunctions() },
        { ModuleKinds::sampleOscillator, SampleOscillatorModule::GetFunctions() },
        { ModuleKinds::filter, FilterModule::GetFunctions() },
        { ModuleKinds::multiModeFilter, MultiModeFilterModule::GetFunctions() },
        { ModuleKinds::reverb2, Reverb2Module::GetFunctions() },
        { ModuleKinds::plateReverb, PlateReverbModule::GetFunctions() },
        { ModuleKinds::reverb, ReverbModule::GetFunctions() },
        { ModuleKinds::chorus, ChorusModule::GetFunctions() },
        { ModuleKinds::delay, DelayModule::GetFunctions() },
        { ModuleKinds::analogDualPhaser, AnalogDualPhaserModule::GetFunctions() },
        { ModuleKinds::kestrelModularChorus, KestrelModularChorusModule::GetFunctions() },
        { ModuleKinds::mdaFlanger, MDAFlangerModule::GetFunctions() },
        { ModuleKinds::mdaDubDelay, MDADubDelayModule::GetFunctions() },
        { ModuleKinds::mdaDetune, MDADetuneModule::GetFunctions() },
        { ModuleKinds::mdaLeslie, MDALeslieModule::GetFunctions() },
        { ModuleKinds::paramEq, ParamEQModule::GetFunctions() },
        { ModuleKinds::paramEq10, ParamEq10Module::GetFunctions() },
        { ModuleKinds::vocalFilter, VocalFilterModule::GetFunctions() },
        { ModuleKinds::bitCrusher, BitCrusherModule::GetFunctions() },
        { ModuleKinds::distortion, DistortionModule::GetFunctions() },
        { ModuleKinds::compressor, CompressorModule::GetFunctions() },
        { ModuleKinds::mdaDegrade, MDADegradeModule::GetFunctions() },
        { ModuleKinds::mdaRoundPanner, MDARoundPannerModule::GetFunctions() },
        { ModuleKinds::mdaSubBass, MDASubBassModule::GetFunctions() },
        { ModuleKinds::mdaLimiter, MDALimiterModule::GetFunctions() },
        { ModuleKinds::ringMod, RingModModule::GetFunctions() },
        { ModuleKinds::bodShift, BodShiftModule::GetFunctions() },
        { ModuleKinds::cvModulator, CVModulatorModule::GetFunctions() },
        { ModuleKinds::karplusStrong, KarplusStrongModule::GetFunctions() },
        { ModuleKinds::springMass, SpringMassModule::GetFunctions() },
    };
    // Rows are registered in the order written, with no rollback. If the third row, envelope, were
    // refused, keyboard and oscillator would already be in the table, while vca and the rows after
    // it would not be tried.
    for (const Kind& kind : kinds)
        if (! table.Register (kind.code, kind.functions, catalogue))
            return false;
    return true;
}

} // namespace NORVELL_VEXEL
