#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include "VXD/parameters/ParameterReaderInterface.h"
#include "VXD/commands/TrackProgramBuilder.h"
#include "VXD/host/VXDParameterMapper.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/kernel/VXDKernelHost.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vexel_test
{
/** Envelope columns the tests set to hold a voice while its pad is down. */
constexpr int envelopeSustainColumn = 11;
constexpr int envelopeNoSustainColumn = 18;

/** The kick with its amplitude envelope held at full level while the pad is down. */
NORVELL_VEXEL::TrackProgramBuilder HeldKick (int track);

/** Stands in for the audio processor around a drum-machine kernel: it keeps
    every parameter, applies the changes flagged for the kernel, plays pads the
    way the processor does (note 60 + track, opcode 91, or 92 for the
    sequencer's own notes) and counts what the kernel asks of it. Nothing it
    does on the audio thread allocates once constructed. */
class FakeDrumProcessor : public NORVELL_VEXEL::AudioProcessorInterface,
                          public NORVELL_VEXEL::ParameterReaderInterface,
                          public NORVELL_VEXEL::VXDKernelHost
{
public:
    struct Write
    {
        int id;
        float value;
        bool kernel;
        int block;
    };
    struct Control
    {
        int id, status, data1, data2, source, block;
    };

    FakeDrumProcessor();

    void Attach (NORVELL_VEXEL::VXDSoftwareKernel* k) { kernel = k; }
    /** A stored value, without any reaction. */
    void Preset (int id, float value) { values[(size_t) id] = value; }

    // AudioProcessorInterface
    void SetParameterWithFlags (int id, float value, const NORVELL_VEXEL::ParameterSetFlags& flags) override;
    void HandleControlEvent (int id, int status, int data1, int data2, int32_t time, int32_t offset, int source) override;
    float GetParameter (int id) override { return id >= 0 && id < NORVELL_VEXEL::ParameterIds::count ? values[(size_t) id] : 0.0f; }

    // ParameterReaderInterface
    juce::String GetParameterName (int) override { return {}; }

    // VXDKernelHost
    void SetControllerLed (int, int, bool, bool) override { ++leds; }
    void SendControllerText (const char*, int, bool, bool, bool, bool, int, int) override { ++texts; }
    void ShowLoadedNotice (int) override {}
    void ToggleControllerBinding() override {}
    void BeatNotice() override { ++beats; }
    void ReloadState() override { ++reloads; }
    void ProcessControllerQueues() override {}
    void ResendLaneParameter (int, int) override { ++resentLanes; }
    void ClearHostNotificationPending (int) override { ++clearedNotifications; }

    /** The writes of one id, in order. */
    std::vector<float> WritesOf (int id) const;

    std::array<float, NORVELL_VEXEL::ParameterIds::count> values {};
    std::vector<Write> writes;
    std::vector<Control> controls;
    NORVELL_VEXEL::VXDSoftwareKernel* kernel = nullptr;
    int beats = 0, leds = 0, texts = 0, reloads = 0, resentLanes = 0, clearedNotifications = 0;
    /** The block the rig runs now; stamped on every write and control event. */
    int block = 0;
};

/** A started drum-machine kernel bound to a fake processor and a pattern store,
    driven block by block; queue C is read after every block. */
class DrumKernelRig
{
public:
    static constexpr int channels = NORVELL_VEXEL::VXDSoftwareKernel::outputChannelCount;
    static constexpr int frames = NORVELL_VEXEL::EngineBlock::frames;

    /** `loaderThread` false: the sample loader's loop runs only when a test runs it. */
    explicit DrumKernelRig (double rate = 44100.0, const juce::File& resources = {}, bool loaderThread = true);

    /** One 32-frame block into `output`, then queue C into `events`. */
    void RunBlock();
    void RunBlocks (int count);
    /** Hold, wait for the ready report, records and connections, release, until the track plays. */
    bool Load (NORVELL_VEXEL::TrackProgramBuilder program);
    /** A controller pad (opcode 91) and a host note (opcode 18) on track 0..15. */
    void Pad (int track, int velocity);
    void HostNote (int track, int velocity);
    /** A parameter change as the GUI or the host makes it. */
    void Set (int id, float value);

    /** The largest magnitude on `channel` over `blocks` blocks from now. */
    float PeakOver (int channel, int blocks);
    /** The largest magnitude on any of the channels 2 to 33 over `blocks` blocks. */
    float AuxPeakOver (int blocks, int except = -1);
    static float Decibels (float x);

    /** The events of queue C seen so far whose word 1 is `id`. */
    int CountEvents (uint32_t id) const;

    FakeDrumProcessor processor;
    /** The kernel resolves its module parameters through the instance's mapper, bound as the processor binds it. */
    NORVELL_VEXEL::VXDParameterMapper mapper;
    std::unique_ptr<NORVELL_VEXEL::VXDPatternRecallInfoReader> patterns;
    std::unique_ptr<NORVELL_VEXEL::VXDSoftwareKernel> kernel;
    alignas (16) float output[channels][frames] {};
    float* rows[channels] {};
    std::vector<NORVELL_VEXEL::KernelMessage> events;
    int blocks = 0;
};

/** The frequency of a tone from its rising zero crossings, from the first to the last. */
inline double Frequency (const std::vector<float>& samples, double rate)
{
    int first = -1, last = -1, count = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            if (first < 0)
                first = (int) i;
            last = (int) i;
            ++count;
        }
    return count > 1 ? (count - 1) * rate / (last - first) : 0.0;
}

} // namespace vexel_test
