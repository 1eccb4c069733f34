#pragma once

#include "PluginSoftwareKernel.h"
#include "SequencerEngine.h"
#include "SequencerKernel.h"
#include "TapTempo.h"
#include "VXDGlobalInstances.h"
#include "VXDKernelGlobals.h"
#include "VXDKernelSamples.h"
#include "VXDMetronome.h"
#include "VXDOutputStage.h"
#include "VXDProgram.h"

#include "VXD/parameters/ParameterId.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
class AudioProcessorInterface;
class ControllerEditStateInterface;
class ParameterMapperInterface;
class ParameterReaderInterface;
class VXDKernelHost;
class VXDMidiRecordManager;
class VXDPatternInfoCopier;
class VXDPatternRecallInfoReader;
struct ParameterTarget;

/** The drum-machine kernel of one plug-in instance: the plug-in kernel with
    sixteen drum-track programs, the project's global instances (track filters,
    mixers, return and master effects, master filters, beat repeater), the step
    sequencer, the kernel's reactions to parameters, the bus mix and the output
    stage, the metronome, note interception with choke groups and the snapshot
    of the pattern store for undo of live recording.

    Use: construct (the module library is registered here), bind the
    processor's objects, Start() once (off the audio thread: it reads the click
    files), then Process() once per 32-frame sub-block on the audio thread. */
class VXDSoftwareKernel : public PluginSoftwareKernel
{
public:
    static constexpr int outputChannelCount = 34;
    static constexpr int auxiliaryPairCount = 16;

    static constexpr int padPressedStatus = 144;
    static constexpr int padReleasedStatus = 128;
    static constexpr int firstPadNote = 60;
    /** The pad parameter of a note: ParameterIds::pad for the first pad's note. */
    static constexpr int padParameterBase = ParameterIds::pad - firstPadNote;
    /** The pending locate position when none is pending (Locate (-1) continues where the sequencer is). */
    static constexpr double noPendingLocate = -1.0;

    // Extended sub-commands (opcode 83 and its long form 211).
    enum ExtendedCommand
    {
        extendedLight = 2,
        extendedScreenText = 3,
        extendedNothing10 = 10,
        extendedPatternRequest = 11,
        extendedNothing12 = 12,
        extendedStopLoading = 13,
        extendedSampleRequest = 14,
        extendedPreviewSource = 15,
        extendedLoadedNotice = 17,
        extendedNothing30 = 30,
        extendedPadPressed = 31,
        extendedPadReleased = 32,
        extendedToggleBinding = 33,
        extendedParameterConfirm = 36,
        extendedLaneRefresh = 44
    };

    /** Event words the kernel posts to the GUI side. */
    static constexpr uint32_t parameterChangeEvent = 8787;
    static constexpr uint32_t parameterAcknowledgeEvent = 9043;
    static constexpr uint32_t meterReportEvent = 5971;
    static constexpr uint32_t recordingStartedEvent = 10835;
    static constexpr int meterReportBytes = 52;
    static constexpr float meterReportMilliseconds = 20.0f;
    /** Blocks between two looks at the clip light. */
    static constexpr int clipLightBlocks = 18;
    /** The automation lanes of a step whose values a lane preview saves. */
    static constexpr int snapshotLaneCount = 36;
    static constexpr float emptySnapshot = -1.0f;

    VXDSoftwareKernel();
    ~VXDSoftwareKernel() override;

    //==========================================================================
    // Binding, done by the processor before Start (and again when its editor
    // opens or it is prepared).
    void BindProcessor (AudioProcessorInterface* parameters, VXDKernelHost* host) noexcept;
    /** The instance's parameter mapper, through which the kernel resolves every
        parameter it applies to its modules; until one is bound such parameters
        change nothing. */
    void SetParameterMapper (ParameterMapperInterface* mapper) noexcept { parameterMapper = mapper; }
    void SetControllerEditState (ControllerEditStateInterface* state) noexcept { editState = state; }
    void SetMidiRecordManager (VXDMidiRecordManager* manager) noexcept { recordManager = manager; }
    /** The kernel's and the sequencer's parameter reader. */
    void SetParameterReader (ParameterReaderInterface* reader) noexcept;
    /** The pattern store reader of the kernel and its sequencer. */
    void SetPatternReader (VXDPatternRecallInfoReader* reader) noexcept;
    /** Where Start looks for "Audio/ClickHigh.aif" and "Audio/ClickLow.aif";
        by default the folder finder's resources folder, or the data folder's
        "Resources" when there is no folder finder. */
    void SetResourcesFolder (const juce::File& folder) { resourcesFolder = folder; }

    ParameterReaderInterface* GetParameterReader() const noexcept { return parameterReader; }
    VXDPatternRecallInfoReader* GetPatternReader() const noexcept { return patternReader; }

    /** The shared engine data record. */
    VXDKernelGlobals& GetEngineData() noexcept { return *engineData; }

    //==========================================================================
    // Processor calls (audio thread unless said).
    /** Message thread, once: the inherited start, the global instances, the
        track programs' note ranges and the metronome's clicks. */
    void Start() override;
    /** When the rate differs from the engine's, the processor reloads its state
        first; then the rate constants change. Message thread. */
    void SetSampleRate (double rate) override;
    void SetSampleRate (double rate, int blockSize);
    int GetBlockSize() const noexcept { return blockSize; }

    void Process (const float* const* inputs, int inputCount, int outputChannels, float* const* outputs, int frameCount) override;

    /** Keeps the position as pending and requests play. */
    void Locate (double position) override;
    /** false pauses (3147 = 2), true stops (3147 = 0). */
    void PlayStop (bool stop) override;
    /** The host's or the clock's position update; the sequencer follows it while it plays. */
    void SetPosition (double position, bool quarterFlag) override;
    /** The sequencer's play request is 1. */
    bool IsPlaying() const noexcept { return sequencer.GetRequest() == 1; }
    double GetPendingLocate() const noexcept { return pendingLocate; }
    /** The position last handed to SetPosition (or a locate applied with play). */
    double GetPosition() const noexcept { return position; }

    /** The two bytes received with the last MIDI clock position; handed to the
        transport at the next block and then cleared. */
    void SetClockBytes (uint8_t newQuarter, uint8_t firstAfterStart) noexcept;
    uint8_t GetClockByte (int index) const noexcept { return clockBytes[index & 1]; }

    /** The processor's block count, copied in at the start of every host block. */
    void SetHostBlockCount (int32_t count) noexcept { hostBlockCount = count; }
    int32_t GetHostBlockCount() const noexcept { return hostBlockCount; }

    /** The engine's sub-block counter: one step per 32-frame block. */
    int64_t GetSubBlockCounter() const noexcept { return engineData->blockCount; }

    /** The base tempo operations (engine tempo in beats per minute). */
    using KernelBase::GetTempo;
    using KernelBase::SetTempo;

    //==========================================================================
    // Other operations.
    /** The four global effects and both inserts of every track again from their
        parameter blocks, all effect memory cleared (before an audio export). */
    void ResetEffects() noexcept;
    void PrepareForRender (bool stopAtEnd) noexcept;
    /** A lane-enable id suspended until the next pattern start. */
    void AddSuspendedLane (int id) noexcept;
    /** While recording, a parameter change goes into the current step's automation. */
    void RecordAutomation (int id, float value) noexcept;
    /** The sequencer's and the roller's path into the engine (low byte = kind:
        12 parameter, 83 extended command, 91 played note, 92 sequencer note). */
    void PostInternalEvent (uint32_t word, float value) noexcept;

    //==========================================================================
    // Virtual operations.
    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override;
    void ApplyParameter (int id, float value, bool suspend) override;
    void ProcessTrackFilters() override;
    void GetBusBuffers (int bus, PortBuffer*& left, PortBuffer*& right) override;
    bool TakeRecordChunk (const RecordChunk&) override { return false; }
    void SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4) override;
    void SetStoredParameter (int id, bool f0, bool f1, bool f2, bool f3, bool f4) override;
    bool InterceptNote (int b1, int b2, int b3, int opcode) override;
    void TrackHoldNotice (int track, int flag, int argument) override;
    void BindTrackPrograms() override;
    void IdleHook() override {}
    void BeforeProgramsHook() override {}
    void ProcessBusesAndMaster() override;
    int OnStart() override { return 0; }
    ModuleSlot* GetGlobalInstanceData (int instance) override;
    ModuleInstance* GetGlobalInstanceRecord (int instance) override;
    int HandleExtendedCommand (uint32_t word) override;
    /** Voices into the track filters' inputs. */
    void RenderFilterInputs() override;
    /** The drum tracks' programs run after their track filter (ProcessTrackFilters), not here. */
    void ProcessTrackProgram (int) override {}

    //==========================================================================
    // State, for the processor, tests and the editors.
    SequencerEngine& GetSequencer() noexcept { return sequencer; }
    VXDProgram& GetProgram (int trackSlot) noexcept { return programs[trackSlot & 15]; }
    VXDGlobalInstances& GetGlobalInstances() noexcept { return globalInstances; }
    const VXDMetronome& GetMetronome() const noexcept { return metronome; }
    const VXDOutputStage& GetOutputStage() const noexcept { return outputStage; }
    const VXDPatternInfoCopier& GetPatternInfoCopier() const noexcept { return *copier; }
    VXDKernelSamples& GetSamples() noexcept { return samples; }
    /** 1 when the master filter is the multimode filter (types 3 to 7), else 0. */
    int GetMasterFilterSelector() const noexcept { return masterFilterSelector; }
    int GetReportedStep() const noexcept { return reportedStep; }
    /** The project tempo (the settings instance's), which a sync change returns to. */
    float GetProjectTempo() const noexcept { return projectTempo; }
    /** The pad mode memory (for the editors): saved solos and mutes of tracks 0..15. */
    bool IsSoloSaved (int track) const noexcept { return savedSolo[track & 15] != 0; }
    bool IsMuteSaved (int track) const noexcept { return savedMute[track & 15] != 0; }
    float GetLaneSnapshot (int track, int lane) const noexcept;

private:
    /** The sequencer's view of the kernel. */
    class SequencerLink final : public SequencerKernel
    {
    public:
        explicit SequencerLink (VXDSoftwareKernel& owner) noexcept : kernel (owner) {}
        void PostInternalEvent (uint32_t word, float value) noexcept override { kernel.PostInternalEvent (word, value); }
        void SetParameter (ParameterId id, float value) noexcept override { kernel.SetKernelParameter (id, value); }
        float GetParameter (ParameterId id) const noexcept override { return kernel.ReadParameter (id); }
        float GetMidiClockTempo() const noexcept override { return kernel.GetTempo(); }
        float GetShuffleAmount() const noexcept override { return kernel.globalInstances.GetShuffleAmount(); }
        bool SendClockByte (uint8_t realTimeByte) noexcept override;

    private:
        VXDSoftwareKernel& kernel;
    };

    float ReadParameter (int id) const noexcept;
    /** Store, GUI echo, controller and kernel reaction. */
    void SetKernelParameter (int id, float value) noexcept;
    void SetStoredParameter (int id, float value) noexcept;
    void SetHostParameter (int id, float value) noexcept;
    void SendControlEvent (int id, int status, int data1, int data2) noexcept;

    // Parameter application.
    void ApplyTargets (int id, float value) noexcept;
    void ApplyModuleTarget (const ParameterTarget& target, bool display, int id) noexcept;
    void ApplyTypedTarget (const ParameterTarget& target) noexcept;
    void ApplyConnectionTarget (const ParameterTarget& target) noexcept;
    void ApplyTransport (float value) noexcept;
    void ApplyPadMode (int mode) noexcept;
    void ApplyTap() noexcept;
    void ApplyPageButton (int direction) noexcept;
    void ApplyLanePreview (int track, float value) noexcept;
    void ApplyEffectsBypass (float value) noexcept;
    void ApplyNextBank (float value) noexcept;
    void ApplyNextPattern (float value) noexcept;
    void ApplySongPosition (int position, bool selectTransport) noexcept;
    void ApplyLaneParameter (int id, bool suspend) noexcept;
    void ReapplyLanesLeftEmpty (int oldBank, int oldPattern, int newBank, int newPattern) noexcept;
    void StartRecordingSnapshot() noexcept;
    void SilenceAllTracks() noexcept;
    void SaveTrackFlags (int first, uint8_t* saved) noexcept;
    void ClearTrackFlags (int first) noexcept;
    void RestoreTrackFlags (int first, const uint8_t* saved) noexcept;
    int CurrentBank() const noexcept;
    int CurrentPattern() const noexcept;

    // Notes and events.
    void ChokeTracks (int note) noexcept;
    void PostParameterConfirmation (uint32_t word, int id, float value) noexcept;
    int ForwardScreenText (uint32_t word) noexcept;
    void PostMeterReport() noexcept;
    void UpdateClipLight() noexcept;
    void HandleBeat (bool downbeat) noexcept;
    juce::File FindResourcesFolder() const;

    VXDKernelGlobals* const engineData;
    VXDKernelSamples samples;
    SequencerLink sequencerLink { *this };
    SequencerEngine sequencer;
    VXDProgram programs[trackCount];
    VXDGlobalInstances globalInstances;
    VXDMetronome metronome;
    VXDOutputStage outputStage;
    std::unique_ptr<VXDPatternInfoCopier> copier;

    AudioProcessorInterface* processorParameters = nullptr;
    VXDKernelHost* host = nullptr;
    ParameterReaderInterface* parameterReader = nullptr;
    VXDPatternRecallInfoReader* patternReader = nullptr;
    ParameterMapperInterface* parameterMapper = nullptr;
    ControllerEditStateInterface* editState = nullptr;
    VXDMidiRecordManager* recordManager = nullptr;
    juce::File resourcesFolder;

    // Mix buffers: each track's voices, its filtered pair, and the filter inputs of the eight pairs.
    DualStereoFilterInput filterInputs[VXDGlobalInstances::trackFilterCount];
    PortBuffer voiceMix[trackCount][2];
    PortBuffer filteredInputs[trackCount][2];
    bool trackHasVoices[trackCount] {};
    bool trackRendered[trackCount] {};
    alignas (16) float mainLeft[blockFrames] {};
    alignas (16) float mainRight[blockFrames] {};
    alignas (16) float clickLeft[blockFrames] {};
    alignas (16) float clickRight[blockFrames] {};

    int blockSize = 0;
    int32_t hostBlockCount = 0;
    uint8_t clockBytes[2] {};
    double pendingLocate = noPendingLocate;
    double position = 0.0;
    int reportedStep = 0;
    float meterMilliseconds = 0.0f;
    int clipLightCounter = 0;
    bool clipSeen = false;
    int masterFilterSelector = 0;
    float projectTempo = 120.0f;

    TapTempo tapTempo;
    int previousPadMode = 0;
    int padModeBeforeErase = 0;
    uint8_t savedSolo[trackCount] {};
    uint8_t savedMute[trackCount] {};
    bool solosSaved = false;
    bool mutesSaved = false;
    int barsOnEntry = 1;
    /** The step whose button was pressed last while the pattern length is edited (1-based). */
    int selectedStep = 1;
    int lastLaneBank = 0;
    int lastLanePattern = 0;
    float laneSnapshot[trackCount][snapshotLaneCount] {};

    static constexpr int maxScreenTextBytes = 256;
    char screenText[maxScreenTextBytes] {};
};

} // namespace NORVELL_VEXEL
