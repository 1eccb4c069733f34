#pragma once

#include "TestModuleCatalogue.h"
#include "TestVoiceModules.h"

#include "VXD/kernel/PluginSoftwareKernel.h"
#include "VXD/kernel/Program.h"

#include "VXD/modules/connections/ConnectionEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vexel_test
{
/** One connection for a test graph: output `sourcePort` of instance `source`
    into input `destinationPort` of `destination`. */
struct Link
{
    int source;
    int sourcePort;
    int destination;
    int destinationPort;
};

/** The plug-in kernel with plain programs on its 16 tracks and the small test
    modules registered, driven the way the editing side drives it: records and
    connection lists arrive as record chunks, tracks are held and released,
    notes come through queue A. The output of a block is the track 1 send pair 0. */
class VoiceTestKernel : public NORVELL_VEXEL::PluginSoftwareKernel
{
public:
    VoiceTestKernel();

    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override;
    void ApplyParameter (int, float, bool) override {}
    void ProcessTrackFilters() override {}
    void GetBusBuffers (int, NORVELL_VEXEL::PortBuffer*& left, NORVELL_VEXEL::PortBuffer*& right) override;
    void ProcessBusesAndMaster() override {}
    bool TakeRecordChunk (const NORVELL_VEXEL::RecordChunk&) override { return false; }
    void BindTrackPrograms() override;
    void IdleHook() override {}
    void BeforeProgramsHook() override {}
    int OnStart() override { return 0; }
    NORVELL_VEXEL::ModuleSlot* GetGlobalInstanceData (int) override { return nullptr; }
    NORVELL_VEXEL::ModuleInstance* GetGlobalInstanceRecord (int) override { return nullptr; }

    /** One 32-frame block; the first left sample. */
    float RunBlock();

    /** The connection list of `links` in the table's key order. */
    static std::vector<NORVELL_VEXEL::ConnectionEntry> Graph (const std::vector<Link>& links);

    /** Sends the program header (mode word) and the connection list of a track
        as record chunks (nothing is executed yet). */
    void SendProgram (int track, const std::vector<Link>& links, uint32_t modeWord);
    /** Holds the track, waits until it is ready, sends the program, releases it
        and waits until it plays. False when a step does not come. */
    bool LoadProgram (int track, const std::vector<Link>& links, uint32_t modeWord = 0);

    /** A note through queue A on the MIDI channel the track's program listens on (all 0 here). */
    void Note (int note, int velocity, int channel = 0);

    /** The voices that play track slot `slot`. */
    int CountVoices (int slot);

    NORVELL_VEXEL::Program programs[trackCount];
    alignas (16) float left[blockFrames] {};
    alignas (16) float right[blockFrames] {};
};

/** A started test kernel on the heap, test module counters reset. */
std::unique_ptr<VoiceTestKernel> MakeVoiceKernel();

/** The usual test voice: the keyboard gates an envelope, an oscillator sounds
    through Vca 1, shaped by the envelope. */
std::vector<Link> SimpleVoice();

} // namespace vexel_test
