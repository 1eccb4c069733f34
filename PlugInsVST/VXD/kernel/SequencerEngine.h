#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include "ClockOutStateMachine.h"
#include "LanePlayer.h"
#include "PatternRoller.h"
#include "SequencerPattern.h"
#include "SequencerPlayState.h"
#include "StepScheduler.h"

#include "VXD/parameters/ParameterId.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class SequencerKernel;
class VXDPatternRecallInfoReader;

/** The drum machine's step sequencer and transport, one per kernel, run on the
    audio thread once per 32-frame block. The transport turns the play request,
    the tempo and the host's or the MIDI clock's position into a musical
    position, sends MIDI clock when asked, and starts steps; the step scheduler,
    the lanes and the roller then play the pattern through the kernel's
    internal events. Nothing here allocates, locks or waits.

    How the kernel drives it: each block, TransportStep with the processor's
    two MIDI clock bytes, then SequencerFeedback::Report (beat, play position,
    bar start, song advance). Its parameter reactions call Play, Pause, Stop,
    SelectPattern, RecomputeLoop, UpdateLoopPosition, SuspendLane and
    ClearEraseFlags; its note interception calls RecordNote (while recording)
    and RollerNote; its parameter setter calls RecordAutomation while
    recording; the host's and the clock's positions arrive through SetPosition. */
class SequencerEngine
{
public:
    static constexpr uint8_t noPending = 255;
    static constexpr uint8_t keepBankFlag = 0x80;
    static constexpr int suspendedCapacity = 576;   // 16 tracks x 36 lanes
    static constexpr int clockTicksPerBeat = 24;
    static constexpr int blockFrames = EngineBlock::frames;
    static constexpr double laneStepFactor = 4.999999925494195;

    /** The transport's tempo record, refreshed in every advancing block. */
    struct TransportState
    {
        double tempo = 120.0;
        double beatsInBlock = 0.0;
        double beatsPerFeedbackPeriod = 0.0;   // the block's beats times 27 blocks
    };

    SequencerEngine (KernelGlobals& globals, SequencerKernel& kernel);

    SequencerEngine (const SequencerEngine&) = delete;
    SequencerEngine& operator= (const SequencerEngine&) = delete;

    // Binding --------------------------------------------------------------
    /** Reads the current bank and pattern from the parameters and follows them. */
    void BindParameterReader() noexcept;
    void BindPatternReader (VXDPatternRecallInfoReader* reader) noexcept;

    // Transport ------------------------------------------------------------
    /** The per-block step; the flags are the processor's MIDI clock bytes of
        this block (a quarter note began; the first quarter after a clock Start
        or Continue). */
    void TransportStep (bool quarterFlag, bool clockRestartFlag) noexcept;
    void Play() noexcept;
    void Pause() noexcept;
    void Stop() noexcept;
    void ResetFlags() noexcept;
    void SetStopAtEnd (bool stop) noexcept;
    /** Host or MIDI clock position in beats. */
    void SetPosition (double newPosition, bool quarterFlag) noexcept;
    /** True on a beat; `downbeat` for the first beat of a half-step-per-beat pattern. */
    bool BeatCheck (bool& downbeat) noexcept;
    /** True once per step, at its grid point. */
    bool PositionReport (int& previous, int& current, bool& barStart) noexcept;
    void ClearBarStart() noexcept { barStartPending = false; }
    void ClearStepChanged() noexcept { stepChanged = false; }

    // Playback -------------------------------------------------------------
    /** Pattern choice; bit 7 of `bankByte` keeps the bank. While playing it
        waits for the pattern end unless patterns switch at once. */
    void SelectPattern (int pattern, int bankByte) noexcept;
    void RecordAutomation (ParameterId id, float value) noexcept;
    /** Live note recording; false when the note is consumed (erase mode). */
    bool RecordNote (uint8_t status, uint8_t note, uint8_t velocity) noexcept;
    /** Roller pads; true when the roller consumes the note. */
    bool RollerNote (uint8_t status, uint8_t note, uint8_t velocity) noexcept;
    /** A lane enable to set back to 1 at the next pattern start. */
    void SuspendLane (ParameterId enableId) noexcept;
    void ClearEraseFlags() noexcept { scheduler.ClearEraseFlags(); }
    /** True when any step of the pattern that plays holds data for the lane. */
    bool HasLaneData (int track, int lane) const noexcept;
    void RecomputeLoop (int bank, int pattern, bool keepSize) noexcept;
    void UpdateLoopPosition (int bank, int pattern, bool useCurrent) noexcept;

    // State ----------------------------------------------------------------
    const SequencerPlayState& GetPlayState() const noexcept { return play; }
    int GetRequest() const noexcept { return play.request; }
    bool IsPlaying() const noexcept { return play.request == ClockOutStateMachine::playRequest; }
    int GetCurrentStep() const noexcept { return play.currentStep; }
    int GetLoopStep() const noexcept { return play.loopStep; }
    double GetPosition() const noexcept { return play.position; }
    double GetRunningPosition() const noexcept { return play.runningPosition; }
    int GetBank() const noexcept { return play.bank; }
    int GetPattern() const noexcept { return play.pattern; }
    uint8_t GetPendingBank() const noexcept { return pendingBank; }
    uint8_t GetPendingPattern() const noexcept { return pendingPattern; }
    ClockOutStateMachine::State GetClockState() const noexcept { return clockOut.GetState(); }
    double GetTickCounter() const noexcept { return tickCounter; }
    bool IsStoppedAtEnd() const noexcept { return stoppedAtEnd; }
    bool HasStepChanged() const noexcept { return stepChanged; }
    bool IsBarStartPending() const noexcept { return barStartPending; }
    /** A host or clock position has arrived since the flag was last cleared. */
    bool WasPositionReceived() const noexcept { return positionReceived; }
    void ClearPositionReceived() noexcept { positionReceived = false; }
    int GetReportedStep() const noexcept { return reportedStep; }
    int GetSuspendedCount() const noexcept { return suspendedCount; }
    const TransportState& GetTransportState() const noexcept { return transportState; }
    const StepScheduler& GetScheduler() const noexcept { return scheduler; }
    const LanePlayer& GetLanes() const noexcept { return lanes; }
    const PatternRoller& GetRoller() const noexcept { return roller; }
    const SequencerPattern& GetPatternView() const noexcept { return patternView; }

private:
    float Param (ParameterId id) const noexcept;
    int ParamInt (ParameterId id) const noexcept;
    bool FollowsMidiClock() const noexcept;
    void UpdateTempo() noexcept;
    double SwingOffset (double secondsPerStep) noexcept;
    bool ClockTickDue (double ticksPerSample) const noexcept;
    void Rewind() noexcept;
    void TakePending() noexcept;
    /** The transport's new request; a start restarts the engine's generator. */
    void SetRequest (int request) noexcept;
    void FollowPattern() noexcept;
    void Advance (bool quarterFlag, bool clockRestartFlag) noexcept;
    /** The block's advance: the tempo and the swing give the step's duration,
        the beats of this block and the position the block ends at (the target),
        from the host's or the clock's position when one came. */
    void MoveTarget (bool quarterFlag, bool clockRestartFlag) noexcept;
    /** From the position p to the target q (in steps): a boundary crossed or a
        jump, the pattern start reloaded at step 0, and the block of the new
        step's grid point (-1 when it is behind or no step begins). */
    int DetectStep (double p, double q, bool& jump) noexcept;
    /** `gridBlock`: the block of the step that holds its grid point, -1 when unknown. */
    void StepStart (int stepBlocks, bool normalAdvance, int gridBlock) noexcept;
    void RestoreSuspendedLanes() noexcept;
    void PublishPosition() noexcept;
    double BlockSeconds() const noexcept;

    KernelGlobals& globals;
    SequencerKernel& kernel;
    SequencerPattern patternView;
    SequencerPlayState play;
    StepScheduler scheduler;
    LanePlayer lanes;
    PatternRoller roller;
    ClockOutStateMachine clockOut;
    TransportState transportState;

    int previousRequest = 0;
    bool clockWasOn = false;
    bool rewindFlag = true;
    bool holdFlag = true;
    bool stepChanged = true;
    bool restart = true;
    bool boundary = false;
    bool stopAtEnd = false;
    bool stoppedAtEnd = false;
    bool beatRearm = true;
    bool positionSet = false;
    bool positionKeepsSwing = false;   // the position set keeps the swing offset and the block still advances
    bool positionReceived = false;
    bool barStartPending = false;
    double patternStart = 0.0;
    double lastBeat = 0.0;
    double lastExternalPosition = 0.0;
    double tickCounter = 0.0;
    float nudgeFactor = 1.0f;   // the decayed tempo factor last computed
    uint8_t pendingBank = noPending;
    uint8_t pendingPattern = noPending;
    int reportedStep = 0;

    ParameterId suspended[suspendedCapacity];
    int suspendedCount = 0;
};
} // namespace NORVELL_VEXEL
