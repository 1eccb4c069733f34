#pragma once

#include "ModuleKindTable.h"

#include <array>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** One run of the fixed instance list: `count` instances of one kind on one
    level, numbered 0 to count - 1 from `first` on. */
struct ModuleInstanceRun
{
    int first;
    int count;
    int level;
    int kind;
};

namespace ModuleInstanceTableData
{
    inline constexpr ModuleInstanceRun runs[] {
        { 0,    1,    voiceLevel,   ModuleKinds::keyboard },
        { 1,    9,    voiceLevel,   ModuleKinds::oscillator },
        { 10,   4,    voiceLevel,   ModuleKinds::filter },
        { 14,   6,    voiceLevel,   ModuleKinds::envelope },
        { 20,   2,    voiceLevel,   ModuleKinds::vca },
        { 22,   2,    voiceLevel,   ModuleKinds::lfo },
        { 24,   4,    voiceLevel,   ModuleKinds::miniMixer },
        { 28,   2,    voiceLevel,   ModuleKinds::ringMod },
        { 30,   2,    voiceLevel,   ModuleKinds::bodShift },
        { 32,   6,    voiceLevel,   ModuleKinds::sampleServerSettings },
        { 38,   2,    voiceLevel,   ModuleKinds::cvModulator },
        { 40,   1,    voiceLevel,   ModuleKinds::stereoFilter },
        { 41,   1,    voiceLevel,   ModuleKinds::sampleOscillator },
        { 42,   2,    voiceLevel,   ModuleKinds::karplusStrong },
        { 44,   1,    voiceLevel,   ModuleKinds::springMass },
        { 45,   1,    voiceLevel,   ModuleKinds::samplePlayer },
        { 46,   1,    programLevel, ModuleKinds::keyTrigg },
        { 47,   1,    programLevel, ModuleKinds::programHeader },
        { 48,   1,    programLevel, ModuleKinds::progInputs },
        { 49,   2,    programLevel, ModuleKinds::effect },
        { 51,   1,    programLevel, ModuleKinds::connections },
        { 52,   1,    programLevel, ModuleKinds::fakeSource },
        { 53,   1,    programLevel, ModuleKinds::fakeDestination },
        { 54,   1,    programLevel, ModuleKinds::floatingCoords },
        { 55,   1,    programLevel, ModuleKinds::progSpec },
        { 56,   1024, programLevel, ModuleKinds::sample },
        { 1080, 64,   programLevel, ModuleKinds::sampleZone },
        { 1144, 8,    programLevel, ModuleKinds::sampleZoneGroup },
        { 1152, 1,    programLevel, ModuleKinds::sampleInstrument },
        { 1153, 8,    globalLevel,  ModuleKinds::dualStereoFilter },
        { 1161, 3,    globalLevel,  ModuleKinds::mixer20 },
        { 1164, 4,    globalLevel,  ModuleKinds::effect },
        { 1168, 1,    globalLevel,  ModuleKinds::multiModeFilter },
        { 1169, 1,    globalLevel,  ModuleKinds::globalKernelLevels },
        { 1170, 1,    globalLevel,  ModuleKinds::fakeDestination },
        { 1171, 1,    globalLevel,  ModuleKinds::globalKernelSettings },
        { 1172, 1,    globalLevel,  ModuleKinds::stereoFilter },
        { 1173, 1,    globalLevel,  ModuleKinds::topSpec },
        { 1174, 1,    globalLevel,  ModuleKinds::beatRepeater },
    };

    constexpr int runCount = (int) (sizeof (runs) / sizeof (runs[0]));

    constexpr bool RunsAreContiguous()
    {
        int next = 0;
        for (const auto& run : runs)
        {
            if (run.first != next || run.count <= 0)
                return false;
            next += run.count;
        }
        return next == 1175;
    }
    static_assert (RunsAreContiguous(), "the runs cover instances 0 to 1174 in order");
} // namespace ModuleInstanceTableData

/** The fixed list of the 1175 module instances every track program and the
    project share, with the per-instance facts the engine and the editors read.
    Accessors take any integer and answer "none" outside the list, so an index
    taken from a file never reads past a table. */
struct ModuleInstanceTable
{
    static constexpr int instanceCount = 1175;
    /** Instances a connection can address (7-bit instance fields). */
    static constexpr int connectableCount = 128;
    /** Input slots of the per-input connection counters; instances 0 to 127 use 194. */
    static constexpr int inputSlotCapacity = 399;
    static constexpr int usedInputSlots = 194;
    static constexpr int lastVoiceInstance = 45;
    static constexpr int lastProgramInstance = 1152;
    static constexpr int firstGlobalInstance = 1153;
    static constexpr int maxNameLength = 23;

    static constexpr bool IsInstance (int instance) noexcept { return instance >= 0 && instance < instanceCount; }
    static constexpr bool IsConnectable (int instance) noexcept { return instance >= 0 && instance < connectableCount; }

    /** The run an instance belongs to; null outside the list. */
    static constexpr const ModuleInstanceRun* GetRun (int instance) noexcept
    {
        if (! IsInstance (instance))
            return nullptr;
        for (const auto& run : ModuleInstanceTableData::runs)
            if (instance < run.first + run.count)
                return &run;
        return nullptr;
    }

    /** Kind code, or -1 outside the list. */
    static int GetKind (int instance) noexcept;
    /** Level 0 to 2, or -1 outside the list. */
    static int GetLevel (int instance) noexcept;
    /** Low 8 bits of the number within kind and level (the stored byte table),
        or -1 outside the list. Sample numbers from 256 on repeat 0 to 255. */
    static int GetNumberByte (int instance) noexcept;
    /** Full number within kind and level, or -1 outside the list. */
    static int GetNumber (int instance) noexcept;
    /** Number of instances in this instance's run (1 for single instances). */
    static int GetRunCount (int instance) noexcept;

    /** Instance of (level, kind, number within kind and level), or -1 when the
        list has no such instance (a kind without a run on that level, or a
        number past the end of its run). */
    static constexpr int FindInstance (int level, int kind, int number) noexcept
    {
        if (number < 0)
            return -1;
        for (const auto& run : ModuleInstanceTableData::runs)
            if (run.level == level && run.kind == kind)
                return number < run.count ? run.first + number : -1;
        return -1;
    }

    /** First input slot of a connectable instance (0 to 127); -1 otherwise. */
    static int GetFirstInputIndex (int instance) noexcept;
    /** Input ports of an instance's kind (0 for instances outside the list). */
    static int GetInputCount (int instance) noexcept;

    /** "Oscillator 3", "Keyboard", ...; "" outside the list. */
    static const char* GetName (int instance) noexcept;
};

/** The instance name of an instance 0 to 1174; "" for any other value. */
inline const char* GetModuleInstanceName (int instance) noexcept { return ModuleInstanceTable::GetName (instance); }

} // namespace NORVELL_VEXEL
