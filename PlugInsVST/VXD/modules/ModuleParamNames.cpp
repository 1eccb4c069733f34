/*
 * Holds the parameter names of the module kinds and answers two queries: how many names a kind
 * has, and which name stands at a given index. Irregular lists are written out as string arrays,
 * while long repetitive ones are assembled by loops into fixed-width text during compilation. Both
 * forms are reduced to a pointer and a count, and BuildLists places these in one array indexed by
 * kind code. The lookups only read that constant array, so they allocate nothing, need no set-up
 * call and return pointers that stay valid for the whole run.
 */
#include "ModuleParamNames.h"

#include "ModuleKind.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace NORVELL_VEXEL
{
namespace
{
// ---------------------------------------------------------------------------
// Lists written out.

constexpr const char* keyTrigg[] { "synth type", "process order", "trig state" };
// In this and the other lists, a name's position is the index that GetEntry takes: "wave out 1" is
// entry 9 here. Inserting or removing a name shifts all the later ones, so an edit in the middle
// changes what existing indices mean.
constexpr const char* oscillator[] {
    "synth type", "process order", "tuning", "message_rate", "range", "width", "fine tune", "coarse tune",
    "synchro on", "wave out 1", "wave out 2", "wave out 3", "wave out 4", "on", "low freq", "level",
    "driver frequency", "internal pwm on", "internal pwm rate", "internal pwm amt" };
constexpr const char* filter[] {
    "synth type", "process order", "tuning", "message_rate", "frequency", "resonance", "fine tune", "notch freq",
    "type", "subtype", "gain", "pole", "bypass", "init lvl", "quality lv" };
// Two blocks of seven names follow the four common ones, the first at 4 to 10 and the second at 11
// to 17. A name in the second block is therefore seven places after its twin: resonance is 5 in
// the first and 12 in the second.
constexpr const char* dualStereoFilter[] {
    "synth type", "process order", "enable_messaging", "message_rate",
    "DualStereoFilterParams1 frequency", "DualStereoFilterParams1 resonance", "DualStereoFilterParams1 type",
    "DualStereoFilterParams1 drive", "DualStereoFilterParams1 bypass", "DualStereoFilterParams1 init lvl",
    "DualStereoFilterParams1 quality lv",
    "DualStereoFilterParams2 frequency", "DualStereoFilterParams2 resonance", "DualStereoFilterParams2 type",
    "DualStereoFilterParams2 drive", "DualStereoFilterParams2 bypass", "DualStereoFilterParams2 init lvl",
    "DualStereoFilterParams2 quality lv" };
constexpr const char* envelope[] {
    "synth type", "process order", "enable_messaging", "message_rate", "feedback info", "attack time",
    "decay time", "release time", "sustain level", "attack slope", "pre decay level", "pre decay time",
    "invert", "release slope", "delay time", "no sustain", "decay slope" };
constexpr const char* vca[] { "synth type", "process order", "enable_messaging", "message_rate", "pan", "level", "out_gain" };
constexpr const char* lfo[] {
    "synth type", "process order", "enable_messaging", "message_rate", "feedback info", "rate", "shape",
    "width", "sync midi on", "rate range", "delay", "fade in", "free run", "wave out 1", "wave out 2",
    "wave out 3" };
constexpr const char* miniMixer[] {
    "synth type", "process order", "enable_messaging", "message_rate", "gain ch1", "gain ch2", "gain ch3",
    "gain ch4", "gain ch5" };
// The common opening of "process order", "enable_messaging" and "message_rate" is not universal.
// Here index 1 is already "dry wet", so code must not assume a fixed header across kinds.
constexpr const char* reverb2[] {
    "synth type", "dry wet", "gain", "damping", "bandwidth", "decay", "predelay time", "predelay feed forward",
    "predelay feed back" };
constexpr const char* ringMod[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "hfo freq",
    "hfo amount", "dc offset", "depth", "rate", "freq env decay time", "env amount", "oversample on",
    "output gain" };
constexpr const char* bodShift[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "range", "freq",
    "mixture" };
constexpr const char* bypass[] { "synth type", "process order", "enable_messaging", "message_rate" };
constexpr const char* bitCrusher[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "bitdepth",
    "downsample", "stereo" };
constexpr const char* chorus[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "rate", "depth",
    "shape", "spread", "delay", "feedback", "midi sync" };
constexpr const char* delay[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "time ch1",
    "time ch2", "feedback ch1", "feedback ch2", "cross feedback ch1", "cross feedback ch2", "filter type",
    "filter cutoff", "filter res", "lock ctrl delay time", "Midi_Sync", "Ping Pong on" };
constexpr const char* reverb[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "feedback ch1",
    "feedback ch2", "damping freq ch1", "damping freq ch2", "damping low", "predelay", "stereo" };
constexpr const char* plateReverb[] {
    "synth type", "process order", "enable_messaging", "message_rate", "room_size", "pre_delay", "damp",
    "low_cut", "high_cut", "stereo", "wet", "dry" };
constexpr const char* distortion[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "feedback",
    "drive", "function", "out vol", "feedback frac", "oversample", "mono stereo", "dc offset", "norm factor" };
// The four on/off names are not next to the band they belong to but together at 16 to 19, after
// the cutoff, gain and bandwidth names. The shelves have no bandwidth entry, so the bands differ
// in length.
constexpr const char* paramEq[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "lfshelf cutoff",
    "lfshelf_gain", "peak1 cutoff", "peak1 gain", "peak1 bandwidth", "peak2 cutoff", "peak2 gain",
    "peak2 bandwidth", "hfshelf cutoff", "hfshelf_gain", "lfshelf on off", "peak1 on off", "peak2 on off",
    "hfshelf on off", "stereo" };
// The two phaser sections are runs of five names, starting at 7 and 12, so "sweep 1" is entry 8
// and "sweep 2" entry 13.
constexpr const char* analogDualPhaser[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "out gain", "input drive",
    "feedback 1", "sweep 1", "lfo amount 1", "lfo shape 1", "lfo rate 1", "feedback 2", "sweep 2",
    "lfo amount 2", "lfo shape 2", "lfo rate 2", "mix 1 2", "invert lfo", "midi sync", "routing", "lock",
    "in stage out mix", "output drive", "stereo", "oversample", "pad" };
// Some kinds named in this file, this one among them, have no row in
// ModuleLibrary::RegisterModuleKinds. Having names here therefore doesn't mean that the library
// registers functions for the kind.
constexpr const char* programHeader[] {
    "valid", "mPlayMode", "mRetrig", "mEnableBend", "mBendRange", "mEnableVelocity", "mEnableLegato",
    "mEnableAftertouch", "mEnablePortamento", "mPortamentoValue", "mEnableDecay", "mEnableExpression",
    "mVoiceDetuneValue", "mUnison", "mUnisonDetune", "mPolyphony", "mGeneralTune", "mPedalGlideOn",
    "mPedalReleaseOn", "mSequencerOn", "mSequencerBank", "mSequencerProgram", "mLoNote", "mHiNote" };
constexpr const char* progInputs[] { "synth type", "process order", "enable after touch", "enable bend", "bend range" };
constexpr const char* multiModeFilter[] { "bp_multimode", "multi_mode", "cutoff", "res", "bypass" };
constexpr const char* globalKernelLevels[] { "valid", "audio in", "master", "headphone" };
constexpr const char* fakeSource[] { "valid", "process order", "enable_messaging", "message_rate" };
constexpr const char* sampleServerSettings[] {
    "valid", "reverse", "attack_start", "attack_end", "release_start", "release_end", "gain" };
// Spells "message rate" with a space where fakeSource has an underscore. Names are returned
// exactly as written, so a comparison by text has to use the spelling of the kind in question.
constexpr const char* fakeDestination[] { "valid", "process order", "enable_messaging", "message rate" };
constexpr const char* compressor[] {
    "valid", "process order", "enable_messaging", "message_rate", "dry wet", "in gain", "threshold", "ratio",
    "out gain", "attack", "release" };
constexpr const char* cvModulator[] {
    "synth type", "process order", "enable_messaging", "message_rate", "gain", "dc_offset", "am_offset" };
constexpr const char* stereoFilter[] {
    "synth type", "process order", "enable_messaging", "message_rate", "frequency", "resonance", "type",
    "drive", "bypass", "init lvl", "quality lv" };
constexpr const char* sampleOscillator[] {
    "synth type", "process order", "enable_messaging", "message_rate", "pitch_factor", "on", "quality lv",
    "play_mode", "nb_sample_param1", "nb_sample_param2", "sample_id_param1", "sample_id_param2" };
constexpr const char* karplusStrong[] {
    "synth type", "process order", "enable_messaging", "message_rate", "damping", "noiseAmount", "frequency",
    "poles" };
constexpr const char* beatRepeater[] {
    "synth type", "process order", "enable_messaging", "message_rate", "dry wet", "action number",
    "effect number", "pattern number", "bypass" };
constexpr const char* mdaDegrade[] {
    "synth type", "process order", "enable_messaging", "message_rate", "clipping", "bit reducer", "resampler",
    "tone", "harm disto", "gain" };
constexpr const char* mdaFlanger[] {
    "synth type", "process order", "enable_messaging", "message_rate", "rate", "depth", "feedback", "delay" };
constexpr const char* mdaRoundPanner[] {
    "synth type", "process order", "enable_messaging", "message_rate", "pan", "motion" };
constexpr const char* mdaSubBass[] {
    "synth type", "process order", "enable_messaging", "message_rate", "type", "tune", "threshold", "release" };
constexpr const char* mdaLimiter[] {
    "synth type", "process order", "enable_messaging", "message_rate", "threshold", "gain", "attack", "release",
    "knee" };
constexpr const char* kestrelModularChorus[] {
    "TypeEffet", "LfoRate", "LfoProfondeur", "StereoRate", "StereoProfondeur", "DelaiNominal", "NiveauSortie" };
constexpr const char* mdaDubDelay[] {
    "out gain", "delay time", "feedback", "feedback tone", "LFO depth", "LFO rate", "dry wet" };
constexpr const char* mdaDetune[] { "detune", "mix", "output", "latency" };
constexpr const char* mdaLeslie[] {
    "discrete_speed", "continuous_speed", "low_width", "low_throb", "hi_width", "hi_depth", "hi_throb",
    "crossover", "output" };
// The last eight names consist of a space and a digit, and the space is part of the name. The name
// for n is at index n + 3, so " 1" is entry 4 and " 8" entry 11.
constexpr const char* paramEq10[] {
    "dry wet", "out gain", "lfshelf_gain", "hfshelf_gain", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8" };
constexpr const char* sample[] {
    "sample id", "pitch", "pitch mode", "direction", "loop mode", "loop start", "loop end", "start", "end",
    "gain" };
constexpr const char* samplePlayer[] { "synth type", "zone group", "pitch" };

// ---------------------------------------------------------------------------
// Lists built by rule, at compile time into fixed-width text.

constexpr int builtWidth = 40;

// Storage for N names made during compilation. The characters live inside the object itself,
// because a constant can't keep heap strings.
template <int N>
struct BuiltList
{
    // Zero-filled from the start, which is what terminates each name: Add writes at most
    // builtWidth - 1 characters, so the last byte of a row stays zero.
    char text[N][builtWidth] {};
    // Number of rows used so far and also the next row to fill.
    int count = 0;
};

/** One name made of up to five fragments, a number standing for its decimal text
    (fragments with a null text and a negative number are skipped). */
struct Fragment
{
    const char* text = nullptr;
    int number = -1;
    // Both constructors are left implicit so that a braced list such as { "output", n, suffix }
    // can mix text and numbers.
    constexpr Fragment (const char* t) : text (t) {}
    constexpr Fragment (int n) : number (n) {}
};

// Appends one name by joining its fragments in the next free row. For example { "SLICE", 16, "
// Mute" } becomes "SLICE16 Mute". Numbers are expected to be zero or greater, since the digit loop
// handles no sign.
template <int N>
constexpr void Add (BuiltList<N>& list, std::initializer_list<Fragment> fragments)
{
    // The built lists initialise constexpr variables, and a throw reached there is not a constant
    // expression. Too many names therefore stop the build instead of writing past the array.
    if (list.count >= N)
        throw "list longer than declared";
    char* out = list.text[list.count++];
    int length = 0;
    auto put = [&] (char c)
    {
        // Keeps one byte for the terminator, so 39 characters is the longest name accepted. The
        // longest built at present, such as "Assignment0 0 ModuleLevelDest", has 29.
        if (length >= builtWidth - 1)
            throw "name too long";
        out[length++] = c;
    };
    for (const Fragment& fragment : fragments)
    {
        if (fragment.text != nullptr)
        {
            for (int i = 0; fragment.text[i] != 0; ++i)
                put (fragment.text[i]);
        }
        else
        {
            // Digits come out lowest first and are held here until they can be written in reading
            // order. Twelve places are ample for a 32-bit int, which has at most ten digits.
            char digits[12] {};
            int count = 0, value = fragment.number;
            // The test comes last so that 0 still yields one digit, which BuildProgSpec needs for
            // names like "Assignment0 0 Type".
            do
            {
                digits[count++] = (char) ('0' + value % 10);
                value /= 10;
            } while (value > 0);
            // Walks the buffer backwards: 16 was stored as '6', '1' and is written as "16".
            while (count > 0)
                put (digits[--count]);
        }
    }
}

// Catches the opposite mistake to the check in Add. Without it, a list declared too large would
// compile and end in empty names that GetCount would still include.
template <int N>
constexpr BuiltList<N> Finished (const BuiltList<N>& list)
{
    if (list.count != N)
        throw "list shorter than declared";
    return list;
}

// Five single names, then eight for each of four outputs: 5 + 4 * 8 = 37. Suffix i of output n is
// at 5 + (n - 1) * 8 + i, so "output2 pivot" is entry 15.
constexpr auto BuildKeyboard()
{
    BuiltList<37> list;
    for (const char* name : { "synth type", "process order", "trig state", "mapping type", "slide time" })
        Add (list, { name });
    for (int n = 1; n <= 4; ++n)
        for (const char* suffix : { " min note", " max note", " pivot", " slope hislope", " enable bend",
                                    " bend range", " loslope", " mode" })
            Add (list, { "output", n, suffix });
    return Finished (list);
}

// One name, 20 slices of four and a closing name make 82. "SLICE3 Solo" is at 1 + 2 * 4 + 2 = 11,
// and "ComputePeakVal" is last at 81.
constexpr auto BuildMixer20()
{
    BuiltList<82> list;
    Add (list, { "Valid" });
    for (int n = 1; n <= 20; ++n)
        for (const char* suffix : { " Level", " Mute", " Solo", " OutNum" })
            Add (list, { "SLICE", n, suffix });
    Add (list, { "ComputePeakVal" });
    return Finished (list);
}

// Seven names plus 16 masks make 23. The groups count from 1, so the mask of group n is at n + 6.
constexpr auto BuildGlobalKernelSettings()
{
    BuiltList<23> list;
    for (const char* name : { "valid", "tempo", "transpose", "tune", "rate", "sync", "seq pattern change mode" })
        Add (list, { name });
    for (int n = 1; n <= 16; ++n)
        Add (list, { "choke_group", n, " mask" });
    return Finished (list);
}

// Twelve single names, five masses and six springs with two names each: 12 + 5 + 12 = 29.
constexpr auto BuildSpringMass()
{
    BuiltList<29> list;
    for (const char* name : { "synth type", "process order", "enable_messaging", "message_rate", "inputindex",
                              "outputindex", "gmass", "gstiffness", "gdamping", "ingain", "outgain",
                              "nonlinearity" })
        Add (list, { name });
    for (int n = 1; n <= 5; ++n)
        Add (list, { "MassStruct", n, " mass" });
    // Both names of a spring are added in the same pass, so they alternate instead of forming two
    // runs. Spring 4 has its stiffness at 23 and its type at 24.
    for (int n = 1; n <= 6; ++n)
    {
        Add (list, { "SpringStruct", n, " stiffness" });
        Add (list, { "SpringStruct", n, " springType" });
    }
    return Finished (list);
}

// 361 is one name plus 6 * 4 * 15. Unlike the other builders, both counters start at 0, so suffix
// i is at 1 + a * 60 + s * 15 + i: "Assignment2 3 ParamId" is entry 1 + 120 + 45 + 5 = 171.
constexpr auto BuildProgSpec()
{
    BuiltList<361> list;
    Add (list, { "valid" });
    for (int a = 0; a <= 5; ++a)
        for (int s = 0; s <= 3; ++s)
            for (const char* suffix : { " Type", " Target", " ModuleLevel", " ModuleKind", " ModuleInst",
                                        " ParamId", " Precision", " Start", " End", " ModuleLevelDest",
                                        " ModuleKindDest", " ModuleInstDest", " SrcOutputPort", " DstInputPort",
                                        " Mode" })
                Add (list, { "Assignment", a, " ", s, suffix });
    return Finished (list);
}

// Three names, three groups of six and "SoftClip" make 22. "LivePadFX2 XParam" is at 3 + 6 + 2 =
// 11.
constexpr auto BuildTopSpec()
{
    BuiltList<22> list;
    for (const char* name : { "valid", "ShuffleAmount", "LivePadFXNum" })
        Add (list, { name });
    for (int n = 1; n <= 3; ++n)
        for (const char* suffix : { " IsAssigned", " FXType", " XParam", " YParam", " XValue", " YValue" })
            Add (list, { "LivePadFX", n, suffix });
    Add (list, { "SoftClip" });
    return Finished (list);
}

// Six names and five vowels of three make 21; "vowel3 X" is at 6 + 2 * 3 + 1 = 13.
constexpr auto BuildVocalFilter()
{
    BuiltList<21> list;
    for (const char* name : { "dry wet", "resonance", "lfo_on", "lfo_rate", "current_x", "current_y" })
        Add (list, { name });
    for (int n = 1; n <= 5; ++n)
        for (const char* suffix : { " Is", " X", " Y" })
            Add (list, { "vowel", n, suffix });
    return Finished (list);
}

// Gives a built list the same shape as a written one, an array of string pointers. The pointers
// lead into the list passed in, so that list must outlive the result.
template <int N>
constexpr std::array<const char*, N> PointersOf (const BuiltList<N>& list)
{
    std::array<const char*, N> pointers {};
    for (int i = 0; i < N; ++i)
        pointers[(size_t) i] = list.text[i];
    return pointers;
}

// These objects own the characters. They are at namespace scope so that their addresses are
// constants and remain valid, and they must be kept even though only the pointer arrays below use
// them.
constexpr auto keyboardText = BuildKeyboard();
constexpr auto mixer20Text = BuildMixer20();
constexpr auto globalKernelSettingsText = BuildGlobalKernelSettings();
constexpr auto springMassText = BuildSpringMass();
constexpr auto progSpecText = BuildProgSpec();
constexpr auto topSpecText = BuildTopSpec();
constexpr auto vocalFilterText = BuildVocalFilter();

constexpr auto keyboard = PointersOf (keyboardText);
constexpr auto mixer20 = PointersOf (mixer20Text);
constexpr auto globalKernelSettings = PointersOf (globalKernelSettingsText);
constexpr auto springMass = PointersOf (springMassText);
constexpr auto progSpec = PointersOf (progSpecText);
constexpr auto topSpec = PointersOf (topSpecText);
constexpr auto vocalFilter = PointersOf (vocalFilterText);

// ---------------------------------------------------------------------------

struct NameList
{
    // Not owned; it refers to one of the constant arrays above. The defaults of null and 0
    // describe a kind without names.
    const char* const* names = nullptr;
    int count = 0;
};

// Takes the array by reference so that N comes from its real length. Adding a name to a list thus
// updates its count by itself.
template <size_t N>
constexpr NameList List (const char* const (&names)[N]) { return { names, (int) N }; }

// The same for built lists, whose pointers are in a std::array.
template <size_t N>
constexpr NameList List (const std::array<const char*, N>& names) { return { names.data(), (int) N }; }

// Joins kinds to their names. The assignments go by kind code, so their order here is free and
// needn't follow the numbering of the kinds.
constexpr std::array<NameList, ModuleKinds::count> BuildLists()
{
    namespace K = ModuleKinds;
    // Value-initialised, so a kind with no assignment below keeps a null pointer and count 0. The
    // K:: prefix matters in the lines that follow, as the kind codes and the name arrays share
    // their identifiers.
    std::array<NameList, K::count> lists {};
    lists[K::keyTrigg] = List (keyTrigg);
    lists[K::keyboard] = List (keyboard);
    lists[K::oscillator] = List (oscillator);
    lists[K::filter] = List (filter);
    lists[K::dualStereoFilter] = List (dualStereoFilter);
    lists[K::envelope] = List (envelope);
    lists[K::vca] = List (vca);
    lists[K::lfo] = List (lfo);
    lists[K::miniMixer] = List (miniMixer);
    lists[K::reverb2] = List (reverb2);
    lists[K::ringMod] = List (ringMod);
    lists[K::bodShift] = List (bodShift);
    lists[K::bypass] = List (bypass);
    lists[K::bitCrusher] = List (bitCrusher);
    lists[K::chorus] = List (chorus);
    lists[K::delay] = List (delay);
    lists[K::reverb] = List (reverb);
    lists[K::plateReverb] = List (plateReverb);
    lists[K::distortion] = List (distortion);
    lists[K::mixer20] = List (mixer20);
    lists[K::paramEq] = List (paramEq);
    lists[K::analogDualPhaser] = List (analogDualPhaser);
    lists[K::programHeader] = List (programHeader);
    lists[K::progInputs] = List (progInputs);
    lists[K::multiModeFilter] = List (multiModeFilter);
    lists[K::globalKernelLevels] = List (globalKernelLevels);
    lists[K::fakeSource] = List (fakeSource);
    lists[K::sampleServerSettings] = List (sampleServerSettings);
    lists[K::fakeDestination] = List (fakeDestination);
    lists[K::compressor] = List (compressor);
    lists[K::globalKernelSettings] = List (globalKernelSettings);
    lists[K::cvModulator] = List (cvModulator);
    lists[K::stereoFilter] = List (stereoFilter);
    lists[K::sampleOscillator] = List (sampleOscillator);
    lists[K::karplusStrong] = List (karplusStrong);
    lists[K::springMass] = List (springMass);
    lists[K::progSpec] = List (progSpec);
    lists[K::topSpec] = List (topSpec);
    lists[K::beatRepeater] = List (beatRepeater);
    lists[K::mdaDegrade] = List (mdaDegrade);
    lists[K::mdaFlanger] = List (mdaFlanger);
    lists[K::mdaRoundPanner] = List (mdaRoundPanner);
    lists[K::mdaSubBass] = List (mdaSubBass);
    lists[K::mdaLimiter] = List (mdaLimiter);
    lists[K::kestrelModularChorus] = List (kestrelModularChorus);
    lists[K::mdaDubDelay] = List (mdaDubDelay);
    lists[K::mdaDetune] = List (mdaDetune);
    lists[K::mdaLeslie] = List (mdaLeslie);
    lists[K::vocalFilter] = List (vocalFilter);
    lists[K::paramEq10] = List (paramEq10);
    lists[K::sample] = List (sample);
    lists[K::samplePlayer] = List (samplePlayer);
    return lists;
}

// Being constexpr, the table is complete before any code runs, so the lookups don't depend on the
// order in which static objects are initialised.
constexpr auto lists = BuildLists();
} // namespace

int ModuleParamNames::GetCount (int kind) noexcept
{
    // An unknown kind reports 0, the same as a kind without names, so a loop up to the count
    // simply does nothing.
    return ModuleKinds::IsKnown (kind) ? lists[(size_t) kind].count : 0;
}

const char* ModuleParamNames::GetEntry (int kind, int index) noexcept
{
    // Must come before the array access, because the kind is used directly as an index.
    if (! ModuleKinds::IsKnown (kind))
        return nullptr;
    const NameList& list = lists[(size_t) kind];
    // Accepts 0 to count - 1 and gives null otherwise. A kind with an empty list fails this test
    // for every index, so its null names pointer is never read.
    return index >= 0 && index < list.count ? list.names[index] : nullptr;
}

} // namespace NORVELL_VEXEL
