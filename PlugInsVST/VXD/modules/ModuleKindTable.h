/*
 * Builds a constant table with one row per module kind code and answers questions about a kind
 * from it. Each row is written in short text form, with output ports and handlers as letters, and
 * `Kind` converts it into a packed ModuleKindInfo while compiling. PackOutputCounts then derives a
 * second, denser table of output counts from the finished rows. Lookups by kind go through
 * `ModuleKindTable::Get`, which substitutes the `unknown` row for a code out of range, so the
 * accessors built on it need no range check of their own for the kind.
 */
#pragma once

#include "ModuleKind.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** Constant facts of one module kind. */
struct ModuleKindInfo
{
    // The largest value of the unsigned byte field; `Kind` stores it when a row gives a negative
    // version.
    static constexpr uint8_t noVersion = 255;
    // Zero cannot mean "none" here because class 0 is a real class, used by the oscillator and
    // others.
    static constexpr uint8_t noStateClass = 255;
    // The same value as `none` in the rows. The field is signed, so `Kind` can store the row's
    // number as it is, with no translation as for version and class.
    static constexpr int16_t noWordCount = -1;
    // The handler constants are separate bits, so a row marked "SL" holds 3 and one marked "L"
    // holds 2.
    static constexpr uint8_t setHandler = 1;
    static constexpr uint8_t loadHandler = 2;

    // The field order matters: `unknown` at the end of ModuleKindTable initializes a
    // ModuleKindInfo by position, so a field inserted or moved here must be matched there.
    const char* name = "";
    /** Chunk tag; null for kinds the engine never stores. */
    const char* tag = nullptr;
    /** Record format version the current code writes; noVersion when not stored. */
    uint8_t version = noVersion;
    /** Parameter words behind the header (the payload for the long-header
        kinds); noWordCount when the length is not fixed or there is no record. */
    int16_t wordCount = noWordCount;
    // Set by the last, defaulted argument of `Kind`. Four rows pass true: Sample, SampleZone,
    // SampleZoneGroup and SampleInstrument.
    bool longHeader = false;
    // Limited twice: outputPortKinds has room for ten ports, and the packed output counts give
    // each kind four bits, which hold at most 15.
    uint8_t outputCount = 0;
    /** Port kinds of outputs 0 to 9, port p in bits 3p to 3p+2. */
    uint32_t outputPortKinds = 0;
    /** Input ports of an instance of this kind (its run of input slots). */
    uint8_t inputCount = 0;
    /** Which module-state pool (size class 0 to 6) supplies an instance. */
    uint8_t stateClass = noStateClass;
    /** setHandler | loadHandler. */
    uint8_t handlers = 0;
};

namespace ModuleKindTableData
{
    // Maps a row's port letter to the number of the matching PortKind. The numbers are repeated by
    // hand, so a change to that enum has to be made here too. Sync is written Y because S already
    // stands for slow modulation.
    constexpr uint32_t PortKindOfLetter (char letter)
    {
        switch (letter)
        {
            case 'E': return 0;
            case 'A': return 1;
            case 'M': return 2;
            case 'S': return 3;
            case 'T': return 4;
            case 'Y': return 5;
            // The rows are evaluated as constants, so a mistyped letter reaches this throw during
            // compilation and stops the build.
            default:  throw "unknown port kind letter";
        }
    }

    /** One row: the output ports are written as letters (E A M S T Y, in port order). */
    constexpr ModuleKindInfo Kind (const char* name, const char* tag, int version, int words, const char* ports,
                                   int inputs, int stateClass, const char* handlers, bool longHeader = false)
    {
        // Starts from the member defaults; each field is then overwritten from the row's
        // arguments.
        ModuleKindInfo info;
        info.name = name;
        info.tag = tag;
        // The sign has to be tested before the cast to a byte. The named constant keeps the "not
        // stored" value tied to ModuleKindInfo instead of to how -1 happens to wrap.
        info.version = version < 0 ? ModuleKindInfo::noVersion : (uint8_t) version;
        info.wordCount = (int16_t) words;
        info.longHeader = longHeader;
        int count = 0;
        // Port p goes to bits 3p to 3p+2, and the same loop counts the ports. For the oscillator's
        // "AY", A gives 1 and Y gives 5 shifted left by 3, which is 40, so the packed word is 41
        // and the count is 2. An empty string leaves both at 0.
        uint32_t packed = 0;
        for (; ports[count] != 0; ++count)
            packed |= PortKindOfLetter (ports[count]) << (3 * count);
        // Ten ports fill bits 0 to 29 of the 32-bit word. An eleventh would start at bit 30 and
        // lose its top bit, so a longer row is refused at compile time. The keyboard uses all ten.
        if (count > 10)
            throw "at most ten output ports";
        info.outputCount = (uint8_t) count;
        info.outputPortKinds = packed;
        // The instance table adds these counts up to place each instance's input slots. Changing
        // the count of a kind that has an instance among the first 128 moves the slots of the
        // connectable instances after it, and the static_asserts on those positions must then be
        // worked out again.
        info.inputCount = (uint8_t) inputs;
        info.stateClass = stateClass < 0 ? ModuleKindInfo::noStateClass : (uint8_t) stateClass;
        // The whole conditional chain is evaluated before the `|=`. A letter other than S or L
        // adds nothing and, unlike an unknown port letter, does not stop the build.
        for (int i = 0; handlers[i] != 0; ++i)
            info.handlers |= handlers[i] == 'S' ? ModuleKindInfo::setHandler
                           : handlers[i] == 'L' ? ModuleKindInfo::loadHandler : 0;
        return info;
    }

    // Shared placeholder for the version, words and class columns of the rows below. A row's
    // position is its kind code, so rows must keep the order of the ModuleKinds constants:
    // inserting one in the middle would give every later code its neighbour's facts. Kinds that
    // are not stored still need their row to hold the place. Surplus rows fail to compile, while a
    // missing one at the end would leave a default entry with an empty name.
    constexpr int none = -1;

    // name, tag, version, words, outputs, inputs, class, handlers
    inline constexpr std::array<ModuleKindInfo, ModuleKinds::count> kinds {{
        Kind ("AudioIN",              nullptr,         none, none, "",           0, 2,    ""),
        Kind ("KeyTrigg",             "KTRIGG",        1,    3,    "T",          0, 1,    ""),
        Kind ("Keyboard",             "KEYBRD",        5,    37,   "TSSSSSTTTT", 0, 3,    "SL"),
        Kind ("Oscillator",           "OSCLTR",        3,    20,   "AY",         4, 0,    "SL"),
        Kind ("Filter",               "FILTER",        2,    15,   "A",          4, 3,    "SL"),
        Kind ("DualStereoFilter",     "DSFILTER",      1,    18,   "AAAA",       0, 3,    "SL"),
        Kind ("Envelope",             "ENVLOP",        4,    17,   "ET",         6, 2,    "SL"),
        Kind ("Vca",                  "VC.AMP",        4,    7,    "AA",         4, 3,    "SL"),
        Kind ("Lfo",                  "LF.OSC",        1,    16,   "S",          4, 3,    "SL"),
        Kind ("MiniMixer",            "MINMXR",        2,    9,    "A",          6, 2,    "SL"),
        Kind ("Reverb2",              "Reverb2",       1,    9,    "AA",         0, 4,    "SL"),
        Kind ("RingModFx",            nullptr,         none, none, "",           0, 0,    ""),
        Kind ("Formant",              nullptr,         none, none, "",           0, 4,    ""),
        Kind ("RingMod",              "RNGMOD",        1,    15,   "A",          6, 2,    "SL"),
        Kind ("BodShift",             "BDSHFT",        1,    9,    "AAA",        3, 3,    "SL"),
        Kind ("SampleHold",           nullptr,         none, none, "",           0, 3,    ""),
        Kind ("JoyMixer",             nullptr,         none, none, "",           0, 3,    ""),
        Kind ("TrigDelays",           nullptr,         none, none, "",           0, 3,    ""),
        Kind ("EnvFollower",          nullptr,         none, none, "",           0, 3,    ""),
        Kind ("ElecSwitch",           nullptr,         none, none, "",           0, 1,    ""),
        Kind ("Trigger",              nullptr,         none, none, "",           0, 1,    ""),
        Kind ("VoltProc",             nullptr,         none, none, "",           0, 1,    ""),
        Kind ("Bypass",               "BYPASS",        1,    4,    "AA",         0, 4,    ""),
        Kind ("BitCrusher",           "CRSHER",        1,    9,    "AA",         0, 4,    "SL"),
        Kind ("Chorus",               "CHORUS",        1,    13,   "AA",         0, 4,    "SL"),
        Kind ("Flanger",              nullptr,         none, none, "",           0, 0,    ""),
        Kind ("Phaser",               nullptr,         none, none, "",           0, 0,    ""),
        Kind ("DualFx",               nullptr,         none, none, "",           0, 2,    ""),
        Kind ("Delay",                "DELAY.",        1,    18,   "AA",         0, 4,    "SL"),
        Kind ("Reverb",               "Reverb",        1,    13,   "AA",         0, 4,    "SL"),
        Kind ("PlateReverb",          "PLTREVB",       1,    12,   "A",          0, 5,    "SL"),
        Kind ("AutoPan",              nullptr,         none, none, "",           0, 1,    ""),
        Kind ("Distortion",           "DISTOR",        1,    15,   "AA",         0, 4,    "SL"),
        Kind ("Mixer20",              "MIX16",         3,    82,   "AA",         0, 2,    "SL"),
        Kind ("ParamEQ",              "PRMEQZ",        1,    21,   "AA",         0, 4,    "SL"),
        Kind ("PingPongDelay",        nullptr,         none, none, "",           0, 0,    ""),
        Kind ("AnalogChorus",         nullptr,         none, none, "",           0, 0,    ""),
        Kind ("AnalogFlanger",        nullptr,         none, none, "",           0, 0,    ""),
        Kind ("AnalogPhaser",         nullptr,         none, none, "",           0, 0,    ""),
        Kind ("AnalogDelay",          nullptr,         none, none, "",           0, 0,    ""),
        Kind ("AnalogDualPhaser",     "ANDPHA",        1,    27,   "AA",         0, 4,    "SL"),
        Kind ("Sequencer",            nullptr,         none, none, "",           0, 4,    ""),
        Kind ("Galaxy",               nullptr,         none, none, "",           0, 4,    ""),
        Kind ("Noise",                nullptr,         none, none, "",           0, 3,    ""),
        Kind ("AmbientNoise",         nullptr,         none, none, "",           0, 2,    ""),
        Kind ("ProgramHeader",        "PGMHDR",        1,    24,   "",           0, none, "L"),
        Kind ("Multi",                nullptr,         none, none, "",           0, 1,    ""),
        Kind ("ProgInputs",           "Inputs",        1,    5,    "SSSS",       0, 2,    ""),
        Kind ("FXMixer",              nullptr,         none, none, "",           0, 3,    ""),
        Kind ("Effect",               "EFFECT",        1,    none, "AA",         10, 1,   "SL"),
        Kind ("Connections",          "CONNEX",        1,    none, "",           0, none, ""),
        Kind ("MultiModeFilter",      "MMDFLT",        1,    5,    "AA",         0, 3,    "SL"),
        Kind ("ProgramMacro",         nullptr,         none, none, "",           0, none, ""),
        Kind ("AdvJoystick",          nullptr,         none, none, "",           0, 2,    ""),
        Kind ("FixedFilterBank",      nullptr,         none, none, "",           0, 0,    ""),
        Kind ("GlobalKernelLevels",   "GLBLEV",        1,    4,    "",           0, none, "SL"),
        Kind ("Coords",               nullptr,         none, none, "",           0, none, ""),
        Kind ("AdvancedPan",          nullptr,         none, none, "",           0, 1,    ""),
        Kind ("FakeSource",           "FAKSRC",        1,    4,    "AAAAAAAA",   0, 1,    ""),
        Kind ("SampleServerSettings", "SMPSRV",        3,    7,    "",           0, none, "SL"),
        Kind ("Switcher",             nullptr,         none, none, "",           0, 1,    ""),
        Kind ("Arpeggio",             nullptr,         none, none, "",           0, none, ""),
        Kind ("FakeDestination",      "FAKDST",        1,    4,    "",           1, 1,    ""),
        Kind ("Compressor",           "COMPRS",        1,    11,   "AA",         0, 4,    "SL"),
        Kind ("GlobalKernelSettings", "KSTING",        4,    23,   "",           0, none, "SL"),
        Kind ("AdvDualLfo",           nullptr,         none, none, "",           0, 3,    ""),
        Kind ("Env2D",                nullptr,         none, none, "",           0, 3,    ""),
        Kind ("WaveTableOsc",         nullptr,         none, none, "",           0, 0,    ""),
        Kind ("Sequence",             nullptr,         none, none, "",           0, none, ""),
        Kind ("FloatingCoords",       "FCOORDS",       1,    none, "",           0, none, ""),
        Kind ("OriginFakeEnv2D",      nullptr,         none, none, "",           0, 3,    ""),
        Kind ("SkerrySpec",           nullptr,         none, none, "",           0, none, ""),
        Kind ("ToneWheels",           nullptr,         none, none, "",           0, 0,    ""),
        Kind ("CVModulator",          "CVMod",         2,    7,    "S",          2, 1,    "SL"),
        Kind ("StereoFilter",         "SFILTER",       1,    11,   "AA",         5, 3,    "SL"),
        Kind ("SampleOscillator",     "SOSCLTR",       2,    12,   "AA",         4, 0,    "SL"),
        Kind ("Leslie",               nullptr,         none, none, "",           0, 0,    ""),
        Kind ("LuntSpec",             nullptr,         none, none, "",           0, none, ""),
        Kind ("OrvenSpec",            nullptr,         none, none, "",           0, none, ""),
        Kind ("TalmerSpec",           nullptr,         none, none, "",           0, none, ""),
        Kind ("BrisaSpec",            nullptr,         none, none, "",           0, none, ""),
        Kind ("MarrowSpec",           nullptr,         none, none, "",           0, none, ""),
        Kind ("KarplusStrong",        "KarplusStrong", 1,    8,    "A",          3, 0,    "SL"),
        Kind ("SpringMass",           "SpringMass",    1,    29,   "A",          5, 0,    "SL"),
        Kind ("VXDProgSpec",          "VXDProg",       4,    361,  "",           0, none, ""),
        Kind ("VXDTopSpec",           "VXDTop",        2,    22,   "",           0, none, "SL"),
        Kind ("MultiOscOutputs",      nullptr,         none, none, "",           0, none, ""),
        Kind ("BeatRepeater",         "RPTER",         2,    9,    "AA",         0, 6,    "SL"),
        Kind ("MDADegrade",           "Degrade",       1,    10,   "AA",         0, 4,    "SL"),
        Kind ("MDAFlanger",           "Flanger",       1,    8,    "AA",         0, 4,    "SL"),
        Kind ("MDARoundPanner",       "RoundPanner",   1,    6,    "AA",         0, 4,    "SL"),
        Kind ("MDASubBass",           "SubBass",       1,    8,    "AA",         0, 4,    "SL"),
        Kind ("MDALimiter",           "Limiter",       1,    9,    "AA",         0, 4,    "SL"),
        Kind ("Scratcher",            nullptr,         none, none, "",           0, 6,    ""),
        Kind ("KestrelModularChorus", "RXChorus",      1,    7,    "AA",         0, 4,    "SL"),
        Kind ("MDADubDelay",          "MDADDe",        1,    7,    "AA",         0, 4,    "SL"),
        Kind ("MDADetune",            "MDADET",        1,    4,    "AA",         0, 4,    "SL"),
        Kind ("MDALeslie",            "MDALES",        1,    9,    "AA",         0, 4,    "SL"),
        Kind ("VocalFilter",          "VOCALF",        1,    21,   "AA",         0, 4,    "SL"),
        Kind ("ParamEq10",            "PREQ10",        1,    12,   "AA",         0, 4,    "SL"),
        Kind ("Sample",               "Smp",           1,    24,   "",           0, none, "L", true),
        Kind ("SampleZone",           "SMPZONE",       1,    58,   "",           0, none, "L", true),
        Kind ("SampleZoneGroup",      "ZONEGRP",       1,    84,   "",           0, none, "L", true),
        Kind ("SampleInstrument",     "SMPINSTR",      1,    8,    "",           0, none, "L", true),
        Kind ("SamplePlayer",         "SMPPLAY",       1,    3,    "AA",         3, 0,    "SL"),
    }};

    // Rounds up to whole words: (105 + 7) / 8 is 14, and the last word holds kind 104 alone.
    constexpr std::array<uint32_t, (ModuleKinds::count + 7) / 8> PackOutputCounts()
    {
        // The braces zero every word, which the OR below relies on, as do the unused fields of the
        // last word.
        std::array<uint32_t, (ModuleKinds::count + 7) / 8> words {};
        // Kinds 0 to 7 have 0, 1, 10, 2, 1, 4, 2 and 2 outputs, so word 0 becomes 0x22412A10, with
        // kind 0 in the lowest hex digit. Kind 58 has 8 outputs and lands in word 7, bits 8 to 11.
        // The counts come from the finished rows, so the two tables cannot disagree.
        for (int k = 0; k < ModuleKinds::count; ++k)
            words[(size_t) (k / 8)] |= (uint32_t) kinds[(size_t) k].outputCount << (4 * (k % 8));
        return words;
    }

    /** Output counts as 4-bit fields, eight kinds to a word (kind k in bits 4(k mod 8) of word k / 8). */
    inline constexpr auto outputCountWords = PackOutputCounts();
} // namespace ModuleKindTableData

/** Read access to the kind table. Every accessor takes any integer: codes
    outside 0 to 104 (a kind read from a file, say) get the "no such kind"
    answer instead of indexing past the table. */
struct ModuleKindTable
{
    // Also true for kinds that are never stored. Use IsStored to ask whether a kind has a record.
    static constexpr bool IsKnownKind (int kind) noexcept { return ModuleKinds::IsKnown (kind); }

    // Returns a reference into static constant data, either a table row or the shared `unknown`
    // row, so it stays valid for the whole run and no caller has to test for null.
    static constexpr const ModuleKindInfo& Get (int kind) noexcept
    {
        return IsKnownKind (kind) ? ModuleKindTableData::kinds[(size_t) kind] : unknown;
    }

    // Gives a name for kinds without a record too, such as "Formant". An empty string means the
    // code is out of range.
    static constexpr const char* GetName (int kind) noexcept { return Get (kind).name; }
    // Null both for a code out of range and for a known kind without a record, so test it before
    // using it as text.
    static constexpr const char* GetTag (int kind) noexcept { return Get (kind).tag; }
    // The tag alone decides this. A negative word count does not mean "not stored": Effect and
    // Connections have a tag but no fixed length.
    static constexpr bool IsStored (int kind) noexcept { return Get (kind).tag != nullptr; }
    /** Record format version, or ModuleKindInfo::noVersion. */
    static constexpr int GetVersion (int kind) noexcept { return Get (kind).version; }
    /** Parameter words behind the header, or -1. */
    static constexpr int GetWordCount (int kind) noexcept { return Get (kind).wordCount; }
    // False for an unknown kind as well, so a false answer does not prove that the kind has a
    // short header.
    static constexpr bool UsesLongHeader (int kind) noexcept { return Get (kind).longHeader; }
    // At most 10, and 0 for an unknown kind; GetOutputPortKind uses it as its upper bound.
    static constexpr int GetOutputCount (int kind) noexcept { return Get (kind).outputCount; }
    // Counts the ports of one instance. ModuleInstanceTable::GetInputCount passes an instance's
    // kind to this.
    static constexpr int GetInputCount (int kind) noexcept { return Get (kind).inputCount; }
    /** Port kinds of outputs 0 to 9, 3 bits per port. */
    static constexpr uint32_t GetOutputPortKindsWord (int kind) noexcept { return Get (kind).outputPortKinds; }
    /** Kind of output `port`; false when the kind has no such output. */
    static constexpr bool GetOutputPortKind (int kind, int port, PortKind& out) noexcept
    {
        // Runs before the shift below, whose distance would reach the width of the word from port
        // 11 on. An unknown kind has no outputs and so fails for every port. `out` is left
        // untouched on failure.
        if (port < 0 || port >= GetOutputCount (kind))
            return false;
        // Undoes the packing in `Kind`. For port 1 of the oscillator, 41 shifted right by 3 is 5,
        // which is Sync; the mask drops the bits of any higher ports.
        out = (PortKind) ((Get (kind).outputPortKinds >> (3 * port)) & 7u);
        return true;
    }
    // Separates ports that carry a buffer from those with one value per voice lane. Both outputs
    // of the oscillator ("AY") pass, neither of the envelope's ("ET") does.
    static constexpr bool IsBufferPort (PortKind kind) noexcept { return kind == PortKind::Audio || kind == PortKind::Sync; }
    /** Module-state class 0 to 6, or ModuleKindInfo::noStateClass. */
    static constexpr int GetStateClass (int kind) noexcept { return Get (kind).stateClass; }
    // Independent of the load bit: ProgramHeader and the four long-header kinds have a load
    // handler but no set handler, and Bypass has neither.
    static constexpr bool HasSetHandler (int kind) noexcept { return (Get (kind).handlers & ModuleKindInfo::setHandler) != 0; }
    // False for some stored kinds too, Bypass and Connections among them, so a tag does not imply
    // a load handler.
    static constexpr bool HasLoadHandler (int kind) noexcept { return (Get (kind).handlers & ModuleKindInfo::loadHandler) != 0; }
    /** Word `index` (0 to 13) of the packed 4-bit output counts; 0 outside. */
    static constexpr uint32_t GetOutputCountsWord (int index) noexcept
    {
        // Takes a word index, not a kind code: kind k is in word k / 8. The size is cast to int so
        // that the comparison stays signed, and the lower bound is tested before the index is
        // converted to size_t.
        return index >= 0 && index < (int) ModuleKindTableData::outputCountWords.size()
                   ? ModuleKindTableData::outputCountWords[(size_t) index] : 0u;
    }

    // The row `Get` hands out for codes outside the table. Its null tag makes IsStored false, its
    // zero counts leave no ports to visit, and its zero handler bits make both handler tests
    // false. The values follow the field order of ModuleKindInfo.
    static constexpr ModuleKindInfo unknown { "", nullptr, ModuleKindInfo::noVersion, ModuleKindInfo::noWordCount,
                                              false, 0, 0, 0, ModuleKindInfo::noStateClass, 0 };
};

/** The kind name of a code 0 to 104; "" for any other value. */
constexpr const char* GetModuleKindName (int kind) noexcept { return ModuleKindTable::GetName (kind); }

} // namespace NORVELL_VEXEL
