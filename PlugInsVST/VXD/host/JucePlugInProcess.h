#pragma once

#include "PluginProcessorFactory.h"

#include "platform/rtas/CCustomView.h"
#include "platform/rtas/CEffectMIDIOtherBufferedNode.h"
#include "platform/rtas/CEffectMIDIRTASBufferedOutputNode.h"
#include "platform/rtas/CEffectMIDITransport.h"
#include "platform/rtas/CEffectProcessMIDI.h"
#include "platform/rtas/CEffectProcessRTAS.h"
#include "platform/rtas/CPluginControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
/** One plug-in slot: owns one processor and adapts the host library's
    process to it (controls, MIDI nodes, output stems, render call, play
    position, state chunk and the editor view). */
class JucePlugInProcess : public platform::CEffectProcessMIDI,
                          public platform::CEffectProcessRTAS,
                          public juce::AudioProcessorListener,
                          public juce::AudioPlayHead,
                          public juce::AsyncUpdater
{
public:
    static constexpr int numInputs = 2;
    static constexpr int numOutputs = 34;
    static constexpr int numAuxStems = 16;
    static constexpr int32_t auxStemFormat = 1;
    static constexpr int32_t auxStemFlag = 1;
    static constexpr const char* auxStemNameFormat = "%s Aux %i";
    static constexpr int32_t midiBufferPackets = 8192;
    static constexpr int maxMidiNodeNameLength = 63;
    static constexpr int32_t midiInputInitMode = 1;
    static constexpr int maxMidiPacketBytes = 4;

    static constexpr platform::OSType stateChunkType = platform::MakeOSType ("juce");
    static constexpr const char* stateChunkName = "Juce Audio Plugin Data";
    static constexpr int32_t stateChunkValue = -152;
    static constexpr int32_t chunkHeaderSize = PLUGIN_CHUNK_HEADER_SIZE;

    static constexpr platform::OSType bypassControlId = platform::MakeOSType ("bypa");
    static constexpr const char* bypassControlNames = "Master Bypass\nMastrByp\nMByp\nByp";
    static constexpr int32_t bypassControlIndex = 1;
    /** Control index of parameter 0; parameter i is control firstParameterControl + i. */
    static constexpr int32_t firstParameterControl = 2;

    /** The synchronisation mode (ParameterIds::syncMode), set once at effect initialisation. */
    static constexpr float synchronisationModeValue = 4.0f;

    static constexpr double defaultSampleRate = 44100.0;

    JucePlugInProcess (bool hasMIDI, ProcessorFactory factory);
    ~JucePlugInProcess() override;

    /** Starts the toolkit's GUI support and makes a process; null (and nothing
        left behind) when the factory gives no processor. */
    static JucePlugInProcess* Create (ProcessorFactory factory);
    /** Live processes in this library; the toolkit's GUI support ends with the last. */
    static int GetLiveProcessCount() noexcept;

    juce::AudioProcessor* GetProcessor() const noexcept { return processor.get(); }
    bool IsPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }
    int64_t GetProcessorRenderCount() const noexcept { return processorRenders.load (std::memory_order_relaxed); }
    int64_t GetBypassRenderCount() const noexcept { return bypassRenders.load (std::memory_order_relaxed); }

    // The host library's process.
    void EffectInit() override;
    void RenderAudio (const float* const* inputs, float* const* outputs, int32_t frames) override;
    PlugInResult SetControlValue (int32_t index, int32_t value) override;
    PlugInResult GetChunkSize (platform::OSType type, int32_t& size) override;
    PlugInResult GetChunk (platform::OSType type, PlugInChunkHeader* chunk, int32_t capacity) override;
    PlugInResult SetChunk (platform::OSType type, const PlugInChunkHeader* chunk) override;
    int32_t GetDelaySamplesLong() override;
    void Idle() override;
    /** Tells the host every control value that differs from its parameter's (message thread). */
    void PublishChangedControlValues();
    void DescribeStatus (PlugInProcessStatus& status) const override;
    int32_t PopTestEvent (uint32_t* words, int32_t capacity) override;
    int32_t TestCommand (const int32_t* words, int32_t count) override;
    int32_t TestQuery (const int32_t* words, int32_t count, char* text, int32_t capacity) override;

    // The processor's listener: its changes reach the host's controls.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    // The processor's play head.
    juce::Optional<PositionInfo> getPosition() const override;

    /** One host control per processor parameter. */
    class JucePluginControl : public platform::CPluginControl
    {
    public:
        JucePluginControl (juce::AudioProcessor& processor, int index);

        uint32_t GetID() const override { return uint32_t (index + 1); }
        int32_t GetDefaultValue() const override;
        void SetDefaultValue (int32_t) override {}
        uint32_t GetNumSteps() const override { return 0xFFFFFFFFu; }
        bool GetValueFromText (const char* text, int32_t& value) const override;
        bool IsKeyValid (char) const override { return true; }
        void GetNameOfLength (char* name, int32_t maxLength) const override;
        int32_t GetPriority() const override { return 0; }
        int32_t GetOrientation() const override { return 0; }
        int32_t GetControlType() const override { return 1; }
        /** The parameter's current text, whatever value is asked about. */
        void GetValueString (char* text, int32_t maxLength, int32_t value) const override;
        bool IsAutomatable() const override;

    private:
        juce::AudioProcessor& processor;
        int index;
    };

    /** The custom view that holds the processor's editor. */
    class JuceCustomUIView : public platform::CCustomView, private juce::Timer
    {
    public:
        static constexpr int resizeDelayMs = 50;

        JuceCustomUIView (juce::AudioProcessor& processor, JucePlugInProcess& process);
        ~JuceCustomUIView() override;

        void SetViewPort (platform::PlugInViewPort* port) override;
        void Draw (const platform::PlugInRect& area) override;
        /** A resizable editor takes the size within its limits; any other keeps its own. */
        platform::PlugInRect RequestSize (int32_t width, int32_t height) override;
        void Settle (int32_t milliseconds) override;

        /** Makes the editor when needed and takes its size; a change is
            announced to the host after a short delay. */
        void updateSize();

        juce::AudioProcessorEditor* GetEditor() const noexcept { return editor.get(); }
        juce::Component* GetWrapper() const noexcept;

        class EditorCompWrapper;

    private:
        void timerCallback() override;
        void deleteEditor();
        void resendParametersToHost();

        juce::AudioProcessor& processor;
        JucePlugInProcess& process;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<EditorCompWrapper> wrapper;
    };

protected:
    platform::CCustomView* CreateCustomView() override;

private:
    void handleAsyncUpdate() override;
    void Prepare();
    void WriteBypassOutput (const float* const* inputs, float* const* outputs, int32_t frames) noexcept;
    void ReadHostMidi (int32_t frames) noexcept;
    void ProcessWithProcessor (const float* const* inputs, float* const* outputs, int32_t frames) noexcept;
    /** Frames [start, start + frames) of the host's call through the processor, with `midi` stamped from `start`. */
    void ProcessPiece (const float* const* inputs, float* const* outputs, int32_t start, int32_t frames, juce::MidiBuffer& midi) noexcept;
    void WriteHostMidi() noexcept;

    std::unique_ptr<juce::AudioProcessor> processor;
    juce::MidiBuffer midiEvents;
    /** A call longer than the prepared size: one piece's MIDI, and the processor's MIDI of all pieces. */
    juce::MidiBuffer pieceEvents, pieceOutputEvents;
    std::vector<PlugInMidiPacket> midiInputPackets;
    std::unique_ptr<platform::CEffectMIDIOtherBufferedNode> midiInput;
    std::unique_ptr<platform::CEffectMIDIRTASBufferedOutputNode> midiOutput;
    std::unique_ptr<platform::CEffectMIDITransport> midiTransport;
    /** The 34 channels handed to the processor, made at the prepare for the
        hardware buffer size of that time. The toolkit's buffer keeps a
        channel table of its own, which it would allocate on every block if it
        referred to the host's buffers. */
    juce::AudioBuffer<float> channelBuffer;
    int channelCapacity = 0;
    juce::MemoryBlock chunkBlock;
    std::atomic<bool> prepared { false };
    std::atomic<bool> prepareRequested { false };
    double sampleRate = defaultSampleRate;
    int preparedBlockSize = 0;
    std::atomic<int64_t> bypassRenders { 0 };
    std::atomic<int64_t> processorRenders { 0 };
    std::atomic<int64_t> suspendedRenders { 0 };
};

} // namespace NORVELL_VEXEL
