#include "SequencerEngine.h"

#include "VXD/parameters/PadNote.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "MidiClockOutQueue.h"
#include "SequencerKernel.h"
#include "SequencerLoop.h"
#include "SequencerMath.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
    using namespace ParameterIds;
    using SequencerMath::ToInt;
    using SequencerMath::Frac;
    using SequencerMath::Round;
    using SequencerMath::Wrap;

    constexpr int followClockMode = 1;
    constexpr int sendClockMode = 2;
    constexpr int plainSyncMode = 1;
    constexpr double defaultRate = 44100.0;
    constexpr double clockStartOffset = -1e-8;   // just before the first beat, so the first quarter pulse lands on it
    constexpr double beforeBeat = 1e-9;
    constexpr double jumpThreshold = 0.25;       // beats: a larger move is a locate, not an advance
    constexpr float nudgeDecay = 0.8f;
    constexpr double swingDepth = 0.9;
    constexpr int tripletStepsPerBeat = 3;
    constexpr float emphasisScale = 0.75f;
    constexpr int feedbackBlocks = 27;           // int (20 x 1.378125)
    constexpr int maxSwingRange = 2;
    constexpr double maxExternalPosition = 1.0e9;
    constexpr uint8_t statusMask = 0xF0;
    constexpr uint8_t noteOnStatus = 0x90;
    constexpr uint8_t noteOffStatus = 0x80;
    constexpr uint8_t firstPadNote = PadNote::first;
    constexpr int eraseOn = 1;
    constexpr int shiftSpan = 255;
} // namespace

SequencerEngine::SequencerEngine (KernelGlobals& engineGlobals, SequencerKernel& owner)
    : globals (engineGlobals), kernel (owner)
{
    std::fill (std::begin (suspended), std::end (suspended), invalid);
}

float SequencerEngine::Param (ParameterId id) const noexcept
{
    return kernel.GetParameter (id);
}

int SequencerEngine::ParamInt (ParameterId id) const noexcept
{
    return ToInt (kernel.GetParameter (id));
}

bool SequencerEngine::FollowsMidiClock() const noexcept
{
    return ParamInt (clockMode) == followClockMode;
}

double SequencerEngine::BlockSeconds() const noexcept
{
    const double seconds = globals.blockSeconds;
    return seconds > 0.0 && std::isfinite (seconds) ? seconds : blockFrames / defaultRate;
}

// Binding ---------------------------------------------------------------------

void SequencerEngine::FollowPattern() noexcept
{
    play.stepsPerBeat = patternView.GetStepsPerBeat (play.bank, play.pattern);
    play.length = patternView.GetLength (play.bank, play.pattern);
}

void SequencerEngine::BindParameterReader() noexcept
{
    play.bank = std::clamp (ParamInt (currentBank), 0, SequencerPattern::bankCount - 1);
    play.pattern = std::clamp (ParamInt (currentPattern), 0, SequencerPattern::patternsPerBank - 1);
    FollowPattern();
}

void SequencerEngine::BindPatternReader (VXDPatternRecallInfoReader* reader) noexcept
{
    patternView.Bind (reader);
    FollowPattern();
}

// Transport -------------------------------------------------------------------

void SequencerEngine::UpdateTempo() noexcept
{
    const bool follow = FollowsMidiClock();
    const double tempo = follow ? (double) kernel.GetMidiClockTempo() : (double) globals.tempo;
    float factor = Param (tempoNudge);
    // An unset or broken nudge (the stored 0 of a fresh project) means no nudge.
    if (! (factor > 0.0f) || ! std::isfinite (factor) || (ParamInt (syncMode) == plainSyncMode && follow))
        factor = 1.0f;

    const double product = tempo * factor;
    if (product > 0.0 && std::isfinite (product))
        play.beatDuration = 60.0 / product;

    const float decayed = 1.0f - (1.0f - factor) * nudgeDecay;
    if (decayed != factor && (play.blockInStep == 1 || play.request != ClockOutStateMachine::playRequest))
        kernel.SetParameter (tempoNudge, decayed);
    nudgeFactor = decayed;
}

bool SequencerEngine::ClockTickDue (double ticksPerSample) const noexcept
{
    const double offset = ParamInt (clockOutputOffset) * ticksPerSample;
    const double from = tickCounter + offset;
    return std::floor (from) != std::floor (from + blockFrames * ticksPerSample);
}

void SequencerEngine::TakePending() noexcept
{
    if (pendingPattern < keepBankFlag)
    {
        play.pattern = std::min ((int) pendingPattern, SequencerPattern::patternsPerBank - 1);
        if (pendingBank < keepBankFlag)
            play.bank = std::min ((int) pendingBank, SequencerPattern::bankCount - 1);
    }
    pendingPattern = noPending;
    pendingBank = noPending;
}

void SequencerEngine::Rewind() noexcept
{
    stepChanged = true;
    play.previousStep = play.loopActive ? play.loopStep : play.currentStep;
    play.loopStep = 0;
    play.currentStep = 0;
    play.position = play.target = play.runningPosition = 0.0;
    if (FollowsMidiClock())
        play.position = play.runningPosition = clockStartOffset;
    PublishPosition();
    patternStart = 0.0;
    if (pendingPattern < keepBankFlag)
        TakePending();
}

void SequencerEngine::PublishPosition() noexcept
{
    *globals.GetRunningPosition() = play.runningPosition;
}

void SequencerEngine::TransportStep (bool quarterFlag, bool clockRestartFlag) noexcept
{
    if (stoppedAtEnd)
        return;

    play.blockSeconds = BlockSeconds();
    const int request = ParamInt (ParameterIds::play) & 0xFF;
    if (request != play.request)
    {
        if (play.request == ClockOutStateMachine::stopRequest)
            restart = true;
        SetRequest (request);
    }

    const bool sending = ParamInt (clockMode) == sendClockMode;
    ClockOutStateMachine::Inputs in;
    in.request = play.request;
    in.changed = play.request != previousRequest;
    in.justOn = sending && ! clockWasOn;
    in.justOff = ! sending && clockWasOn;
    clockWasOn = sending;

    const double rate = globals.sampleRate > 0.0f ? (double) globals.sampleRate : defaultRate;
    const double ticksPerSample = std::max (0.0, (double) globals.tempo) * clockTicksPerBeat / (rate * 60.0);
    in.tickDue = ClockTickDue (ticksPerSample);

    UpdateTempo();

    const ClockOutStateMachine::Outcome outcome = clockOut.Step (in);
    if (outcome.resync)
        tickCounter = play.runningPosition * clockTicksPerBeat;
    if (outcome.realTimeByte != 0)
        kernel.SendClockByte (outcome.realTimeByte);
    rewindFlag = outcome.motion == ClockOutStateMachine::Motion::rewind;
    holdFlag = outcome.motion != ClockOutStateMachine::Motion::run;

    if (sending && in.tickDue)
        kernel.SendClockByte (MidiClockOutQueue::clockByte);
    tickCounter += blockFrames * ticksPerSample;

    if (rewindFlag || restart)
        Rewind();

    if (holdFlag && play.request != ClockOutStateMachine::playRequest)
        roller.Run (play, kernel, scheduler);
    else
        Advance (quarterFlag, clockRestartFlag);

    restart = false;
    previousRequest = play.request;
}

double SequencerEngine::SwingOffset (double secondsPerStep) noexcept
{
    const double amount = std::clamp ((double) kernel.GetShuffleAmount(), 0.0, 1.0);
    double offset = 0.0;
    if (amount > 0.0)
    {
        const int subdivisions = 2 << std::clamp (ParamInt (swingRange), 0, maxSwingRange);
        const double m = play.stepsPerBeat;
        offset = amount * swingDepth * secondsPerStep;
        if (ToInt (m) == tripletStepsPerBeat)
            offset *= 0.5;

        // A host position that keeps the swing moved the block's start to the
        // target; measured from the old position instead, the catch-up below
        // overshoots the running position by the host's move, and as it never
        // pulls a lead back, those overshoots add up into a drift ahead.
        const double start = positionKeepsSwing ? play.target : play.position;
        const int k = ToInt (Frac (start) * subdivisions);
        if ((k & 1) != 0)
        {
            offset = -offset;
            // A shortened subdivision ends with the running position, never after it.
            const double end = play.runningPosition + play.blockSeconds / secondsPerStep / m;
            if (std::floor (end * subdivisions) != std::floor (start * subdivisions))
            {
                const double ahead = (end - start) * m;
                if (ahead > 0.0)
                    offset = play.blockSeconds / ahead - secondsPerStep;
            }
        }
    }
    play.velocityScale = offset < 0.0 && SequencerMath::IsOn (Param (velocityEmphasis)) ? emphasisScale : 1.0f;
    return offset;
}

void SequencerEngine::Advance (bool quarterFlag, bool clockRestartFlag) noexcept
{
    const double m = play.stepsPerBeat;
    const double bs = play.blockSeconds;
    MoveTarget (quarterFlag, clockRestartFlag);

    const int length = play.length;
    const double p = play.position * m;
    const double q = play.target * m;
    bool jump = false;
    const int gridBlock = DetectStep (p, q, jump);

    const bool newStep = boundary || jump || play.currentStep != play.previousStep + 1;
    if (boundary)
    {
        play.position = play.target;
        boundary = false;
        play.currentStep = Wrap (ToInt (q + 0.5 - patternStart * play.stepsPerBeat), length);
        if (stopAtEnd && play.currentStep == 0)
        {
            stoppedAtEnd = true;
            return;
        }
    }
    if (newStep)
    {
        stepChanged = true;
        StepStart (ToInt (play.stepDuration / bs), ! jump, gridBlock);
    }

    lanes.Play (play, patternView, kernel, Frac (p), Frac (q));
    scheduler.FireNotes (play, kernel);
    ++play.blockInStep;
    play.position = play.target;
    roller.Run (play, kernel, scheduler);
    PublishPosition();
    play.firstBlock = false;
}

void SequencerEngine::MoveTarget (bool quarterFlag, bool clockRestartFlag) noexcept
{
    const double m = play.stepsPerBeat;
    const double bs = play.blockSeconds;
    const double w = play.beatDuration / m;

    double offset = 0.0;
    if (positionSet && ! positionKeepsSwing)
        play.velocityScale = 1.0f;
    else
        offset = SwingOffset (w);
    play.stepDuration = w + offset;

    const double beats = (bs / play.stepDuration) / m;
    transportState.tempo = globals.tempo;
    transportState.beatsInBlock = beats;
    transportState.beatsPerFeedbackPeriod = beats * feedbackBlocks;

    const double nextBeat = std::floor (play.position) + 1.0;
    double next = play.position + beats;
    if (next < 0.0)
    {
        const double patternBeats = play.length / m;
        play.position += patternBeats;
        next += patternBeats;
    }

    const double unswung = bs / w / m;
    if (FollowsMidiClock())
    {
        if (positionSet)
        {
            play.target = ! quarterFlag ? next : (clockRestartFlag ? play.position : nextBeat);
        }
        else
        {
            // Never pass a whole beat before the clock's quarter pulse confirms it.
            play.target = quarterFlag ? nextBeat : (nextBeat > next ? next : nextBeat - beforeBeat);
            play.runningPosition += unswung;
        }
        if (play.target < play.position)
            play.target = play.position;
    }
    else if (! positionSet)
    {
        play.runningPosition += unswung;
        play.target = next;
    }
    else
    {
        // The host's position is where this block starts (it arrives before
        // the first block of its call); the block advances from there like
        // any other, so the steps start in the blocks that hold them.
        play.runningPosition += unswung;
        play.target += beats;
    }

    play.laneInterpolationSteps = std::max (1, ToInt (w * laneStepFactor));
    positionSet = false;
    positionKeepsSwing = false;
}

int SequencerEngine::DetectStep (double p, double q, bool& jump) noexcept
{
    const double bs = play.blockSeconds;
    const int length = play.length;
    if (std::fabs (play.target - play.position) < jumpThreshold)
    {
        if (Round (q) != Round (p))
            boundary = true;
    }
    else
    {
        jump = true;
        play.blockInStep = ToInt (Frac (q + 0.5) * play.stepDuration / bs);
        play.position = play.target;
        play.previousStep = Wrap (Round (q) - 1, length);
        play.currentStep = Wrap (Round (q), length);
    }

    if (std::floor (p) != std::floor (q) && play.currentStep == 0)
    {
        play.stepsPerBeat = patternView.GetStepsPerBeat (play.bank, play.pattern);
        patternStart = play.position - 0.5 / play.stepsPerBeat;
        // Kept small by whole patterns (in beats): the steps counted from it stay
        // the same, which a wrap by the length in steps keeps only at whole steps per beat.
        const double patternBeats = length / play.stepsPerBeat;
        if (patternBeats > 0.0 && patternStart >= patternBeats)
            patternStart = std::fmod (patternStart, patternBeats);
    }

    // The block of the new step's grid point, counted from the step's first
    // block: on a boundary this block is that first block, after a jump it is
    // block `blockInStep` of the step; -1 when the grid point is behind. This
    // block starts one block's advance before the target (a host's position
    // is its start, whatever the sequencer's own position had reached), and a
    // grid point on its first frame (to rounding) belongs to it.
    int gridBlock = -1;
    if (boundary || jump)
    {
        constexpr double onBlockStart = 1e-6;
        const double blockSteps = std::max (bs / play.stepDuration, 1e-12);
        const double ahead = (Round (q) - q) / blockSteps + 1.0 + onBlockStart;
        if (ahead >= 0.0)
            gridBlock = (jump ? play.blockInStep : 0) + ToInt (std::floor (ahead));
    }
    return gridBlock;
}

void SequencerEngine::RestoreSuspendedLanes() noexcept
{
    for (int i = 0; i < suspendedCount; ++i)
    {
        if (suspended[i] >= 0 && suspended[i] < count)
            kernel.SetParameter (suspended[i], 1.0f);
        suspended[i] = invalid;
    }
    suspendedCount = 0;
}

void SequencerEngine::StepStart (int stepBlocks, bool normalAdvance, int gridBlock) noexcept
{
    play.stepBlocks = stepBlocks;
    if (normalAdvance)
        play.blockInStep = play.firstBlock ? stepBlocks / 2 : 0;

    if (play.currentStep == 0)
    {
        RestoreSuspendedLanes();
        if (pendingPattern >= keepBankFlag)
        {
            play.bank = std::clamp (ParamInt (currentBank), 0, SequencerPattern::bankCount - 1);
            play.pattern = std::clamp (ParamInt (currentPattern), 0, SequencerPattern::patternsPerBank - 1);
            barStartPending = false;
        }
        else
        {
            const double m = play.stepsPerBeat;
            const double patternBeats = play.length / m;
            const double switchPoint = patternStart != 0.0 ? patternBeats + patternStart
                                                           : patternBeats + patternStart - 0.5 / m;
            if (! (switchPoint > play.position))
            {
                TakePending();
                barStartPending = true;
                RecomputeLoop (play.bank, play.pattern, false);
            }
        }
    }

    // A step that changes speed half way takes the mean of both lengths.
    const double newStepsPerBeat = patternView.GetStepsPerBeat (play.bank, play.pattern);
    if (newStepsPerBeat != play.stepsPerBeat)
    {
        play.stepBlocks = ToInt (play.stepBlocks * (play.stepsPerBeat / (2.0 * newStepsPerBeat)) + play.stepBlocks / 2);
        play.blockInStep = play.firstBlock ? play.stepBlocks / 2 : 0;
    }

    // Half the step's whole blocks in is its centre; the grid point itself may
    // lie one block later, and the centre's notes and report follow it there.
    play.gridCorrection = play.firstBlock || gridBlock < 0 ? 0 : std::clamp (gridBlock - play.stepBlocks / 2, 0, 1);

    play.length = patternView.GetLength (play.bank, play.pattern);
    play.previousStep = play.currentStep - 1;
    *globals.GetStepsPerBeat() = ToInt (play.stepsPerBeat);
    *globals.GetPatternLength() = (uint8_t) play.length;

    scheduler.ClearTracks();
    play.loopActive = SequencerLoop::ComputeLoopStep (kernel, play.length, play.currentStep, play.loopStep, play.loopStart);
    scheduler.PrepareStep (play, patternView, kernel, play.loopStep);
}

void SequencerEngine::Play() noexcept
{
    UpdateTempo();
    play.stepsPerBeat = patternView.GetStepsPerBeat (play.bank, play.pattern);
    previousRequest = play.request;
    SetRequest (ClockOutStateMachine::playRequest);
}

void SequencerEngine::Pause() noexcept
{
    previousRequest = play.request;
    SetRequest (ClockOutStateMachine::pauseRequest);
}

void SequencerEngine::Stop() noexcept
{
    previousRequest = play.request;
    SetRequest (ClockOutStateMachine::stopRequest);
    ResetFlags();
}

void SequencerEngine::SetRequest (int request) noexcept
{
    // At each start the engine's generator starts over too: a pattern played
    // from a stop draws the same noise every time, played or exported.
    if (request == ClockOutStateMachine::playRequest && play.request != ClockOutStateMachine::playRequest)
        globals.RestartRandom();
    play.request = request;
}

void SequencerEngine::ResetFlags() noexcept
{
    play.firstBlock = true;
    restart = true;
    beatRearm = true;
}

void SequencerEngine::SetStopAtEnd (bool stop) noexcept
{
    stopAtEnd = stop;
    stoppedAtEnd = false;
}

void SequencerEngine::SetPosition (double newPosition, bool quarterFlag) noexcept
{
    if (! std::isfinite (newPosition) || newPosition < 0.0 || newPosition > maxExternalPosition)
        return;
    if (newPosition == lastExternalPosition || play.request != ClockOutStateMachine::playRequest)
        return;
    lastExternalPosition = newPosition;

    // The host's position is where the running position is at the start of
    // the next block, which advances from it.
    const bool swing = kernel.GetShuffleAmount() != 0.0f;
    if (! swing)
        play.target = newPosition;
    else if (newPosition == 0.0)
        play.target = play.runningPosition = 0.0;
    else if (! FollowsMidiClock())
    {
        // The swing offset (target less running position) stays, and the
        // block still advances at its swung speed. A block frozen here instead
        // stops the offset growing in the long subdivisions, and the pattern
        // runs ahead of the host by a little more with every host call.
        // The swung position only ever trails the running position, so a lead
        // (left by host moves within a fast subdivision) is dropped here: the
        // catch-up in the fast subdivisions only pulls a lagging position
        // forward, and a lead kept through every host call grows into a drift.
        play.target = newPosition + std::min (0.0, play.target - play.runningPosition);
        positionKeepsSwing = true;
    }
    else if (play.runningPosition == play.target)
        play.target = newPosition;
    else if (quarterFlag)
        play.position = play.runningPosition;

    positionReceived = true;
    play.runningPosition = newPosition;
    if (patternStart > play.target)
    {
        const int whole = ToInt (play.target);
        patternStart = ToInt (play.target - Wrap (whole, std::max (play.length, 1)));
    }
    positionSet = true;
}

bool SequencerEngine::BeatCheck (bool& downbeat) noexcept
{
    const double m = play.stepsPerBeat;
    const double f = Frac (play.position * m);
    double g = play.currentStep - (f >= 0.5 ? 1 : 0);
    if (g < 0.0)
        g += play.length;
    if (m < 1.0 && f > 0.5)
        g += 0.5;

    downbeat = false;
    bool beat = false;
    const bool playing = play.request == ClockOutStateMachine::playRequest;
    if (g != lastBeat || (play.currentStep == 0 && playing && beatRearm))
    {
        if (m < 1.0)
        {
            beat = true;
            lastBeat = g;
            downbeat = g == 0.0;
        }
        else
        {
            const int perBeat = std::max (1, ToInt (m));
            if (ToInt (g) % perBeat == 0)
            {
                beat = true;
                lastBeat = ToInt (g);
            }
        }
    }
    if (playing)
        beatRearm = false;
    return beat;
}

bool SequencerEngine::PositionReport (int& previous, int& current, bool& barStart) noexcept
{
    const bool report = play.blockInStep == play.stepBlocks / 2 + play.gridCorrection && play.position > 0.0;
    if (play.loopActive)
    {
        previous = play.loopStep - 1;
        current = play.loopStep;
    }
    else
    {
        previous = play.previousStep;
        current = std::max (play.currentStep, 0);
    }
    barStart = report && play.currentStep == 0 && barStartPending;
    if (report)
        reportedStep = current;
    return report;
}

// Playback --------------------------------------------------------------------

void SequencerEngine::SelectPattern (int pattern, int bankByte) noexcept
{
    bankByte &= 0xFF;
    const bool keepBank = (bankByte & keepBankFlag) != 0;
    if (! SequencerPattern::IsValidPattern (pattern) || (! keepBank && ! SequencerPattern::IsValidBank (bankByte)))
        return;

    if (play.request != ClockOutStateMachine::stopRequest
        && (SequencerMath::IsOn (Param (songMode)) || ! SequencerMath::IsOn (Param (switchPatternInstantly))))
    {
        pendingPattern = (uint8_t) pattern;
        pendingBank = (uint8_t) bankByte;
        return;
    }

    if (! keepBank)
    {
        play.bank = bankByte;
        kernel.SetParameter (currentBank, (float) bankByte);
    }
    play.pattern = pattern;
    kernel.SetParameter (currentPattern, (float) pattern);
    FollowPattern();
    pendingPattern = noPending;
    pendingBank = noPending;
    barStartPending = true;
    stepChanged = true;
}

void SequencerEngine::RecordAutomation (ParameterId id, float value) noexcept
{
    lanes.Record (play, patternView, kernel, id, value);
}

bool SequencerEngine::RecordNote (uint8_t status, uint8_t note, uint8_t velocity) noexcept
{
    if (play.currentStep < 0)
        return true;

    const int track = note - firstPadNote;
    const bool isPad = track >= 0 && track < StepScheduler::trackCount;
    const uint8_t kind = status & statusMask;
    const bool erasing = ParamInt (erase) == eraseOn;

    if (kind == noteOnStatus && velocity > 0)
    {
        if (erasing)
        {
            scheduler.SetEraseFlag (track, true);
            return false;
        }
        if (isPad)
        {
            // The live note replaces what the sequencer would play in this step.
            scheduler.ClearPendingTriggers (track);
            const uint8_t shift = SequencerMath::IsOn (Param (quantiseRecord))
                                      ? PatternStep::gridShift
                                      : (uint8_t) (ToInt (Frac (play.position * play.stepsPerBeat) * shiftSpan + PatternStep::gridShift) & 0xFF);
            patternView.SetStepTrig (play.bank, play.pattern, track, play.currentStep,
                                     std::min (velocity, PatternStep::maxVelocity), shift);
        }
        return true;
    }
    if ((kind == noteOffStatus || kind == noteOnStatus) && erasing)
        scheduler.SetEraseFlag (track, false);
    return true;
}

bool SequencerEngine::RollerNote (uint8_t status, uint8_t note, uint8_t velocity) noexcept
{
    return roller.OnNote (play, kernel, status, note, velocity);
}

void SequencerEngine::SuspendLane (ParameterId enableId) noexcept
{
    if (enableId < 0 || enableId >= count)
        return;
    for (int i = 0; i < suspendedCount; ++i)
        if (suspended[i] == enableId)
            return;
    if (suspendedCount < suspendedCapacity)
        suspended[suspendedCount++] = enableId;
}

bool SequencerEngine::HasLaneData (int track, int lane) const noexcept
{
    if (lane < 0 || lane >= PatternStep::laneCount)
        return false;
    const uint64_t bit = uint64_t (1) << lane;
    for (int step = 0; step < SequencerPattern::maxSteps; ++step)
    {
        const PatternStep* data = patternView.GetStep (play.bank, play.pattern, track, step);
        if (data == nullptr)
            return false;
        if ((data->GetLaneMask() & bit) != 0)
            return true;
    }
    return false;
}

void SequencerEngine::RecomputeLoop (int bank, int pattern, bool keepSize) noexcept
{
    SequencerLoop::Recompute (kernel, patternView.GetLength (bank, pattern), keepSize, reportedStep, play.loopStart);
}

void SequencerEngine::UpdateLoopPosition (int bank, int pattern, bool useCurrent) noexcept
{
    SequencerLoop::UpdatePosition (kernel, patternView.GetLength (bank, pattern), useCurrent, reportedStep, play.loopStart);
}
} // namespace NORVELL_VEXEL
