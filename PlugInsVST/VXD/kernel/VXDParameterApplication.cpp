/*
 * Carries out what a changed parameter means for the kernel. Each change first goes to the
 * parameter targets, then to a chain of reactions grouped by subject, and what they leave over is
 * tried as a lane preview or an automation lane. Reactions often set further parameters, so one
 * change can lead to another: a song position sets the next bank and pattern, and the next pattern
 * selects it in the sequencer. The bank and pattern whose lanes were last in effect are
 * remembered, so that a pattern change can give back values the new pattern does not automate.
 */
#include "VXDParameterApplication.h"

#include "ControllerEditStateInterface.h"
#include "KernelParameterMath.h"
#include "Program.h"
#include "SequencerEngine.h"
#include "VXDGlobalInstances.h"
#include "VXDKernelBindings.h"
#include "VXDKernelHost.h"
#include "VXDKernelMix.h"
#include "VXDLanePreview.h"
#include "VXDPadModes.h"
#include "VXDPageButtons.h"
#include "VXDParameterTargets.h"
#include "VXDPatternInfoCopier.h"
#include "VXDProgram.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "platform/win/PerformanceCounter.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using KernelParameterMath::ToInt;
using KernelParameterMath::Round;

// The enable flags of the lanes lie track by track: lane l of track t has the id laneEnable +
// laneCount * t + l. ApplyLaneParameter builds ids this way and takes them apart again.
constexpr int lanesEnableFirst = P::laneEnable;
constexpr int lanesEnableLast = P::laneEnable + P::trackCount * P::laneCount - 1;

/** The track and lane an automatable id belongs to; false for other ids. The
    selected-drum ids act on the selected drum, taken into 0..15. */
bool LaneOf (int id, float selectedDrumValue, int& track, int& lane) noexcept
{
    // The selected drum is stored as 0..1, so 0.4 becomes 0.4 * 15 + 0.5 = 6.5, cut to drum 6. For
    // other ids the drum passed on is just 0.
    const bool selectedDrumId = id >= P::selectedDrumVolume && id <= P::selectedDrumSend2;
    const int drum = selectedDrumId ? std::clamp ((int) (selectedDrumValue * 15.0f + 0.5f), 0, P::trackCount - 1) : 0;
    AutomationLane found;
    if (! VXDAutomationLanes::GetAutomationLane (id, drum, found))
        return false;
    track = found.track;
    lane = found.lane;
    return true;
}

} // namespace

void VXDParameterApplication::Apply (int id, float value, bool suspend) noexcept
{
    targets.Apply (id, value);

    // The kernel's own reactions, by id.
    if (ReactToMixSetting (id, value) || ReactToBankPatternOrSong (id, value) || ReactToTransportControl (id, value)
        || ReactToLoopOrSteps (id, value) || ReactToControllerControl (id, value))
        return;

    if (id >= P::lanePreview && id < P::lanePreview + trackCount)
    {
        lanePreview.Apply (id - P::lanePreview, value);
        return;
    }
    ApplyLaneParameter (id, suspend);
}

bool VXDParameterApplication::ReactToMixSetting (int id, float value) noexcept
{
    switch (id)
    {
        case P::masterFilterType:
            // The value covers positions 0 to 7, of which 0 to 2 select 0 and the rest select 1; a
            // value of 0.2 gives 1.4, rounded to 1, and so selects 0.
            mix.SetMasterFilterSelector (Round (value * 7.0f) > 2 ? 1 : 0);
            return true;

        case P::effectsBypass:
            ApplyEffectsBypass (value);
            return true;

        default:
            return false;
    }
}

bool VXDParameterApplication::ReactToBankPatternOrSong (int id, float value) noexcept
{
    switch (id)
    {
        case P::nextPattern:
        {
            const int p = Round (value * 15.0f);
            // ApplyNextPattern writes the host parameter back when a selection is made. Ignoring a
            // pattern that is already selected or current keeps the two parameters from setting
            // each other in circles.
            if (p != ToInt (bindings.ReadParameter (P::nextPatternSelection)) && p != bindings.CurrentPattern())
                bindings.SetKernelParameter (P::nextPatternSelection, (float) p);
            return true;
        }

        case P::nextBank:
        {
            // The four banks are spread over 0..1, so 1/3 is bank 1 and 2/3 is bank 2. The check
            // below serves the same purpose as the one for patterns.
            const int b = Round (value * 3.0f);
            if (b != ToInt (bindings.ReadParameter (P::nextBankSelection)) && b != bindings.CurrentBank())
                bindings.SetKernelParameter (P::nextBankSelection, (float) b);
            return true;
        }

        case P::currentBank:
            // The awaited bank has arrived, so the selection goes back to -1, which ApplyNextBank
            // ignores as no selection.
            bindings.SetKernelParameter (P::nextBankSelection, -1.0f);
            return true;

        case P::currentPattern:
        {
            const int bank = bindings.CurrentBank();
            const int pattern = std::clamp (ToInt (value), 0, 15);
            // Must run before the remembered bank and pattern are replaced, since it compares the
            // lanes of the old pattern with those of the new one.
            ReapplyLanesLeftEmpty (lastLaneBank, lastLanePattern, bank, pattern);
            lastLaneBank = bank;
            lastLanePattern = pattern;
            bindings.SetKernelParameter (P::nextPatternSelection, -1.0f);
            return true;
        }

        case P::nextBankSelection:
            ApplyNextBank (value);
            return true;

        case P::nextPatternSelection:
            ApplyNextPattern (value);
            return true;

        case P::songMode:
            if (value != 0.0f)
            {
                const int position = ToInt (bindings.ReadParameter (P::songPosition));
                if (bindings.patternReader != nullptr && position >= 0 && position < 256)
                {
                    const uint8_t entry = bindings.patternReader->GetSongChainEntry ((uint8_t) position);
                    // An entry of 0xff is an empty place in the chain. Others hold bank * 16 +
                    // pattern, so 37 is bank 2, pattern 5. The bank is set first because
                    // ApplyNextPattern reads it when it selects the pattern.
                    if (entry != 0xff)
                    {
                        bindings.SetKernelParameter (P::stepKeyMode, 2.0f);
                        bindings.SetKernelParameter (P::nextBankSelection, (float) (entry / 16));
                        bindings.SetKernelParameter (P::nextPatternSelection, (float) (entry % 16));
                    }
                }
            }
            return true;

        case P::songPosition:
            ApplySongPosition (ToInt (value), false);
            return true;

        default:
            return false;
    }
}

bool VXDParameterApplication::ReactToTransportControl (int id, float value) noexcept
{
    switch (id)
    {
        case P::record:
            // When record is switched on before play, the snapshot is left to ApplyTransport,
            // which takes it as play starts.
            if (value != 0.0f && ToInt (bindings.ReadParameter (P::play)) == 1)
                StartRecordingSnapshot();
            return true;

        case P::play:
            ApplyTransport (value);
            return true;

        case P::playPauseButton:
            // Only a running transport is paused; from stop (0) and from pause (2) the button
            // leads to play (1).
            bindings.SetKernelParameter (P::play, ToInt (bindings.ReadParameter (P::play)) == 1 ? 2.0f : 1.0f);
            return true;

        case P::stopButton:
            bindings.SetKernelParameter (P::play, 0.0f);
            return true;

        default:
            return false;
    }
}

bool VXDParameterApplication::ReactToLoopOrSteps (int id, float value) noexcept
{
    switch (id)
    {
        case P::loopMode:
            // Loop mode and accent mode switch each other off, and either one ends erase. This
            // happens only on switching on, so the zero written to the other mode has no further
            // effect on these parameters.
            if (value != 0.0f)
            {
                sequencer.UpdateLoopPosition (bindings.CurrentBank(), bindings.CurrentPattern(), true);
                bindings.SetKernelParameter (P::accentMode, 0.0f);
                bindings.SetKernelParameter (P::erase, 0.0f);
            }
            return true;

        case P::loopDivide:
            sequencer.UpdateLoopPosition (bindings.CurrentBank(), bindings.CurrentPattern(), true);
            return true;

        case P::playPosition:
            // The shown page follows the play position only in follow mode, outside song mode and
            // while no step is held, so the page does not move away under the user's hand.
            // Position 35 shows page 2; the bound of 64 keeps the page within 0 to 3.
            if (value >= 0.0f && value < 64.0f && bindings.ReadParameter (P::heldSteps) == 0.0f
                && bindings.ReadParameter (P::followMode) != 0.0f && bindings.ReadParameter (P::songMode) == 0.0f)
            {
                const int page = ToInt (value / 16.0f);
                if (page != ToInt (bindings.ReadParameter (P::shownStepPage)))
                    bindings.SetStoredParameter (P::shownStepPage, (float) page);
            }
            return true;

        case P::accentMode:
            if (value != 0.0f)
            {
                bindings.SetKernelParameter (P::erase, 0.0f);
                bindings.SetKernelParameter (P::loopMode, 0.0f);
            }
            return true;

        case P::patternResolution:
        case P::patternLength:
            sequencer.RecomputeLoop (bindings.CurrentBank(), bindings.CurrentPattern(), false);
            return true;

        case P::stepEdit:
            // The step buttons edit the pattern's length while it is on.
            if (bindings.editState != nullptr)
                bindings.editState->ShowPatternLength (value != 0.0f);
            // The current length becomes the selected step, so the first button pressed counts
            // within the page where the pattern now ends.
            if (value != 0.0f)
                selectedStep = bindings.patternReader != nullptr
                             ? bindings.patternReader->GetPatternLength ((uint8_t) lastLaneBank, (uint8_t) lastLanePattern) : 1;
            else
                sequencer.RecomputeLoop (bindings.CurrentBank(), bindings.CurrentPattern(), false);
            return true;

        case P::heldSteps:
            if (bindings.ReadParameter (P::stepEdit) == 0.0f)
            {
                // The step key's release, as the controller's mapping hands it on:
                // the key (its column) is the button the step actions read.
                bindings.SendControlEvent (P::heldSteps, 128, ToInt (value), 0);
            }
            else
            {
                // The pressed button of the selected step's page is the new length.
                const int pageBase = std::max (0, selectedStep - 1) / 16 * 16;
                // With step 33 selected the page starts at (33 - 1) / 16 * 16 = 32, and button 4
                // gives 32 + 4 + 1 = 37 steps. Buttons count from 0 and steps from 1, hence the
                // added 1.
                selectedStep = std::clamp (pageBase + ToInt (value) + 1, 1, (int) PatternHeader::maxLength);
                if (bindings.editState != nullptr)
                    bindings.editState->SetNewLength (selectedStep);
                // Ends step editing only after the new length has been handed over, because
                // switching it off recomputes the loop.
                bindings.SetKernelParameter (P::stepEdit, 0.0f);
            }
            // Back to zero in both cases, as page following in the play position reaction waits
            // until this parameter reads 0.
            bindings.SetStoredParameter (P::heldSteps, 0.0f);
            return true;

        default:
            return false;
    }
}

bool VXDParameterApplication::ReactToControllerControl (int id, float value) noexcept
{
    switch (id)
    {
        case P::selectedDrum:
            if (bindings.parameterMapper != nullptr)
                bindings.parameterMapper->SetSelectedDrumValue (value);
            return true;

        case P::shift:
            padModes.Apply (Round (value));
            return true;

        case P::erase:
            padModes.ApplyErase (value != 0.0f);
            if (value == 0.0f)
                sequencer.ClearEraseFlags();
            if (bindings.editState != nullptr)
                bindings.editState->BeginCopyErase (ToInt (value));
            return true;

        // The wheel has no reaction here, but returning true keeps its ids from going on to the
        // lane handling.
        case P::jogWheel:
        case P::jogWheelPush:
            return true;

        case P::tapTempo:
            ApplyTap();
            return true;

        case P::pageLeft:
        case P::pageRight:
            if (value == 0.0f)
                pageButtons.Apply (id == P::pageLeft ? -1 : 1);
            return true;

        case P::stepKeyMode:
            // Choosing a step key mode leaves tune mode.
            if (bindings.ReadParameter (P::tuneMode) != 0.0f)
                bindings.SetKernelParameter (P::tuneMode, 0.0f);
            return true;

        default:
            return false;
    }
}

// Requests are 0 for stop, 1 for play and 2 for pause; any other value returns before the song
// position is touched. Pause and stop both end recording and give automated parameters their own
// values back, but only stop silences the tracks.
void VXDParameterApplication::ApplyTransport (float value) noexcept
{
    const int request = ToInt (value);
    const bool recording = bindings.ReadParameter (P::record) != 0.0f;
    if (request == 1)
    {
        // The snapshot is requested before the sequencer starts, ahead of any change that
        // recording could make to the pattern.
        if (recording)
            StartRecordingSnapshot();
        sequencer.Play();
        if (pendingLocate != noPendingLocate)
        {
            // The host's locate: the sequencer goes on from where the host stands.
            const double located = pendingLocate;
            // The locate is marked as used before it is carried out, so it applies to one start
            // only. It comes after Play, so the host's position replaces the one play began with.
            pendingLocate = noPendingLocate;
            kernel.SetPosition (located, false);
        }
    }
    else if (request == 2)
    {
        if (recording)
            bindings.SetKernelParameter (P::record, 0.0f);
        sequencer.Pause();
        ReapplyPlayedLanes();
    }
    else if (request == 0)
    {
        if (recording)
            bindings.SetKernelParameter (P::record, 0.0f);
        sequencer.Stop();
        SilenceAllTracks();
        ReapplyPlayedLanes();
    }
    else
    {
        return;
    }

    // In song mode stop returns to the first entry and pause keeps the position. Play moves on by
    // one and wraps at the end of the chain: with 4 entries, position 1 goes to 2, and position 3
    // goes to 0.
    if (bindings.ReadParameter (P::songMode) != 0.0f && bindings.patternReader != nullptr)
    {
        if (request == 0)
            bindings.SetKernelParameter (P::songPosition, 0.0f);
        else if (request == 1)
        {
            const int next = ToInt (bindings.ReadParameter (P::songPosition)) + 1;
            bindings.SetKernelParameter (P::songPosition, next < (int) bindings.patternReader->GetSongChainLength() ? (float) next : 0.0f);
        }
    }
}

void VXDParameterApplication::ApplySongPosition (int position, bool) noexcept
{
    // The range check comes before the position is narrowed to 8 bits, where 256 would otherwise
    // turn into 0.
    if (bindings.ReadParameter (P::songMode) == 0.0f || bindings.patternReader == nullptr || position < 0 || position > 255)
        return;
    const uint8_t entry = bindings.patternReader->GetSongChainEntry ((uint8_t) position);
    if (entry == 0xff)
        return;
    bindings.SetKernelParameter (P::nextBankSelection, (float) (entry / 16));
    bindings.SetKernelParameter (P::nextPatternSelection, (float) (entry % 16));
}

void VXDParameterApplication::ApplyNextBank (float value) noexcept
{
    // While erase is on, a selection names the bank to erase, not one to play, so it is passed on
    // as a control event and the next bank stays unselected in the sequencer.
    if (bindings.ReadParameter (P::erase) != 0.0f)
    {
        bindings.SendControlEvent (P::bankButton + std::clamp (ToInt (value), 0, 3), 144, ToInt (value), 64);
        return;
    }
    // Written as a negated comparison so that it turns away NaN along with the -1 that means no
    // selection.
    if (! (value >= 0.0f))
        return;
    const int bank = ToInt (value);
    if (bank < 4 && Round (bindings.ReadParameter (P::nextBank) * 3.0f) != bank)
        bindings.SetHostParameter (P::nextBank, (float) bank / 3.0f);
    // Only ApplyNextPattern hands a selection to the sequencer, so a bank chosen alone is
    // completed here with the pattern already selected or, failing that, the current one.
    if (bindings.ReadParameter (P::selectionSwitchMode) == 0.0f)
    {
        const float pattern = bindings.ReadParameter (P::nextPatternSelection);
        bindings.SetKernelParameter (P::nextPatternSelection, pattern < 0.0f ? (float) bindings.CurrentPattern() : pattern);
    }
}

void VXDParameterApplication::ApplyNextPattern (float value) noexcept
{
    if (bindings.ReadParameter (P::erase) != 0.0f)
    {
        bindings.SendControlEvent (P::patternButton + std::clamp (ToInt (value), 0, 15), 144, ToInt (value), 64);
        return;
    }
    if (! (value >= 0.0f))
        return;
    const int pattern = ToInt (value);
    const int bank = ToInt (bindings.ReadParameter (P::nextBankSelection));
    // The host sees the bank before the pattern. Each is written only if its rounded value
    // differs, so bank 2 is sent as 2/3 unless the host parameter already reads as 2.
    if (bank >= 0 && bank < 4 && Round (bindings.ReadParameter (P::nextBank) * 3.0f) != bank)
        bindings.SetHostParameter (P::nextBank, (float) bank / 3.0f);
    if (pattern < 16 && Round (bindings.ReadParameter (P::nextPattern) * 15.0f) != pattern)
        bindings.SetHostParameter (P::nextPattern, (float) pattern / 15.0f);
    // Without a valid bank selection the sequencer gets noPending in place of a bank.
    if (pattern < 16)
        sequencer.SelectPattern (pattern, bank >= 0 && bank < 4 ? bank : SequencerEngine::noPending);
}

void VXDParameterApplication::ApplyLaneParameter (int id, bool suspend) noexcept
{
    int track = 0;
    int lane = 0;
    // A change that asks for suspension takes the parameter out of its lane's control: the lane is
    // suspended in the sequencer and its enable flag cleared, so the automation does not go on
    // overriding the new value. A lane already off needs neither.
    if (suspend && LaneOf (id, bindings.ReadParameter (P::selectedDrum), track, lane))
    {
        const int enable = lanesEnableFirst + P::laneCount * track + lane;
        if (bindings.ReadParameter (enable) != 0.0f)
        {
            sequencer.SuspendLane (enable);
            bindings.SetStoredParameter (enable, 0.0f);
        }
        return;
    }
    // When a lane's enable flag goes to 0, its parameter is sent again so that it does not stay at
    // the last automated value. The offset from the first enable id divides into the track, with
    // the lane as remainder.
    if (id >= lanesEnableFirst && id <= lanesEnableLast && bindings.ReadParameter (id) == 0.0f && bindings.host != nullptr)
        bindings.host->ResendLaneParameter ((id - lanesEnableFirst) / P::laneCount, (id - lanesEnableFirst) % P::laneCount);
}

void VXDParameterApplication::ReapplyPlayedLanes() noexcept
{
    // Out of play (a stop, or a host's stop that only pauses) a pad sounds as
    // the project stores it: every lane the playing pattern automates, at any
    // of its steps, gives its parameter's own value back.
    if (bindings.host == nullptr)
        return;
    // The bank and pattern come from the sequencer's play state, which can differ from the
    // selected ones in the parameters.
    const SequencerPlayState& state = sequencer.GetPlayState();
    for (int t = 0; t < trackCount; ++t)
        for (int lane = 0; lane < VXDAutomationLanes::laneCount; ++lane)
        {
            const bool patternHasIt = bindings.patternReader != nullptr
                                   && bindings.patternReader->LaneHasData ((uint8_t) state.bank, (uint8_t) state.pattern, (uint8_t) t, (uint8_t) lane);
            // Lane data known to the sequencer counts too, so lanes are still given back when
            // there is no pattern reader.
            if (patternHasIt || sequencer.HasLaneData (t, lane))
                bindings.host->ResendLaneParameter (t, lane);
        }
}

void VXDParameterApplication::ReapplyLanesLeftEmpty (int oldBank, int oldPattern, int newBank, int newPattern) noexcept
{
    if (bindings.host == nullptr || bindings.patternReader == nullptr)
        return;
    // A lane with data in both patterns is skipped, as the new pattern sets that parameter itself.
    // If the old and the new pattern are the same, nothing is sent again.
    for (int t = 0; t < trackCount; ++t)
        for (int lane = 0; lane < VXDAutomationLanes::laneCount; ++lane)
            if (bindings.patternReader->LaneHasData ((uint8_t) oldBank, (uint8_t) oldPattern, (uint8_t) t, (uint8_t) lane)
                && ! bindings.patternReader->LaneHasData ((uint8_t) newBank, (uint8_t) newPattern, (uint8_t) t, (uint8_t) lane))
                bindings.host->ResendLaneParameter (t, lane);
}

void VXDParameterApplication::StartRecordingSnapshot() noexcept
{
    if (bindings.patternReader != nullptr)
        copier.RequestCopy (bindings.patternReader->GetData());
    // If no outgoing message can be allocated, only the notice is dropped; the pattern copy has
    // already been requested.
    if (KernelMessage* message = kernel.AllocOutgoing (8))
    {
        message->words[0] = 8;
        message->words[1] = recordingStartedEvent;
    }
}

void VXDParameterApplication::SilenceAllTracks() noexcept
{
    for (int s = 0; s < trackCount; ++s)
        kernel.ResetTrack (s);
}

void VXDParameterApplication::ApplyTap() noexcept
{
    // Taps set the tempo only if sync mode is 1 or the host's tempo is not followed. This
    // condition is handed to Tap along with the counter readings.
    const bool counting = ToInt (bindings.ReadParameter (P::syncMode)) == 1 || bindings.ReadParameter (P::followHostTempo) == 0.0f;
    double average = 0.0;
    if (tapTempo.Tap (platform::PerformanceCounter::QueryCounter(), platform::PerformanceCounter::QueryFrequency(), counting, average))
        bindings.SetKernelParameter (P::tempo, (float) ((average - TapTempo::minimumBpm) / (TapTempo::maximumBpm - TapTempo::minimumBpm)));
    else
        bindings.SetStoredParameter (P::bpmSpeed, kernel.GetTempo());
}

// Bypassing everything sets each effect's bypass byte without changing its own bypass knob. The
// knobs therefore still hold the individual settings when the global bypass ends, and only effects
// whose knob reads 0 are switched back on.
void VXDParameterApplication::ApplyEffectsBypass (float value) noexcept
{
    auto setBypass = [] (ModuleInstance* record, bool on)
    {
        // An instance may have no record, no values or too few of them to contain the bypass byte;
        // it is then passed over.
        if (record != nullptr && record->dspValues != nullptr && record->dspCapacity > EffectSlot::bypassByte)
            record->dspValues[EffectSlot::bypassByte] = on ? 1 : 0;
    };
    const bool all = value == 1.0f;
    for (int t = 0; t < trackCount; ++t)
        for (int insert = 0; insert < VXDProgram::insertCount; ++insert)
        {
            ModuleInstance* record = programs[t].GetInstanceRecord (Program::firstInsertInstance + insert);
            // Each track has its own run of effectKnobCount ids for each insert, so the track
            // number times that count leads to its knob.
            const int knob = (insert == 0 ? P::insertEffect1Knob : P::insertEffect2Knob) + P::effectKnobCount * t
                           + EffectKnobTable::bypassKnob;
            if (all)
                setBypass (record, true);
            else if (bindings.ReadParameter (knob) == 0.0f)
                setBypass (record, false);
        }
    // In the order of the global effect instances: master 1, master 2, return 1, return 2.
    constexpr int globalKnobs[VXDGlobalInstances::effectCount] = {
        P::masterEffect1Knob + EffectKnobTable::bypassKnob, P::masterEffect2Knob + EffectKnobTable::bypassKnob,
        P::returnEffect1Knob + EffectKnobTable::bypassKnob, P::returnEffect2Knob + EffectKnobTable::bypassKnob
    };
    // Master and return effects follow the same rule as the inserts, and the index e must mean the
    // same effect in the knob table and in the instance records.
    for (int e = 0; e < VXDGlobalInstances::effectCount; ++e)
    {
        ModuleInstance* record = globalInstances.GetRecord (VXDGlobalInstances::firstEffect + e);
        if (all)
            setBypass (record, true);
        else if (bindings.ReadParameter (globalKnobs[e]) == 0.0f)
            setBypass (record, false);
    }
}

} // namespace NORVELL_VEXEL
