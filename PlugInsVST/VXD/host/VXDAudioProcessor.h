#pragma once

#include "VXD/parameters/PadNote.h"
#include "HostTestProbe.h"
#include "MessageThreadIdentity.h"
#include "StateLoadOutcome.h"
#include "TransportChange.h"
#include "NorvellAudioFilter.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "VXDControlEventHost.h"
#include "VXDControllerEditHost.h"
#include "VXDControllerEventRelay.h"
#include "VXDHostStateChunk.h"
#include "VXDHostMidiInput.h"
#include "VXDHostTestCommands.h"
#include "VXDPresetScreenTexts.h"
#include "VXDStartProject.h"
#include "VXDTransportFollower.h"
#include "VXDMidiClockOutputLink.h"
#include "VXDMidiRecordManager.h"
#include "VXDParameterSetterHost.h"
#include "VXDStoredParameterRelay.h"

#include "controller/VXDHWClient.h"
#include "controller/VXDMidiClockOutManager.h"
#include "controller/VXDTimerListener.h"
#include "VXD/commands/AudioExportTarget.h"
#include "VXD/commands/VXDUIEventHost.h"
#include "VXD/commands/VXDUndoHistory.h"
#include "VXD/kernel/VXDKernelHost.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"

#include <atomic>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class TrackProgramBuilder;
class UIToUICmdSender;
class VXDControlEventHandler;
class VXDControllerEditState;
class VXDHWMsgManager;
class VXDKernelEventDispatcher;
class VXDMidiClockInManager;
class VXDParameterHandler;
class VXDParameterMapper;
class VXDParameterSetter;
class VXDPatternRecallInfoReader;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDSettingsFile;
class VXDTimer;
class VXDProgressMessages;
class VXDUIEventManager;

/** The audio processor of one plug-in instance: it owns every per-instance
    object (kernel, parameter handler and mapper, chunk manager, filter
    managers, GUI event manager, kernel event dispatcher, controller message
    manager, undo manager, MIDI record and clock managers), makes the
    process-wide objects with the first live instance, renders in 32-frame
    sub-blocks, answers the host's parameter and state calls and serves the
    kernel and the controller link.

    An instance constructed while four others are alive keeps all its objects
    but renders nothing: its audio path stays off for its whole life.

    Parameter changes go through the flagged setter (VXDParameterSetter) and
    button, pad and step presses through the control-event table
    (VXDControlEventHandler); the processor only wires them to the kernel, the
    stored state and the controller.

    The editor comes from the editor factory the plug-in hands over
    (VXDEditorFactory); without one there is none. Host changes on the
    message thread take the GUI road without it: they are stored and sent to
    the kernel through the GUI event manager. */
class VXDAudioProcessor : public NorvellAudioFilter,
                          public VXDHWClient,
                          public VXDKernelHost,
                          public VXDUIEventHost,
                          public VXDControllerEditHost,
                          public VXDParameterSetterHost,
                          public VXDControlEventHost,
                          public VXDTimerListener,
                          public AudioExportTarget,
                          public HostTestProbe,
                          public StateLoadOutcome,
                          private VXDStoredParameterRelay::Target
{
public:
    static constexpr int hostParameterCount = ParameterIds::hostCount;
    static constexpr int parameterCount = ParameterIds::count;
    static constexpr int inputChannelCount = 2;
    static constexpr int outputChannelCount = 34;
    static constexpr int maxLiveInstancesWithAudio = 4;
    static constexpr int activeSensingInterval = 50;
    static constexpr uint8_t activeSensing = 0xFE;
    static constexpr int padCount = 16;
    static constexpr int padNoteBase = PadNote::first;
    static constexpr int reloadWaitMs = 50;
    static constexpr size_t maxStateBytes = VXDHostStateChunk::maxStateBytes;

    // Event words of queue C posted by the processor.
    static constexpr uint32_t lightMirrorEvent = 0x253;
    static constexpr uint32_t screenTextMirrorEvent = 0x353;
    static constexpr uint32_t clockQuarterEvent = 11859;
    static constexpr int learnNoticeAction = 24;

    /** Change codes of ProcessPlayPos. */
    static constexpr int transportUnchanged = NORVELL_VEXEL::transportUnchanged;
    static constexpr int transportStarted = NORVELL_VEXEL::transportStarted;
    static constexpr int transportStopped = NORVELL_VEXEL::transportStopped;

    /** Constructs and initialises a processor; null when initialisation fails. */
    static VXDAudioProcessor* Create (bool standalone);

    VXDAudioProcessor();
    ~VXDAudioProcessor() override;

    //==========================================================================
    // The toolkit's processor.
    const juce::String getName() const override { return "Vexel"; }
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    void reset() override {}
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override { getStateInformation (destination); }
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override { setStateInformation (data, sizeInBytes); }

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    int getNumParameters() override { return hostParameterCount; }
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override { return GetParameter (index); }
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float value) override;
    bool isParameterAutomatable (int) const override { return true; }
    bool isMetaParameter (int) const override { return false; }
    const juce::String getInputChannelName (int channel) const override { return juce::String (channel + 1); }
    const juce::String getOutputChannelName (int channel) const override { return juce::String (channel + 1); }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    //==========================================================================
    // The processor base's operations.
    bool Initialise() override;
    void EditorClosed() override;
    bool IsNotShiftParameter (int id) const override { return id != ParameterIds::shift; }
    juce::String GetParameterTextForValue (int id, float value) override;
    VXDMidiClockInManager* GetMidiClockInManager() override { return clockInManager.get(); }
    void HandleMidiEvent (const juce::MidiMessage& message, int offset) override;
    void ShowMidiEventInGui (const juce::MidiMessage& message) override;
    virtual void HandleHostMidiEvent (const juce::MidiMessage& message, int position, int sliceStart);
    virtual void FlushPendingNoteOffs (int32_t time);
    virtual int ProcessPlayPos();
    /** The handler's host name of the id into a buffer of 256 characters;
        `*length` is set to its length, left alone when the id has no name. */
    void GetParameterNameChars (int id, char* buffer, int* length) override;

    //==========================================================================
    // AudioProcessorInterface (audio thread).
    void SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags) override;
    void HandleControlEvent (int id, int status, int data1, int data2, int32_t time, int32_t offset, int source) override;
    float GetParameter (int id) override;

    // VXDHWClient.
    bool PostControllerEvent (int kind, int target, int value, int flags) override;
    void SetControllerLed (int item, int state, bool mirrorToGui, bool wake) override;
    juce::String GetParameterNameText (int id) override;
    juce::String GetParameterValueText (int id) override;
    void SetClockOutputFlag (bool on) override { clockOutputFlag.store (on); }
    bool GetClockOutputFlag() const override { return clockOutputFlag.load(); }
    bool IsExportRunning() const noexcept override { return exportRunning.load(); }
    VXDPatternRecallInfoReader* GetPatternEditor() noexcept override { return patternReader; }
    int GetCurrentPatternLength() noexcept override;
    int GetEffectKnobCount (int kind) noexcept override;
    bool IsEffectKnobAssignable (int kind, int knob) noexcept override;

    // VXDKernelHost.
    void SendControllerText (const char* bytes, int length, bool mirrorToGui, bool touchEditState, bool force,
                             bool requestLedRefresh, int a, int b) override;
    void ShowLoadedNotice (int kind) override;
    void ToggleControllerBinding() override;
    void BeatNotice() override;
    void ReloadState() override;
    void ProcessControllerQueues() override;
    void ResendLaneParameter (int track, int lane) override;
    void ClearHostNotificationPending (int id) override;

    // VXDControllerEditHost (audio thread).
    void GetPresetDisplayText (char* buffer, int* length) override;
    void GetPresetName (char* buffer, int* length) override;
    int GetPatternLength (int bank, int pattern) override;
    void SetPatternLength (int bank, int pattern, int length) override;
    KernelMessage* AllocOutgoing (int bytes) override;

    // VXDParameterSetterHost (audio thread).
    void StoreParameter (int id, float value) override;
    void OfferAssignEntry (int type, int value) override;
    void ApplyKernelParameter (int id, float value, bool argument) override;
    void RecordLaneAutomation (int id, float value) override;
    void SuspendLane (int enableId) override;
    uint64_t GetCurrentStepLaneMask (int track) override;
    int64_t GetSubBlockCounter() override;
    float GetFramesPerMillisecond() override;

    // VXDControlEventHost (audio thread).
    void SendControlToMidiOutput (int id, int status, int velocity) override;
    void SendKernelNote (int opcode, int status, int note, int velocity) override;
    const PatternInfoReader* GetPatternStore() override;

    // VXDTimerListener.
    void BlinkTick (int, bool) override {}

    // HostTestProbe.
    int GetInstanceNumber() const override { return NorvellAudioFilter::GetInstanceNumber(); }
    bool IsAudioPathEnabled() const override { return audioPathEnabled; }
    int PopTestEvent (uint32_t* words, int capacity) override;
    int TestCommand (const int32_t* words, int count) override;
    int TestQuery (const int32_t* words, int count, char* text, int capacity) override;

    // StateLoadOutcome.
    bool WasLastStateTaken() const override { return lastStateTaken; }

    //==========================================================================
    // Automation lanes, steps and the controller's choices (audio thread).
    bool GetAutomationLane (int id, AutomationLane& lane) noexcept;
    static ParameterId GetLaneParameterId (int lane, int track) noexcept { return VXDAutomationLanes::GetLaneParameterId (lane, track); }
    static bool IsLaneParameterId (int id) noexcept { return VXDAutomationLanes::IsLaneParameterId (id); }
    void SetLaneAutomationEnabled (int id, bool enabled) noexcept;
    bool IsLaneAutomationEnabled (int id) noexcept;
    bool IsLaneAutomated (int track, int lane) noexcept override;
    /** The lane-enable of the id's lane off until the next pattern start, when it is on. */
    void SuspendLaneAutomation (int id) noexcept;
    void ToggleStep (int button, bool onlySet) noexcept;
    int GetRollerEffectChoiceCount() noexcept;
    VXDParameterSetter& GetParameterSetter() noexcept { return *parameterSetter; }
    VXDControlEventHandler& GetControlEventHandler() noexcept { return *controlEvents; }

    //==========================================================================
    // Further services.
    void NotifyControllerParameter (int id, float value) override;
    /** Host ids (0 to 768) reach the host's control; other ids do nothing. Message thread. */
    void NotifyHostParameterChanged (int id, float value) override;
    void DrainControllerEvents();
    /** A screen text was just shown: the controller edit state's own texts wait. */
    void MarkScreenTextTime() noexcept;
    /** An event of queue C to the GUI, through the kernel's proxy. */
    void PostToGui (uint32_t eventWord, int byteCount, const void* bytes) noexcept;
    bool IsEditorOpen() const noexcept override { return editorOpen; }
    NorvellMidiManager& GetMidiManager() noexcept override { return NorvellAudioFilter::GetMidiManager(); }
    /** Undo and redo are refused, and the controller says so, while a load or a send is under way. */
    void Undo() override;
    void Redo() override;
    void ClearUndoHistory() override;
    /** Each action in a transaction of its own, except during a recording pass (recording on, transport playing). */
    bool PerformUndoableAction (std::unique_ptr<VXDUndoableAction> action) override;
    const uint8_t* GetPatternInfoSnapshot() const noexcept override;
    bool IsUndoableParameterId (int id) const noexcept override { return IsUndoableParameter (id); }
    /** Host ids (0 to 768) only; message thread. */
    void BeginParameterGesture (int id) override;
    void EndParameterGesture (int id) override;
    bool IsGesturePending (int id) const noexcept override { return IsHostNotificationPending (id); }
    void ClearPendingGesture (int id) noexcept override;
    /** Message thread: the stored writes the audio thread made reach the
        records they drive (also every few milliseconds by a timer, and
        before a state is saved or loaded). */
    void ApplyPendingParameterWrites() override;
    void SupersedePendingWrite (int id) override;
    /** Message thread: the current preset's identifier as a stream text
        (UTF-8, null-terminated) into the block; the block is left empty when
        there is no current preset. */
    void WritePresetIdentifier (juce::MemoryBlock& block);
    /** Message thread: the preset whose identifier the block holds becomes the
        current one when the library has it. False, changing nothing, when it
        does not, or when the block holds no terminated UTF-8 text. */
    bool RestorePresetFromState (const juce::MemoryBlock& block);

    /** Track 1 to 16 of the current project takes `program` as a read would
        leave it, the knobs its assignments sweep set to its own words and the
        values that follow a program derived again; the kernel gets it with
        the next project send. False for another track. */
    bool StoreTrackProgram (int track, const TrackProgramBuilder& program);

    static bool IsPerformanceEffectParameter (int id) noexcept;
    static bool IsUndoableParameter (int id) noexcept;
    static bool IsShownOnControllerScreen (int id) noexcept;

    // Objects of the instance (message thread).
    VXDUIEventManager* GetUIEventManager() const noexcept { return eventManager.get(); }
    VXDPresetFilterManager* GetFilterManager (int kind) const noexcept { return kind == 0 ? filterManager0.get() : filterManager1.get(); }
    VXDPresetChunkManager* GetChunkManager() const noexcept { return chunkManager.get(); }
    VXDParameterHandler* GetParameterHandler() const noexcept { return parameterHandler.get(); }
    VXDHWMsgManager* GetControllerMessageManager() const noexcept { return hwMessageManager.get(); }
    VXDKernelEventDispatcher* GetKernelEventDispatcher() const noexcept { return eventDispatcher.get(); }
    VXDMidiRecordManager& GetMidiRecordManager() noexcept { return recordManager; }
    VXDMidiClockOutManager& GetClockOutManager() noexcept { return clockOutManager; }
    juce::UndoManager& GetUndoManager() noexcept { return undoManager; }
    VXDParameterMapper* GetParameterMapper() const noexcept { return parameterMapper.get(); }
    VXDControllerEditState* GetControllerEditState() const noexcept { return editState.get(); }
    VXDPresetManager* GetPresetManager() const noexcept { return presetManager; }
    /** Message thread: renders the current preset's screen texts for the audio thread. */
    void RefreshPresetTexts();
    /** The current project, as the current-project filter manager holds it now. */
    NorvellPreset* GetCurrentPreset() const noexcept;
    VXDTimer* GetBlinkTimer() const noexcept { return blinkTimer.get(); }
    int32_t GetBlockCount() const noexcept { return blockCount; }
    bool IsBlockInProgress() const noexcept { return blockInProgress.load(); }
    /** True while a host write from another thread than the message thread is being applied. */
    bool IsHostWriteInProgress() const noexcept { return hostWritesInFlight.load() != 0; }
    juce::Time GetLastStateLoadTime() const noexcept { return lastStateLoadTime; }
    bool IsStandalone() const noexcept { return standalone; }
    /** Set for the length of an audio export; the export's blocks start with no frames left over. */
    void SetExportRunning (bool running) noexcept
    {
        leftoverCount = 0;
        exportRunning.store (running);
    }
    /** False for an instance without an audio path or at a rate the engine
        cannot play: its engine never runs, and takes nothing that is sent to it. */
    bool RendersEngine() const noexcept { return audioPathEnabled && sampleRateSupported.load(); }
    /** The export thread's block, while real-time processing is suspended:
        the sub-blocks of processBlock without the host's transport. */
    void ProcessForExport (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    /** Off real time: waits until the streams' asked-for disk reads are done. */
    void AwaitSampleStreams() noexcept;
    /** Says once, in a box and on the error stream, that a rate is refused. */
    void RefuseSampleRate (double sampleRate);
    /** Export thread: renders one pattern (or all 16 of the bank with
        pattern -1) into a 16-bit stereo WAV file; true when it was written whole. */
    bool ExportAudio (const juce::File& file, int bank, int pattern) override;
    bool IsHostNotificationPending (int id) const noexcept;

private:
    void RenderSubBlocks (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void DispatchSlice (const juce::MidiBuffer& midi, int start, int end);
    void SetHostParameter (int index, float value, bool messageThread);
    void BindKernelReaders();
    void ApplyControllerModel();
    bool RefuseUndoWhileLoading (bool redo);

    /** Renews the preset texts whenever another project becomes current. */
    class CurrentProjectWatcher : public NorvellPresetFilterManagerListener
    {
    public:
        explicit CurrentProjectWatcher (VXDAudioProcessor& owner) : processor (owner) {}
        void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;

    private:
        VXDAudioProcessor& processor;
    };
    std::unique_ptr<CurrentProjectWatcher> projectWatcher;
    // A worker that cannot read within this long is stuck: the block goes on.
    static constexpr int maxStreamWaitMs = 2000;
    double refusedSampleRate = 0.0; // the refused rate last told, 0 for none
    // VXDStoredParameterRelay::Target (message thread).
    void ApplyStoredWrite (int id, float value, bool latest) override;

    // Per-instance objects, in their order of creation.
    bool editorOpen = false;
    /** The audio thread's stored writes on their way to the message thread. */
    std::unique_ptr<VXDStoredParameterRelay> storedWrites = std::make_unique<VXDStoredParameterRelay>();
    std::unique_ptr<juce::Timer> storedWriteTimer;
    bool applyingStoredWrites = false;
    std::unique_ptr<VXDUIEventManager> eventManager;
    std::unique_ptr<VXDProgressMessages> progressMessages; // the export and import progress on the status display
    VXDPresetManager* presetManager = nullptr;
    std::unique_ptr<VXDPresetFilterManager> filterManager0;
    std::unique_ptr<VXDPresetFilterManager> filterManager1;
    std::unique_ptr<VXDKernelEventDispatcher> eventDispatcher;
    std::unique_ptr<UIToUICmdSender> commandSender;
    std::unique_ptr<VXDPresetChunkManager> chunkManager;
    std::unique_ptr<VXDTimer> blinkTimer;
    VXDPatternRecallInfoReader* patternReader = nullptr;
    std::unique_ptr<VXDParameterMapper> parameterMapper;
    std::unique_ptr<VXDParameterHandler> parameterHandler;
    std::unique_ptr<VXDControllerEditState> editState;
    VXDPresetScreenTexts presetTexts;
    juce::Time lastStateLoadTime;
    bool lastStateTaken = true;
    std::unique_ptr<VXDHWMsgManager> hwMessageManager;
    std::atomic<bool> blockInProgress { false };
    std::atomic<juce::Thread::ThreadID> audioThreadId { nullptr };
    // The message thread, told apart without the toolkit's locking check: the
    // render thread asks on every host write and stored value.
    MessageThreadIdentity messageThread;
    std::atomic<bool> exportRunning { false };
    std::atomic<int> hostWritesInFlight { 0 };
    // The pending notifications and last echo times, and the pending pad messages.
    std::unique_ptr<VXDParameterSetter> parameterSetter;
    std::unique_ptr<VXDControlEventHandler> controlEvents;
    std::unique_ptr<uint8_t[]> controllerFlags;
    bool standalone = false;
    int32_t blockCount = 0;
    VXDTransportFollower transportFollower { *this };
    std::unique_ptr<VXDMidiClockInManager> clockInManager;
    std::vector<VXDMidiOutputSelectorListener*> outputSelectorListeners;
    bool audioPathEnabled = true;
    /** False after a prepare at a rate the engine does not run at: the outputs stay silent. */
    std::atomic<bool> sampleRateSupported { true };
    std::atomic<bool> clockOutputFlag { false };

    // Embedded objects, destroyed in the reverse order: the clock-out manager
    // first, then the record manager, the undo manager and the controller link's event queue.
    VXDControllerEventRelay controllerLink { *this };
    juce::UndoManager undoManager;
    VXDUndoHistory undoHistory { undoManager };
    VXDMidiRecordManager recordManager;
    VXDMidiClockOutManager clockOutManager;
    VXDMidiClockOutputLink clockOutLink { clockOutManager };
    VXDHostTestCommands testCommands { *this };
    VXDHostMidiInput midiInput { *this };
    VXDStartProject startProject { *this };

    // Sub-block render buffer of the kernel (one row per output channel).
    alignas (16) float renderBuffer[maxOutputChannels * subBlockFrames] {};
    float* renderRows[maxOutputChannels] {};
    float* leftoverRows[maxOutputChannels] {};
};

} // namespace NORVELL_VEXEL
