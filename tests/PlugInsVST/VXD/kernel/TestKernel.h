#pragma once

#include "TestModuleCatalogue.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/kernel/PluginSoftwareKernel.h"
#include "VXD/kernel/Program.h"

#include <cstdint>
#include <memory>

namespace vexel_test
{
/** A track program that makes the kernel's note path observable: every note it
    gets is counted, and its process writes the velocity of a note-on that
    arrived since the last block into its output area (0 otherwise). It keeps
    engine records for the program-level instances 46 to 55, the first Sample
    (56) and the first SampleZone (1080), and two insert containers. */
class TestProgram : public NORVELL_VEXEL::Program
{
public:
    static constexpr int firstRecordInstance = 46;
    static constexpr int recordCount = 12;
    static constexpr int sampleInstance = 56;
    static constexpr int zoneInstance = 1080;
    static constexpr int recordBytes = 512;

    int OnNote (int note, int velocity, bool on) noexcept override;
    void Process (int phase, float* outputArea, NORVELL_VEXEL::PortBuffer* const* sends) noexcept override;
    int SetUp() noexcept override;
    int GetRoutingBits() const noexcept override { return routing; }
    NORVELL_VEXEL::ModuleInstance* GetInstanceRecord (int instance) noexcept override;
    NORVELL_VEXEL::ModuleSlot* GetModule (int instance) noexcept override;
    void LoadConnectionChunk (const uint8_t* bytes, int byteCount, bool first, bool last) noexcept override;

    int notesOn = 0;
    int notesOff = 0;
    int lastNote = -1;
    int lastVelocity = -1;
    int pendingVelocity = 0;
    int routing = 0;
    int setUpResult = 0;
    int connectionChunks = 0;
    bool lastConnectionChunkWasLast = false;
    NORVELL_VEXEL::ModuleInstanceStorage<recordBytes> records[recordCount];
    NORVELL_VEXEL::EffectContainer inserts[2];
};

/** The plug-in kernel with render stages that make a block observable: every
    output sample is 0.25 plus the last parameter value set plus the sum of the
    tracks' first output-area values. Extended commands, record chunks and hold
    notices are recorded. */
class TestKernel : public NORVELL_VEXEL::PluginSoftwareKernel
{
public:
    static constexpr float baseLevel = 0.25f;
    static constexpr int firstGlobalInstance = 1153;
    static constexpr int globalInstanceCount = 22;
    static constexpr int globalRecordBytes = 1024;

    explicit TestKernel (const NORVELL_VEXEL::ModuleCatalogue* catalogue = &TestModuleCatalogue::Get());

    // Render stages.
    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override;
    void ApplyParameter (int, float, bool) override {}
    void ProcessTrackFilters() override {}
    void GetBusBuffers (int, NORVELL_VEXEL::PortBuffer*& left, NORVELL_VEXEL::PortBuffer*& right) override;
    void ProcessBusesAndMaster() override {}

    // Hooks.
    bool TakeRecordChunk (const NORVELL_VEXEL::RecordChunk& chunk) override;
    void BindTrackPrograms() override;
    void IdleHook() override {}
    void BeforeProgramsHook() override {}
    int OnStart() override { return 0; }
    NORVELL_VEXEL::ModuleSlot* GetGlobalInstanceData (int instance) override;
    NORVELL_VEXEL::ModuleInstance* GetGlobalInstanceRecord (int instance) override;
    void SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4) override;
    int HandleExtendedCommand (uint32_t word) override;
    void TrackHoldNotice (int track, int flag, int argument) override;

    /** Takes the next event word for an extended command that carries one. */
    int TakeWord (uint32_t& out) { return TakeEventWord (out); }

    /** Runs one 32-frame block into two channels and returns the first left sample. */
    float RunBlock();
    /** Releases a track (command 35) and runs a block, so that it is playable. */
    void LoadTrack (int track);

    TestProgram programs[trackCount];
    NORVELL_VEXEL::ModuleInstanceStorage<globalRecordBytes> globalRecords[globalInstanceCount];
    NORVELL_VEXEL::EffectContainer globalEffects[4];

    float parameterValue = 0.0f;
    int parameterId = -1;
    int parameterCalls = 0;
    bool parameterFlags[5] {};
    int extendedResult = 0;
    int extendedWordsToTake = 0;
    uint32_t extendedWords[4] {};
    int extendedCalls = 0;
    uint32_t lastExtendedWord = 0;
    bool takeChunks = false;
    int chunksOffered = 0;
    NORVELL_VEXEL::RecordChunk lastChunk;
    int holdNotices = 0;
    int lastHoldTrack = -1;
    int lastHoldArgument = -1;

    alignas (16) float left[blockFrames] {};
    alignas (16) float right[blockFrames] {};
};

/** A started test kernel on the heap (its pools are large). */
std::unique_ptr<TestKernel> MakeStartedKernel();

/** Pushes a body of raw command bytes as one message into queue A or B. */
bool PushBody (NORVELL_VEXEL::KernelMessageQueue& queue, const uint8_t* bytes, int count);

} // namespace vexel_test
