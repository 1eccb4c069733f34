/*
 * Finds the parameter handlers of a module by its kind number and calls them. A hand-written list
 * of rows is spread at compile time into a table indexed by kind, and each lookup goes through one
 * bounds-checked accessor. Kinds without a row, and numbers outside the table, get handlers that
 * do nothing, so callers can dispatch without testing for null. LoadRecord is the entry for a
 * record whose kind is not yet known: it checks the length, reads the kind from the header and
 * continues as Load does.
 */
#include "ModuleParameterHandlers.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/effects/AnalogDualPhaserParameters.h"
#include "VXD/modules/effects/AnalogDualPhaserWords.h"
#include "VXD/modules/effects/BitCrusherParameters.h"
#include "VXD/modules/effects/BitCrusherWords.h"
#include "VXD/modules/effects/ChorusParameters.h"
#include "VXD/modules/effects/ChorusWords.h"
#include "VXD/modules/effects/CompressorParameters.h"
#include "VXD/modules/effects/CompressorWords.h"
#include "VXD/modules/effects/DelayParameters.h"
#include "VXD/modules/effects/DelayWords.h"
#include "VXD/modules/effects/DistortionParameters.h"
#include "VXD/modules/effects/DistortionWords.h"
#include "VXD/modules/effects/KestrelModularChorusParameters.h"
#include "VXD/modules/effects/KestrelModularChorusWords.h"
#include "VXD/modules/effects/MDADegradeParameters.h"
#include "VXD/modules/effects/MDADegradeWords.h"
#include "VXD/modules/effects/MDADetuneParameters.h"
#include "VXD/modules/effects/MDADetuneWords.h"
#include "VXD/modules/effects/MDADubDelayParameters.h"
#include "VXD/modules/effects/MDADubDelayWords.h"
#include "VXD/modules/effects/MDAFlangerParameters.h"
#include "VXD/modules/effects/MDAFlangerWords.h"
#include "VXD/modules/effects/MDALeslieParameters.h"
#include "VXD/modules/effects/MDALeslieWords.h"
#include "VXD/modules/effects/MDALimiterParameters.h"
#include "VXD/modules/effects/MDALimiterWords.h"
#include "VXD/modules/effects/MDARoundPannerParameters.h"
#include "VXD/modules/effects/MDARoundPannerWords.h"
#include "VXD/modules/effects/MDASubBassParameters.h"
#include "VXD/modules/effects/MDASubBassWords.h"
#include "VXD/modules/effects/ParamEQParameters.h"
#include "VXD/modules/effects/ParamEQWords.h"
#include "VXD/modules/effects/ParamEq10Parameters.h"
#include "VXD/modules/effects/ParamEq10Words.h"
#include "VXD/modules/effects/PlateReverbParameters.h"
#include "VXD/modules/effects/PlateReverbWords.h"
#include "VXD/modules/effects/ReverbParameters.h"
#include "VXD/modules/effects/ReverbWords.h"
#include "VXD/modules/effects/Reverb2Parameters.h"
#include "VXD/modules/effects/Reverb2Words.h"
#include "VXD/modules/effects/VocalFilterParameters.h"
#include "VXD/modules/effects/VocalFilterWords.h"
#include "VXD/modules/effects/EffectModule.h"
#include "VXD/modules/filters/DualStereoFilterParameters.h"
#include "VXD/modules/filters/DualStereoFilterWords.h"
#include "VXD/modules/filters/FilterParameters.h"
#include "VXD/modules/filters/FilterWords.h"
#include "VXD/modules/filters/MultiModeFilterParameters.h"
#include "VXD/modules/filters/MultiModeFilterWords.h"
#include "VXD/modules/filters/StereoFilterParameters.h"
#include "VXD/modules/filters/StereoFilterWords.h"
#include "VXD/modules/global/BeatRepeaterParameters.h"
#include "VXD/modules/global/BeatRepeaterWords.h"
#include "VXD/modules/global/GlobalKernelLevelsModule.h"
#include "VXD/modules/global/GlobalKernelLevelsWords.h"
#include "VXD/modules/global/GlobalKernelSettingsModule.h"
#include "VXD/modules/global/GlobalKernelSettingsWords.h"
#include "VXD/modules/global/VXDTopSpecParameters.h"
#include "VXD/modules/global/VXDTopSpecWords.h"
#include "VXD/modules/mixers/BodShiftParameters.h"
#include "VXD/modules/mixers/BodShiftWords.h"
#include "VXD/modules/mixers/CVModulatorParameters.h"
#include "VXD/modules/mixers/CVModulatorWords.h"
#include "VXD/modules/mixers/MiniMixerParameters.h"
#include "VXD/modules/mixers/MiniMixerWords.h"
#include "VXD/modules/mixers/Mixer20Parameters.h"
#include "VXD/modules/mixers/Mixer20Words.h"
#include "VXD/modules/mixers/RingModParameters.h"
#include "VXD/modules/mixers/RingModWords.h"
#include "VXD/modules/physical/KarplusStrongParameters.h"
#include "VXD/modules/physical/KarplusStrongWords.h"
#include "VXD/modules/physical/SpringMassParameters.h"
#include "VXD/modules/physical/SpringMassWords.h"
#include "VXD/modules/program/ProgramHeaderModule.h"
#include "VXD/modules/program/ProgramHeaderWords.h"
#include "VXD/modules/samples/SampleInstrumentModule.h"
#include "VXD/modules/samples/SampleInstrumentWords.h"
#include "VXD/modules/samples/SampleModule.h"
#include "VXD/modules/samples/SampleOscillatorParameters.h"
#include "VXD/modules/samples/SampleOscillatorWords.h"
#include "VXD/modules/samples/SamplePlayerParameters.h"
#include "VXD/modules/samples/SamplePlayerWords.h"
#include "VXD/modules/samples/SampleServerSettingsParameters.h"
#include "VXD/modules/samples/SampleServerSettingsWords.h"
#include "VXD/modules/samples/SampleWords.h"
#include "VXD/modules/samples/SampleZoneGroupModule.h"
#include "VXD/modules/samples/SampleZoneGroupWords.h"
#include "VXD/modules/samples/SampleZoneModule.h"
#include "VXD/modules/samples/SampleZoneWords.h"
#include "VXD/modules/voice/EnvelopeParameters.h"
#include "VXD/modules/voice/EnvelopeWords.h"
#include "VXD/modules/voice/KeyboardParameters.h"
#include "VXD/modules/voice/KeyboardWords.h"
#include "VXD/modules/voice/LfoParameters.h"
#include "VXD/modules/voice/LfoWords.h"
#include "VXD/modules/voice/OscillatorParameters.h"
#include "VXD/modules/voice/OscillatorWords.h"
#include "VXD/modules/voice/VcaParameters.h"
#include "VXD/modules/voice/VcaWords.h"

#include <array>

namespace NORVELL_VEXEL
{
namespace
{
// What the table holds per kind. The default values matter: they are what a kind without a row
// keeps, so a gap in the numbering still has callable handlers and a state size of 0.
struct KindHandlers
{
    ModuleSetHandler set = &ModuleParameterHandlers::NoOpSet;
    ModuleLoadHandler load = &ModuleParameterHandlers::NoOpLoad;
    int stateWords = 0;
};

// One row of the list below. It carries its kind because the list has no gaps while the kind
// numbers may; BuildTables uses that number as the index and copies the other three fields.
struct Entry
{
    int kind;
    ModuleSetHandler set;
    ModuleLoadHandler load;
    int stateWords;
};

// Every kind with handlers, once, in kind order. The effect kinds run nested in
// an Effect container, whose handlers pass the nested columns on.
constexpr ModuleSetHandler none = &ModuleParameterHandlers::NoOpSet;
// To add a kind, add one row with its two handlers and the size of its value block in words. The
// rows that give none as their set handler take their values from a record load only; a column
// edit on them reaches the no-op. The effect container gives its record length as the state size,
// where the other rows give the word count of their value block. Two rows of one kind would
// compile, and the later one would win.
constexpr Entry entries[] = {
    { ModuleKinds::keyboard, &KeyboardParameters::Set, &KeyboardParameters::Load, KeyboardWords::wordCount },
    { ModuleKinds::oscillator, &OscillatorParameters::Set, &OscillatorParameters::Load, OscillatorWords::wordCount },
    { ModuleKinds::filter, &FilterParameters::Set, &FilterParameters::Load, FilterWords::wordCount },
    { ModuleKinds::dualStereoFilter, &DualStereoFilterParameters::Set, &DualStereoFilterParameters::Load,
      DualStereoFilterWords::wordCount },
    { ModuleKinds::envelope, &EnvelopeParameters::Set, &EnvelopeParameters::Load, EnvelopeWords::wordCount },
    { ModuleKinds::vca, &VcaParameters::Set, &VcaParameters::Load, VcaWords::wordCount },
    { ModuleKinds::lfo, &LfoParameters::Set, &LfoParameters::Load, LfoWords::wordCount },
    { ModuleKinds::miniMixer, &MiniMixerParameters::Set, &MiniMixerParameters::Load, MiniMixerWords::wordCount },
    { ModuleKinds::reverb2, &Reverb2Parameters::Set, &Reverb2Parameters::Load, Reverb2Words::wordCount },
    { ModuleKinds::ringMod, &RingModParameters::Set, &RingModParameters::Load, RingModWords::wordCount },
    { ModuleKinds::bodShift, &BodShiftParameters::Set, &BodShiftParameters::Load, BodShiftWords::wordCount },
    { ModuleKinds::bitCrusher, &BitCrusherParameters::Set, &BitCrusherParameters::Load, BitCrusherWords::wordCount },
    { ModuleKinds::chorus, &ChorusParameters::Set, &ChorusParameters::Load, ChorusWords::wordCount },
    { ModuleKinds::delay, &DelayParameters::Set, &DelayParameters::Load, DelayWords::wordCount },
    { ModuleKinds::reverb, &ReverbParameters::Set, &ReverbParameters::Load, ReverbWords::wordCount },
    { ModuleKinds::plateReverb, &PlateReverbParameters::Set, &PlateReverbParameters::Load, PlateReverbWords::wordCount },
    { ModuleKinds::distortion, &DistortionParameters::Set, &DistortionParameters::Load, DistortionWords::wordCount },
    { ModuleKinds::mixer20, &Mixer20Parameters::Set, &Mixer20Parameters::Load, Mixer20Words::wordCount },
    { ModuleKinds::paramEq, &ParamEQParameters::Set, &ParamEQParameters::Load, ParamEQWords::wordCount },
    { ModuleKinds::analogDualPhaser, &AnalogDualPhaserParameters::Set, &AnalogDualPhaserParameters::Load,
      AnalogDualPhaserWords::wordCount },
    { ModuleKinds::programHeader, none, &ProgramHeaderModule::LoadParameters, ProgramHeaderWords::wordCount },
    { ModuleKinds::effect, &EffectModule::SetParameter, &EffectModule::LoadParameters, EffectSlotRecord::lengthWords },
    { ModuleKinds::multiModeFilter, &MultiModeFilterParameters::Set, &MultiModeFilterParameters::Load,
      MultiModeFilterWords::wordCount },
    { ModuleKinds::globalKernelLevels, &GlobalKernelLevelsModule::Set, &GlobalKernelLevelsModule::Load,
      GlobalKernelLevelsWords::wordCount },
    { ModuleKinds::sampleServerSettings, &SampleServerSettingsParameters::Set, &SampleServerSettingsParameters::Load,
      SampleServerSettingsWords::wordCount },
    { ModuleKinds::compressor, &CompressorParameters::Set, &CompressorParameters::Load, CompressorWords::wordCount },
    { ModuleKinds::globalKernelSettings, &GlobalKernelSettingsModule::Set, &GlobalKernelSettingsModule::Load,
      GlobalKernelSettingsWords::wordCount },
    { ModuleKinds::cvModulator, &CVModulatorParameters::Set, &CVModulatorParameters::Load, CVModulatorWords::wordCount },
    { ModuleKinds::stereoFilter, &StereoFilterParameters::Set, &StereoFilterParameters::Load,
      StereoFilterWords::wordCount },
    { ModuleKinds::sampleOscillator, &SampleOscillatorParameters::Set, &SampleOscillatorParameters::Load,
      SampleOscillatorWords::wordCount },
    { ModuleKinds::karplusStrong, &KarplusStrongParameters::Set, &KarplusStrongParameters::Load,
      KarplusStrongWords::wordCount },
    { ModuleKinds::springMass, &SpringMassParameters::Set, &SpringMassParameters::Load, SpringMassWords::wordCount },
    { ModuleKinds::topSpec, &VXDTopSpecParameters::Set, &VXDTopSpecParameters::Load, VXDTopSpecWords::wordCount },
    { ModuleKinds::beatRepeater, &BeatRepeaterParameters::Set, &BeatRepeaterParameters::Load,
      BeatRepeaterWords::wordCount },
    { ModuleKinds::mdaDegrade, &MDADegradeParameters::Set, &MDADegradeParameters::Load, MDADegradeWords::wordCount },
    { ModuleKinds::mdaFlanger, &MDAFlangerParameters::Set, &MDAFlangerParameters::Load, MDAFlangerWords::wordCount },
    { ModuleKinds::mdaRoundPanner, &MDARoundPannerParameters::Set, &MDARoundPannerParameters::Load,
      MDARoundPannerWords::wordCount },
    { ModuleKinds::mdaSubBass, &MDASubBassParameters::Set, &MDASubBassParameters::Load, MDASubBassWords::wordCount },
    { ModuleKinds::mdaLimiter, &MDALimiterParameters::Set, &MDALimiterParameters::Load, MDALimiterWords::wordCount },
    { ModuleKinds::kestrelModularChorus, &KestrelModularChorusParameters::Set, &KestrelModularChorusParameters::Load,
      KestrelModularChorusWords::wordCount },
    { ModuleKinds::mdaDubDelay, &MDADubDelayParameters::Set, &MDADubDelayParameters::Load, MDADubDelayWords::wordCount },
    { ModuleKinds::mdaDetune, &MDADetuneParameters::Set, &MDADetuneParameters::Load, MDADetuneWords::wordCount },
    { ModuleKinds::mdaLeslie, &MDALeslieParameters::Set, &MDALeslieParameters::Load, MDALeslieWords::wordCount },
    { ModuleKinds::vocalFilter, &VocalFilterParameters::Set, &VocalFilterParameters::Load, VocalFilterWords::wordCount },
    { ModuleKinds::paramEq10, &ParamEq10Parameters::Set, &ParamEq10Parameters::Load, ParamEq10Words::wordCount },
    { ModuleKinds::sample, none, &SampleModule::LoadParameters, SampleWords::wordCount },
    { ModuleKinds::sampleZone, none, &SampleZoneModule::LoadParameters, SampleZoneWords::wordCount },
    { ModuleKinds::sampleZoneGroup, none, &SampleZoneGroupModule::LoadParameters, SampleZoneGroupWords::wordCount },
    { ModuleKinds::sampleInstrument, none, &SampleInstrumentModule::LoadParameters, SampleInstrumentWords::wordCount },
    { ModuleKinds::samplePlayer, &SamplePlayerParameters::Set, &SamplePlayerParameters::Load,
      SamplePlayerWords::wordCount },
};

// Turns the list into a direct lookup, so finding a handler costs one index instead of a search.
// The order of the rows has no effect on the result as long as each kind appears once.
constexpr std::array<KindHandlers, ModuleParameterHandlers::kindCount> BuildTables() noexcept
{
    // The empty braces give every element the defaults of KindHandlers. Elements that no row
    // overwrites therefore hold the no-op handlers, not null pointers.
    std::array<KindHandlers, ModuleParameterHandlers::kindCount> tables {};
    // The three values are matched to KindHandlers by position, so they must follow the order of
    // its fields. The index is not tested here: since the table is a compile-time constant, a kind
    // that is negative or not below kindCount stops the build instead of writing outside the
    // array.
    for (const Entry& entry : entries)
        tables[(size_t) entry.kind] = { entry.set, entry.load, entry.stateWords };
    return tables;
}

// Being constexpr, the table is complete before any code runs. Lookups need no set-up call and
// read constant data only, so they take no lock.
constexpr auto tables = BuildTables();
// The answer for numbers outside the table. It has the same defaults as an unused element inside
// it, so callers see no difference between an unknown kind and one without handlers.
constexpr KindHandlers noHandlers {};

// The single place where a kind number is checked; the public lookups below all pass through it.
// The reference stays valid for the whole run, because both possible results are namespace
// constants.
const KindHandlers& Of (int kind) noexcept
{
    // The lower bound has to be tested before the cast, since a negative kind would turn into a
    // huge index. With a kindCount of n, the kinds 0 to n - 1 use the table, while -1 and n both
    // give noHandlers.
    return kind >= 0 && kind < ModuleParameterHandlers::kindCount ? tables[(size_t) kind] : noHandlers;
}
} // namespace

// The pointer is never null: every row names a function and the remaining elements hold the no-op.
// It can be kept and called later, as the table does not change.
ModuleSetHandler ModuleParameterHandlers::GetSetHandler (int kind) noexcept { return Of (kind).set; }
ModuleLoadHandler ModuleParameterHandlers::GetLoadHandler (int kind) noexcept { return Of (kind).load; }
// The number of words the state of this kind takes, for instance 11 for the beat repeater and 28
// for the kernel settings. A kind without handlers gives 0.
int ModuleParameterHandlers::GetStateWordCount (int kind) noexcept { return Of (kind).stateWords; }

// The state must belong to a module of the same kind, because the handler writes to word numbers
// of that kind's own block. Both raw and column are integers, so swapping them at a call compiles
// without complaint; the value comes first.
void ModuleParameterHandlers::Set (int kind, int raw, int column, ParameterReport& report, ModuleStateWords state,
                                   const ModuleHandlerContext& context) noexcept
{
    GetSetHandler (kind) (raw, column, report, state, context);
}

// For callers that already know the kind. The record and its length go to the handler unchecked,
// and the result is the handler's own; the handlers for the global modules, for example, return
// false when the short header is absent.
bool ModuleParameterHandlers::Load (int kind, const int16_t* record, int lengthWords, ModuleStateWords state,
                                    const ModuleHandlerContext& context) noexcept
{
    return GetLoadHandler (kind) (record, lengthWords, state, context);
}

// The kind comes from the record itself, so the caller must pass a state that fits that kind.
bool ModuleParameterHandlers::LoadRecord (const int16_t* record, int lengthWords, ModuleStateWords state,
                                          const ModuleHandlerContext& context) noexcept
{
    // The order of the tests matters. GetHeaderWords is given only the pointer and cannot know the
    // length, so null and a length below one word are ruled out before it is called. A record
    // shorter than its own header is refused too. In each case no handler has run and the state is
    // unchanged.
    if (record == nullptr || lengthWords < 1 || lengthWords < ModuleRecordHeader::GetHeaderWords (record))
        return false;
    // The kind needs no test of its own here: a number outside the table ends at the no-op loader,
    // whose result is passed back like that of the others.
    return Load (ModuleRecordHeader::GetKind (record), record, lengthWords, state, context);
}

} // namespace NORVELL_VEXEL
