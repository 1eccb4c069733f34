#pragma once

#include "PluginSoftwareKernel.h"
#include "VXDKernelGlobals.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class AudioProcessorInterface;
class ParameterReaderInterface;
class VXDControllerEditState;
class VXDKernelHost;
class VXDMidiRecordManager;
class VXDParameterMapper;
class VXDPatternRecallInfoReader;

/** The drum-machine kernel of one plug-in instance.

    This is the processor-facing cut of the class: the processor can create it,
    bind its references, start it, set the rate, drive the transport (play,
    stop, locate, position, tempo, clock bytes) and run it once per 32-frame
    sub-block; the controller queues are drained through the processor from
    inside the block and the extended commands that concern the processor are
    handled. The engine itself is not here yet: no track programs are bound,
    the sequencer, parameter application, mix and output stage are empty, and
    the render stages write silence to every output.

    Seams for the engine (each marked "Engine seam" below): the program pool
    (BindTrackPrograms), the global instances (GetGlobalInstanceData/Record),
    the sequencer's transport step, position report and beat check (Process),
    ApplyParameter beyond the transport, the output stage (WriteOutputs,
    ProcessBusesAndMaster, ProcessTrackFilters, GetBusBuffers), note
    interception, the metronome, the pattern-info copier and the extended
    sub-commands 11, 13, 14 and 15. */
class VXDSoftwareKernel : public PluginSoftwareKernel
{
public:
    static constexpr int outputChannelCount = 34;

    // Parameter ids the transport cut uses.
    static constexpr int transportParameter = 3147;  // 0 stopped, 1 playing, 2 paused
    static constexpr int padParameterBase = 2980;
    static constexpr int padPressedStatus = 144;
    static constexpr int padReleasedStatus = 128;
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

    VXDSoftwareKernel();
    ~VXDSoftwareKernel() override;

    //==========================================================================
    // Binding, done by the processor before Start (and again when its editor
    // opens or it is prepared).
    void BindProcessor (AudioProcessorInterface* parameters, VXDKernelHost* host) noexcept;
    void SetParameterMapper (VXDParameterMapper* mapper) noexcept { parameterMapper = mapper; }
    void SetControllerEditState (VXDControllerEditState* state) noexcept { editState = state; }
    void SetMidiRecordManager (VXDMidiRecordManager* manager) noexcept { recordManager = manager; }
    /** The kernel's and the sequencer's parameter reader. */
    void SetParameterReader (ParameterReaderInterface* reader) noexcept { parameterReader = reader; }
    /** The pattern store reader of the kernel and its sequencer. */
    void SetPatternReader (VXDPatternRecallInfoReader* reader) noexcept { patternReader = reader; }

    ParameterReaderInterface* GetParameterReader() const noexcept { return parameterReader; }
    VXDPatternRecallInfoReader* GetPatternReader() const noexcept { return patternReader; }

    /** The shared engine data record. */
    VXDKernelGlobals& GetEngineData() noexcept { return *engineData; }

    //==========================================================================
    // Processor calls (audio thread unless said).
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
    /** The host's or the clock's position update. Engine seam: the sequencer follows it. */
    void SetPosition (double position, bool quarterFlag) override;
    /** The sequencer's play request is 1. */
    bool IsPlaying() const noexcept { return playRequest == 1; }
    double GetPendingLocate() const noexcept { return pendingLocate; }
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
    // Virtual operations.
    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override;
    void ApplyParameter (int id, float value, bool suspend) override;
    void ProcessTrackFilters() override {}
    void GetBusBuffers (int bus, PortBuffer*& left, PortBuffer*& right) override;
    bool TakeRecordChunk (const RecordChunk&) override { return false; }
    void SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4) override;
    void BindTrackPrograms() override;
    void IdleHook() override {}
    void BeforeProgramsHook() override {}
    void ProcessBusesAndMaster() override {}
    int OnStart() override { return 0; }
    ModuleSlot* GetGlobalInstanceData (int instance) override;
    ModuleInstance* GetGlobalInstanceRecord (int instance) override;
    int HandleExtendedCommand (uint32_t word) override;

private:
    void PostParameterConfirmation (uint32_t word, int id, float value) noexcept;
    int ForwardScreenText() noexcept;

    VXDKernelGlobals* const engineData;

    AudioProcessorInterface* processorParameters = nullptr;
    VXDKernelHost* host = nullptr;
    ParameterReaderInterface* parameterReader = nullptr;
    VXDPatternRecallInfoReader* patternReader = nullptr;
    VXDParameterMapper* parameterMapper = nullptr;
    VXDControllerEditState* editState = nullptr;
    VXDMidiRecordManager* recordManager = nullptr;

    int blockSize = 0;
    int32_t hostBlockCount = 0;
    uint8_t clockBytes[2] {};
    int playRequest = 0;
    double pendingLocate = noPendingLocate;
    double position = 0.0;

    static constexpr int maxScreenTextBytes = 256;
    char screenText[maxScreenTextBytes] {};
};

} // namespace NORVELL_VEXEL
