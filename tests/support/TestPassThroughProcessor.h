#pragma once

#include "VXD/host/HostTestProbe.h"
#include "VXD/parameters/ParameterId.h"
#include "platform/lockfree/MessageQueueT.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vexel_test
{
/** A small processor for driving the host binding and the host stand-in:
    2 inputs, 34 outputs; main pair = input x gain, auxiliary pair k = input x
    aux level x k / 16. Three parameters (gain, aux level, echo MIDI), the
    synchronisation mode (ParameterIds::syncMode) outside them, a state of its own, a tiny
    editor, and test events for each note-on it receives. Controller 7 sets
    the gain from the audio thread and tells the host. Nothing on the render
    path allocates, except on controller 119, a fault on purpose. */
class TestPassThroughProcessor : public juce::AudioProcessor, public NORVELL_VEXEL::HostTestProbe
{
public:
    enum Parameter
    {
        gainParameter,
        auxLevelParameter,
        echoMidiParameter,
        parameterCount
    };

    static constexpr int maxInstancesWithAudio = 4;
    static constexpr int allocateController = 119;

    /** Test event kinds (word 0). */
    static constexpr uint32_t noteOnEvent = 1;   // status, note, velocity | position << 8

    TestPassThroughProcessor();
    ~TestPassThroughProcessor() override;

    // juce::AudioProcessor
    const juce::String getName() const override { return "Vexel Test"; }
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int size) override;

    int getNumParameters() override { return parameterCount; }
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float value) override;
    bool isParameterAutomatable (int) const override { return true; }

    // HostTestProbe
    int GetInstanceNumber() const override { return instanceNumber; }
    bool IsAudioPathEnabled() const override { return audioPathEnabled; }
    int PopTestEvent (uint32_t* words, int capacity) override;

    // What tests read back.
    int GetPrepareCount() const noexcept { return prepareCount.load(); }
    int GetReleaseCount() const noexcept { return releaseCount.load(); }
    double GetPreparedRate() const noexcept { return preparedRate.load(); }
    int GetPreparedBlockSize() const noexcept { return preparedBlockSize.load(); }
    int64_t GetProcessCount() const noexcept { return processCount.load(); }
    int GetLastBlockFrames() const noexcept { return lastBlockFrames.load(); }
    int GetLastMidiEventCount() const noexcept { return lastMidiEvents.load(); }
    float GetSynchronisationMode() const noexcept { return synchronisationMode.load(); }
    juce::AudioPlayHead::PositionInfo GetLastPosition() const;
    /** Tells the host a parameter changed, as a processor does when it changes one itself. */
    void NotifyHost (int index, float value) { sendParamChangeMessageToListeners (index, value); }
    /** The next processBlock adds these bytes (up to 8) to the MIDI buffer at `position`. */
    void QueueOutputEvent (const uint8_t* bytes, int count, int position);

    static int GetLiveInstances() noexcept;

private:
    using EventQueue = NORVELL_VEXEL::MessageQueueT<4, 0xFAFAFAFAu>;

    std::atomic<float> values[parameterCount];
    std::atomic<float> synchronisationMode { 0.0f };
    int instanceNumber = 0;
    bool audioPathEnabled = true;
    EventQueue events { 256 };
    std::atomic<int> prepareCount { 0 }, releaseCount { 0 }, preparedBlockSize { 0 };
    std::atomic<double> preparedRate { 0.0 };
    std::atomic<int64_t> processCount { 0 };
    std::atomic<int> lastBlockFrames { 0 }, lastMidiEvents { 0 };
    juce::AudioPlayHead::PositionInfo lastPosition;
    juce::SpinLock positionLock;
    uint8_t pendingOutput[8] {};
    std::atomic<int> pendingOutputBytes { 0 };
    int pendingOutputPosition = 0;
};

} // namespace vexel_test
