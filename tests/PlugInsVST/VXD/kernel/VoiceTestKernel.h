#pragma once

#include "TestModuleCatalogue.h"
#include "TestVoiceModules.h"

#include "VXD/kernel/PluginSoftwareKernel.h"
#include "VXD/kernel/Program.h"

#include "VXD/modules/connections/ConnectionEntry.h"

#include "tests/support/QuietKernel.h"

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
class VoiceTestKernel : public QuietKernel
{
public:
    VoiceTestKernel();

    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override;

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

    alignas (16) float left[blockFrames] {};
    alignas (16) float right[blockFrames] {};
};

/** A started test kernel on the heap, test module counters reset. */
std::unique_ptr<VoiceTestKernel> MakeVoiceKernel();

/** The usual test voice: the keyboard gates an envelope, an oscillator sounds
    through Vca 1, shaped by the envelope. */
std::vector<Link> SimpleVoice();

} // namespace vexel_test
