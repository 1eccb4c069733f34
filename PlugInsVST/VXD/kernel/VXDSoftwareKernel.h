#pragma once

#include "VXD/parameters/PadNote.h"
#include "PluginSoftwareKernel.h"
#include "SequencerEngine.h"
#include "SequencerKernel.h"
#include "VXDExtendedCommands.h"
#include "VXDKernelBindings.h"
#include "VXDGlobalInstances.h"
#include "VXDKernelGlobals.h"
#include "VXDKernelMix.h"
#include "VXDKernelSamples.h"
#include "VXDLanePreview.h"
#include "VXDMetronome.h"
#include "VXDNoteInterception.h"
#include "VXDOutputStage.h"
#include "VXDPadModes.h"
#include "VXDPageButtons.h"
#include "VXDParameterApplication.h"
#include "VXDParameterTargets.h"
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
class SequencerNoteListener;
class VXDPatternInfoCopier;
class VXDPatternRecallInfoReader;

/** The drum-machine kernel of one plug-in instance: the plug-in kernel with
    sixteen drum-track programs, the project's global instances (track filters,
    mixers, return and master effects, master filters, beat repeater), the step
    sequencer, the kernel's reactions to parameters, the bus mix and the output
    stage, the metronome, note interception with choke groups and the snapshot
    of the pattern store for undo of live recording.

    The kernel runs the block and holds the engine's objects; its parts do
    the rest, each with the objects it works on: the bindings (the processor's
    objects and the parameter path), the mix, note interception, the extended
    sub-commands and the parameter application with its targets, pad modes,
    lane preview and page buttons.

    Use: construct (the module library is registered here), bind the
    processor's objects, Start() once (off the audio thread: it reads the click
    files), then Process() once per 32-frame sub-block on the audio thread. */
class VXDSoftwareKernel : public PluginSoftwareKernel
{
public:
    static constexpr int outputChannelCount = 34;

    static constexpr int firstPadNote = PadNote::first;
    /** The pad parameter of a note: ParameterIds::pad for the first pad's note. */
    static constexpr int padParameterBase = ParameterIds::pad - firstPadNote;
    /** Blocks between two looks at the clip light. */
    static constexpr int clipLightBlocks = 18;

    VXDSoftwareKernel();
    ~VXDSoftwareKernel() override;

    //==========================================================================
    // Binding, done by the processor before Start (and again when its editor
    // opens or it is prepared).
    void BindProcessor (AudioProcessorInterface* parameters, VXDKernelHost* host) noexcept;
    /** The instance's parameter mapper, through which the kernel resolves every
        parameter it applies to its modules; until one is bound such parameters
        change nothing. */
    void SetParameterMapper (ParameterMapperInterface* mapper) noexcept { bindings.parameterMapper = mapper; }
    void SetControllerEditState (ControllerEditStateInterface* state) noexcept { bindings.editState = state; }
    void SetMidiRecordManager (SequencerNoteListener* manager) noexcept { bindings.recordManager = manager; }
    /** The kernel's and the sequencer's parameter reader. */
    void SetParameterReader (ParameterReaderInterface* reader) noexcept;
    /** The pattern store reader of the kernel and its sequencer. */
    void SetPatternReader (VXDPatternRecallInfoReader* reader) noexcept;
    /** Where Start looks for "Audio/ClickHigh.aif" and "Audio/ClickLow.aif";
        by default the folder finder's resources folder, or the data folder's
        "Resources" when there is no folder finder. */
    void SetResourcesFolder (const juce::File& folder) { resourcesFolder = folder; }

    ParameterReaderInterface* GetParameterReader() const noexcept { return bindings.parameterReader; }
    VXDPatternRecallInfoReader* GetPatternReader() const noexcept { return bindings.patternReader; }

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
    double GetPendingLocate() const noexcept { return parameterApplication.GetPendingLocate(); }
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
    /** The sub-block the sequencer's notes sound in: they are posted by the
        transport step, before the block counts itself, and reach the tracks in
        that block. */
    int64_t SequencerNoteSubBlock() const noexcept { return engineData->blockCount; }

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
    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override { mix.WriteOutputs (channelCount, outputs, frameCount); }
    void ApplyParameter (int id, float value, bool suspend) override { parameterApplication.Apply (id, value, suspend); }
    void ProcessTrackFilters() override { mix.ProcessTrackFilters(); }
    void GetBusBuffers (int bus, PortBuffer*& left, PortBuffer*& right) override { mix.GetBusBuffers (bus, left, right); }
    bool TakeRecordChunk (const RecordChunk&) override { return false; }
    void SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4) override;
    void SetStoredParameter (int id, bool f0, bool f1, bool f2, bool f3, bool f4) override;
    bool InterceptNote (int b1, int b2, int b3, int opcode) override { return noteInterception.InterceptNote (b1, b2, b3, opcode); }
    void TrackHoldNotice (int track, int flag, int argument) override;
    void BindTrackPrograms() override;
    void IdleHook() override {}
    void BeforeProgramsHook() override {}
    void ProcessBusesAndMaster() override { mix.ProcessBusesAndMaster(); }
    int OnStart() override { return 0; }
    ModuleSlot* GetGlobalInstanceData (int instance) override;
    ModuleInstance* GetGlobalInstanceRecord (int instance) override;
    int HandleExtendedCommand (uint32_t word) override { return extendedCommands.HandleExtendedCommand (word); }
    /** Voices into the track filters' inputs. */
    void RenderFilterInputs() override { mix.RenderFilterInputs(); }
    /** The drum tracks' programs run after their track filter (ProcessTrackFilters), not here. */
    void ProcessTrackProgram (int) override {}

    //==========================================================================
    // State, for the processor, tests and the editors.
    SequencerEngine& GetSequencer() noexcept { return sequencer; }
    VXDProgram& GetProgram (int trackSlot) noexcept { return programs[trackSlot & 15]; }
    VXDGlobalInstances& GetGlobalInstances() noexcept { return globalInstances; }
    const VXDMetronome& GetMetronome() const noexcept { return metronome; }
    const VXDOutputStage& GetOutputStage() const noexcept { return outputStage; }
    VXDKernelSamples& GetSamples() noexcept { return samples; }
    const VXDPatternInfoCopier& GetPatternInfoCopier() const noexcept { return *copier; }
    /** 1 when the master filter is the multimode filter (types 3 to 7), else 0. */
    int GetMasterFilterSelector() const noexcept { return mix.GetMasterFilterSelector(); }
    int GetReportedStep() const noexcept { return reportedStep; }
    /** The project tempo (the settings instance's), which a sync change returns to. */
    float GetProjectTempo() noexcept { return globalInstances.GetProjectTempo(); }
    /** The pad mode memory (for the editors): saved solos and mutes of tracks 0..15. */
    bool IsSoloSaved (int track) const noexcept { return padModes.IsSoloSaved (track); }
    bool IsMuteSaved (int track) const noexcept { return padModes.IsMuteSaved (track); }
    float GetLaneSnapshot (int track, int lane) const noexcept { return lanePreview.GetSnapshot (track, lane); }

private:
    /** The sequencer's view of the kernel. */
    class SequencerLink final : public SequencerKernel
    {
    public:
        explicit SequencerLink (VXDSoftwareKernel& owner) noexcept : kernel (owner) {}
        void PostInternalEvent (uint32_t word, float value) noexcept override { kernel.PostInternalEvent (word, value); }
        void SetParameter (ParameterId id, float value) noexcept override { kernel.bindings.SetKernelParameter (id, value); }
        float GetParameter (ParameterId id) const noexcept override { return kernel.bindings.ReadParameter (id); }
        float GetMidiClockTempo() const noexcept override { return kernel.GetTempo(); }
        float GetShuffleAmount() const noexcept override { return kernel.globalInstances.GetShuffleAmount(); }
        bool SendClockByte (uint8_t realTimeByte) noexcept override;

    private:
        VXDSoftwareKernel& kernel;
    };

    void UpdateClipLight() noexcept;
    void HandleBeat (bool downbeat) noexcept;
    juce::File FindResourcesFolder() const;

    VXDKernelGlobals* const engineData;
    VXDKernelBindings bindings { *this };
    SequencerLink sequencerLink { *this };
    SequencerEngine sequencer;
    VXDProgram programs[trackCount];
    VXDGlobalInstances globalInstances;
    VXDMetronome metronome;
    VXDOutputStage outputStage;
    std::unique_ptr<VXDPatternInfoCopier> copier;
    VXDKernelSamples samples { *engineData };
    // The kernel's parts.
    VXDKernelMix mix { *this, bindings, engineData, programs, globalInstances, metronome, outputStage, samples };
    VXDNoteInterception noteInterception { *this, bindings, sequencer, programs, globalInstances };
    VXDExtendedCommands extendedCommands { *this, bindings, sequencer, samples };
    VXDParameterTargets targets { *this, bindings, engineData, programs, globalInstances };
    VXDPadModes padModes { bindings };
    VXDLanePreview lanePreview { bindings, sequencer };
    VXDPageButtons pageButtons { bindings, padModes };
    VXDParameterApplication parameterApplication { { *this, bindings, sequencer, programs, globalInstances, *copier, targets,
                                                     mix, padModes, pageButtons, lanePreview } };

    juce::File resourcesFolder;

    int blockSize = 0;
    int32_t hostBlockCount = 0;
    uint8_t clockBytes[2] {};
    double position = 0.0;
    int reportedStep = 0;
    int clipLightCounter = 0;
    bool clipSeen = false;
};

} // namespace NORVELL_VEXEL
