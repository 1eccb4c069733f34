#pragma once

#include "VXD/parameters/ParameterId.h"
#include "platform/win/AlignedMemory.h"

#include <atomic>
#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelMessenger;
class ModuleCatalogue;
class ModuleDispatchTable;
class PortBufferPool;
class ModuleStatePools;
class DelayMemoryPool;
class EngineBlockAllocator;
class EngineFatalError;
class ModulePortTable;
class ProgramRecordSource;
class SampleInstrumentBank;
class SampleStreamAccess;
class VoiceSlotList;
class Voice;
struct ModuleInstance;

/** The sample-instrument records of one track's program, as the sample modules
    reach them: the first of the 1024 Sample, 64 SampleZone and 8
    SampleZoneGroup records (consecutive records, indexed by number) and the
    SampleInstrument record. */
struct ProgramAreas
{
    ModuleInstance* samples = nullptr;
    ModuleInstance* zones = nullptr;
    ModuleInstance* groups = nullptr;
    ModuleInstance* instrument = nullptr;
};

/** The buffers of one stream reader of a sample player: the frames it holds
    ahead of its read position, per channel. */
struct StreamReaderBuffers
{
    static constexpr int frames = 131;

    float left[frames];
    float right[frames];
};

/** The engine globals of one kernel: the sample rate and the constants derived
    from it, tempo, clock, the work buffer, and the kernel-owned objects that
    every module reaches through its instance (pools, fatal error record, the
    module tables). Modules read the fields directly. */
class KernelGlobals
{
public:
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int voiceCount = 16;
    static constexpr int noTrack = 31;
    /** The work buffer holds the string delay lines of the plucked strings: one
        region per voice and string instance, each long enough for the lowest
        string at the highest supported rate (32,768 floats: 4 MB in all). It is
        reserved, not resident: only the part of each region a line at the
        current rate reaches is made resident (PrefaultStringRegions). */
    static constexpr int stringInstanceCount = 2;
    static constexpr int stringRegionFloats = 32768;
    static constexpr int workBufferFloats = voiceCount * stringInstanceCount * stringRegionFloats;
    /** Rows of the two 3-column tables written by command 36. */
    static constexpr int tableRows = 17;
    static constexpr int tableColumns = 3;

    KernelGlobals();
    virtual ~KernelGlobals();

    KernelGlobals (const KernelGlobals&) = delete;
    KernelGlobals& operator= (const KernelGlobals&) = delete;

    /** Addresses of four kernel-owned fields; the drum-machine kernel's globals
        answer with fields of its own. */
    virtual int32_t* GetStateWord() noexcept { return &stateWord; }
    virtual double* GetRunningPosition() noexcept { return &runningPosition; }
    virtual uint8_t* GetPatternLength() noexcept { return &patternLength; }
    virtual int32_t* GetStepsPerBeat() noexcept { return &stepsPerBeat; }

    /** No voice table; every voice's track is none. */
    void ResetVoiceTracks() noexcept;
    void SetPressureTables (float* current, float* target) noexcept;
    void RegisterProgram (int track, ProgramRecordSource* program) noexcept;
    /** Note and velocity of a voice's state word; false for a voice the kernel does not have. */
    bool GetVoiceNoteFields (int voice, int& note, int& velocity) const noexcept;
    /** Stores the four sample-instrument areas of a track's program next to its program. */
    void RegisterProgramAreas (int track, const ProgramAreas& areas) noexcept;

    /** The stream reader buffers of a voice 0 to 15 (one pair per stream it
        can hold); null for any other voice. Each voice has its own, so two
        voices of one track never share a reader's frames. */
    StreamReaderBuffers* GetStreamReaderBuffers (int voice) noexcept;

    /** The string line region of a voice 0 to 15 and a string instance 0 or 1
        (stringRegionFloats floats); null for any other pair. */
    float* GetStringRegion (int voice, int instance) noexcept;
    /** Off the audio thread, when the rate is set: makes the first `floats` of
        every string region resident, as far as a line at that rate reaches. */
    void PrefaultStringRegions (int floats) noexcept;

    /** The engine's own 15-bit generator (0 to 32767), in place of the C
        library's, whose state is shared and locked. */
    int NextRandom15() noexcept { return NextRandom15 (randomState); }
    /** The same step on a copy of the state, for a caller that draws many
        numbers in a row (the plate reverb, eleven a sample) and stores the
        state back after. */
    static int NextRandom15 (uint32_t& state) noexcept
    {
        // The classic linear congruential step and its bits 16 to 30.
        state = state * randomMultiplier + randomIncrement;
        return Random15Of (state);
    }
    static constexpr uint32_t randomMultiplier = 1103515245u;
    static constexpr uint32_t randomIncrement = 12345u;
    /** The number a state gives. */
    static int Random15Of (uint32_t state) noexcept { return (int) ((state >> 16) & 0x7fffu); }
    /** `steps` steps of the generator as one: the state after them is
        multiplier x state + increment (32-bit wrap), so that a caller can
        reach several states of a run at once. */
    struct RandomLeap
    {
        uint32_t multiplier = 1;
        uint32_t increment = 0;
    };
    static constexpr RandomLeap LeapOf (int steps) noexcept
    {
        RandomLeap leap;
        for (int k = 0; k < steps; ++k)
            leap = { leap.multiplier * randomMultiplier, leap.increment * randomMultiplier + randomIncrement };
        return leap;
    }
    /** The generator starts over from where a new engine starts it. The
        sequencer does this at each start of the transport, so that a pattern
        played from a stop draws the same noise every time; an offline render
        that does it first gives the same output every time. */
    void RestartRandom() noexcept { randomState = startRandomSeed; }
    static constexpr uint32_t startRandomSeed = 1;

    // Set by a module to make the voice process stop; -1 after a failed program build.
    int32_t errorFlag = 0;

    // Sample rate and what follows from it (SetSampleRateConstants).
    float sampleRate = 0.0f;
    float sampleRateReciprocal = 0.0f;
    int32_t rateIndex = 0;
    float doubleRate = 0.0f;
    float doubleRateReciprocal = 0.0f;
    float framesPerMillisecond = 0.0f;
    float millisecondsPerFrame = 0.0f;
    float blockSeconds = 0.0f;
    float blocksPerSecond = 0.0f;
    float blockMilliseconds = 0.0f;
    float blocksPerMillisecond = 0.0f;

    float tempo = 120.0f;
    float secondTempo = 120.0f;
    float thirdTempoValue = 0.0f;

    float trackValuesA[trackCount] {};
    float trackValuesB[trackCount] {};
    int32_t minusOneWord = -1;
    uint8_t sharedArea[256] {};

    // The engine clock.
    int64_t counterAtConstruction = 0;
    int64_t counterFrequency = 0;
    int64_t performanceCounter = 0;
    int64_t blockCount = 0;
    int64_t blockMicroseconds = 0;
    int32_t blockClock = 0;

    // The work buffer (16-byte aligned).
    float* workBufferStart = nullptr;
    float* workBufferCurrent = nullptr;
    int32_t workBufferSize = workBufferFloats;

    int32_t modeWordA = 1;
    int32_t modeWordB = 1;
    int16_t setupWord = 0;

    // Per voice: track (noTrack = none) followed by a byte 1; current and target pressure.
    uint8_t voiceTracks[voiceCount][2] {};
    Voice* voiceTable = nullptr;
    float* currentPressure = nullptr;
    float* targetPressure = nullptr;
    int32_t registeredVoiceCount = 0;

    // Effect flag: record chunks of Effect instances on tracks load only while it is 1.
    int32_t effectFlag = 0;
    // Written by commands 36 and 69; their readers give them meaning.
    float tableA[tableRows * tableColumns] {};
    float tableB[tableRows * tableColumns] {};
    float commandFloat = 0.0f;
    // Raised whenever a sample-instrument record changes.
    uint32_t sampleDataChangeCounter = 0;

    // Registered by the kernel at construction and start.
    KernelMessenger* kernel = nullptr;
    EngineFatalError* fatalError = nullptr;
    const ModuleCatalogue* catalogue = nullptr;
    const ModuleDispatchTable* dispatch = nullptr;
    ModulePortTable* portTable = nullptr;
    PortBufferPool* portPool = nullptr;
    ModuleStatePools* statePools = nullptr;
    DelayMemoryPool* delayMemory = nullptr;
    EngineBlockAllocator* blockAllocator = nullptr;
    VoiceSlotList* voiceSlotList = nullptr;
    ProgramRecordSource* programs[trackCount] {};
    ProgramAreas programAreas[trackCount] {};

    // Samples.
    static constexpr int streamReadersPerVoice = 8;
    /** The instance's client index at the stream server; -1 until the GUI side registers. */
    std::atomic<int32_t> streamClient { -1 };
    /** The stream server as the sample player reaches it (none: no streaming). */
    SampleStreamAccess* sampleStreams = nullptr;
    /** Written by every stream read that asks for a block; nothing reads it. */
    int32_t streamPrefetchFlag = 0;
    /** The bank the sample oscillators play from (none: they stay silent). */
    SampleInstrumentBank* sampleBank = nullptr;
    /** State of NextRandom15; the kernel starts it from startRandomSeed. */
    uint32_t randomState = startRandomSeed;

private:
    platform::AlignedArray<float> workBuffer;
    // Left as the system gives it: a reader writes what it reads before reading it.
    StreamReaderBuffers streamReaders[voiceCount][streamReadersPerVoice];
    int32_t stateWord = 0;
    double runningPosition = 0.0;
    uint8_t patternLength = 0;
    int32_t stepsPerBeat = 0;
};

/** The rates the engine runs at: its constants and timing follow any rate in
    this range. Below it the ladder filters' open cutoff passes half the rate
    and they run away; a rate outside it runs as 44,100, and the processor
    renders silence then and says why. */
inline constexpr double minSupportedSampleRate = 22050.0;
inline constexpr double maxSupportedSampleRate = 384000.0;
bool IsSupportedSampleRate (double rate) noexcept;

/** The index of the rate-indexed tables (44,100, 48,000, 88,200, 96,000 and
    192,000 Hz, by index): the known rate nearest to `rate`. */
int GetSampleRateIndex (double rate) noexcept;

/** Stores the rate, the index of its tables and every constant derived from
    it, as single-precision floats. */
void SetSampleRateConstants (KernelGlobals& globals, double rate) noexcept;

} // namespace NORVELL_VEXEL
