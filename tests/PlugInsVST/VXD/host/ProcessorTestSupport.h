#pragma once

#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/host/VXDProcessWideObjects.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/storage/VXDPreset.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vexel_test
{
/** The drum-machine kernel with a render stage that makes the sub-block
    schedule visible: kernel frame g of channel c is (g + 1) x (c + 1), so the
    host's output is that sequence exactly when no frame is lost or delayed.
    Every note-style command the kernel takes is recorded with the number of
    the sub-block that took it, and so is the control word each sub-block ran
    under. Nothing here allocates. */
class ScheduleKernel : public NORVELL_VEXEL::VXDSoftwareKernel
{
public:
    struct Arrival
    {
        int64_t subBlock = 0;
        int status = 0, data1 = 0, data2 = 0, opcode = 0;
    };
    static constexpr int maxArrivals = 256;

    void Process (const float* const* inputs, int inputCount, int outputChannels, float* const* outputs, int frameCount) override;
    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override;
    bool InterceptNote (int b1, int b2, int b3, int opcode) override;

    static float Expected (int64_t kernelFrame, int channel) noexcept { return (float) ((kernelFrame + 1) * (channel + 1)); }

    /** A note played through the note path (internal event word) at the start
        of the Process call with that number, as the sequencer's transport step
        plays one. */
    int64_t playNoteAtCall = -1;
    uint32_t playNoteWord = 0;

    int64_t processCalls = 0;
    int64_t framesWritten = 0;
    uint32_t lastControlWord = 0;
    int arrivalCount = 0;
    std::array<Arrival, maxArrivals> arrivals {};
};

/** The processor with the schedule kernel; it also records which ids reach
    the controller notification. */
class TestProcessor : public NORVELL_VEXEL::VXDAudioProcessor
{
public:
    TestProcessor() { controllerNotified.reserve (65536); } // recording must not allocate on the audio thread

    std::unique_ptr<NORVELL_VEXEL::VXDSoftwareKernel> CreateKernel() override;
    void NotifyControllerParameter (int id, float value) override;

    ScheduleKernel& Kernel() { return static_cast<ScheduleKernel&> (*GetKernel()); }

    bool failKernel = false;
    std::vector<int> controllerNotified;
};

/** A play head the tests set. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return available ? juce::Optional<PositionInfo> (info) : juce::nullopt; }

    void Set (double ppq, bool playing, double bpm = 120.0)
    {
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setBpm (bpm);
    }

    PositionInfo info;
    bool available = true;
};

/** Each test runs with the toolkit's message loop, its own data and
    configuration folders, a small stream server, and no process-object trace.
    Its library names no preferred project, so an instance starts with the
    default project (a test that wants the factory's start project removes
    that list). */
class ProcessorTest : public ::testing::Test
{
protected:
    ProcessorTest();
    ~ProcessorTest() override;

    /** A constructed and initialised processor (null when initialisation failed). */
    std::unique_ptr<TestProcessor> Open (bool failKernel = false);
    /** Opened and prepared at 44100 Hz with `blockSize`. */
    std::unique_ptr<TestProcessor> OpenPrepared (int blockSize = 64);

    /** Runs the message loop until `done` or `maxMs` have passed. */
    template <typename Done>
    bool PumpUntil (Done&& done, int maxMs = 2000)
    {
        for (int waited = 0; waited < maxMs; waited += 5)
        {
            if (done())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return done();
    }
    void Pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** Runs one host block of `frames` frames with the given MIDI events. */
    void Render (NORVELL_VEXEL::VXDAudioProcessor& processor, int frames, juce::MidiBuffer& midi);
    void Render (NORVELL_VEXEL::VXDAudioProcessor& processor, int frames);

    const juce::File& DataFolder() const noexcept { return dataFolder; }
    /** Removes the library's empty list of preferred projects, so that the
        next instance installs the factory's and starts with its project. */
    static bool StartWithTheFactoryStartProject();
    /** Writes `project` as `file` with a whole data part (the default
        project's): a project file the library can load. */
    bool SaveLibraryProject (NORVELL_VEXEL::VXDPreset& project, const juce::File& file) const;

    juce::ScopedJuceInitialiser_GUI toolkit;
    juce::File dataFolder;
    juce::File configFolder;
    juce::String savedData, savedConfig;
    juce::AudioBuffer<float> buffer { 34, 4096 };
};

/** A message block of one short MIDI message at a frame. */
void AddMidi (juce::MidiBuffer& midi, int frame, uint8_t status, uint8_t data1, uint8_t data2);

/** The library's project of that name made current through the processor's
    loader, as the host stand-in's load-project does; true when it was read. */
bool LoadLibraryProject (NORVELL_VEXEL::VXDAudioProcessor& processor, const std::string& name);

} // namespace vexel_test
