#include "VXDSoftwareKernel.h"

#include "ControllerEditStateInterface.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "KernelCommands.h"
#include "KernelParameterMath.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "SequencerFeedback.h"
#include "VXDKernelHost.h"
#include "VXDPatternInfoCopier.h"
#include "Voice.h"
#include "VoiceSlotList.h"

#include "VXD/parameters/ParameterReaderInterface.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/parameters/ParameterTarget.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/global/GlobalKernelSettingsWords.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ParameterReport.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include "MidiClockOutput.h"
#include "platform/folders/SystemFolders.h"
#include "platform/win/PerformanceCounter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int lanesEnableFirst = P::laneEnable;
constexpr int lanesEnableLast = P::laneEnable + P::trackCount * P::laneCount - 1;


/** The track and lane an automatable id belongs to; false for other ids. The
    selected-drum ids act on the selected drum, taken into 0..15. */
bool LaneOf (int id, float selectedDrumValue, int& track, int& lane) noexcept
{
    const bool selectedDrumId = id >= P::selectedDrumVolume && id <= P::selectedDrumSend2;
    const int drum = selectedDrumId ? std::clamp ((int) (selectedDrumValue * 15.0f + 0.5f), 0, P::trackCount - 1) : 0;
    AutomationLane found;
    if (! VXDAutomationLanes::GetAutomationLane (id, drum, found))
        return false;
    track = found.track;
    lane = found.lane;
    return true;
}

using KernelParameterMath::ToInt;
using KernelParameterMath::Round;

} // namespace

//==============================================================================
bool VXDSoftwareKernel::SequencerLink::SendClockByte (uint8_t realTimeByte) noexcept
{
    MidiClockOutput* output = kernel.engineData->clockOutput;
    if (output == nullptr)
        return false;
    switch (realTimeByte)
    {
        case 0xF8: return output->SendClock();
        case 0xFA: return output->SendStart();
        case 0xFB: return output->SendContinue();
        case 0xFC: return output->SendStop();
        default:   return false;
    }
}

//==============================================================================
VXDSoftwareKernel::VXDSoftwareKernel()
    : PluginSoftwareKernel (std::make_unique<VXDKernelGlobals>(), &ModuleLibraryCatalogue::Get()),
      engineData (static_cast<VXDKernelGlobals*> (&GetGlobals())),
      sequencer (*engineData, sequencerLink),
      copier (std::make_unique<VXDPatternInfoCopier>())
{
    // Every kind the module library implements, before anything can be built.
    ModuleLibrary::RegisterModuleKinds (GetModuleDispatchTable(), &ModuleLibraryCatalogue::Get());

    outputStage.Reset();
}

VXDSoftwareKernel::~VXDSoftwareKernel()
{
    globalInstances.Release (GetModuleStatePools());
}

void VXDSoftwareKernel::BindProcessor (AudioProcessorInterface* parameters, VXDKernelHost* kernelHost) noexcept
{
    bindings.processorParameters = parameters;
    bindings.host = kernelHost;
}

void VXDSoftwareKernel::SetParameterReader (ParameterReaderInterface* reader) noexcept
{
    bindings.parameterReader = reader;
    if (reader != nullptr)
        sequencer.BindParameterReader();
}

void VXDSoftwareKernel::SetPatternReader (VXDPatternRecallInfoReader* reader) noexcept
{
    bindings.patternReader = reader;
    sequencer.BindPatternReader (reader);
}

juce::File VXDSoftwareKernel::FindResourcesFolder() const
{
    if (resourcesFolder != juce::File())
        return resourcesFolder;
    if (const NorvellFindFolder* folders = NorvellFindFolder::GetExistingInstance())
        return folders->GetResourcesFolder();
    return platform::SystemFolders::GetDataFolder (NorvellFindFolder::makerName, NorvellFindFolder::productName)
        .getChildFile ("Resources");
}

//==============================================================================
void VXDSoftwareKernel::Start()
{
    if (IsStarted())
        return;
    // The base starts the track programs (their headers on rows 1 to 16) and the voices.
    PluginSoftwareKernel::Start();

    globalInstances.InitHeaders (engineData);
    globalInstances.LoadDefaults (engineData->sampleRate);
    globalInstances.InitModules (*engineData, GetModuleStatePools());
    targets.SetProjectTempo (engineData->tempo);

    for (int s = 0; s < trackCount; ++s)
    {
        VXDProgram& program = programs[s];
        // Each track answers the note of its pad (60 + track) until its program header says otherwise.
        program.SetNoteRange (firstPadNote + s, firstPadNote + s);
        for (int insert = 0; insert < VXDProgram::insertCount; ++insert)
            if (ModuleInstance* record = program.GetInstanceRecord (Program::firstInsertInstance + insert))
            {
                std::memset (record->dspValues, 0, record->dspCapacity);
                record->dspValues[EffectSlot::nestedKindByte] = (uint8_t) ModuleKinds::bypass;
            }
    }

    metronome.Load (FindResourcesFolder());
}

void VXDSoftwareKernel::SetSampleRate (double rate)
{
    // A rate change rebuilds the engine's rate-dependent state, so the
    // processor writes its state out and reads it back around it.
    if ((float) rate != engineData->sampleRate && bindings.host != nullptr && IsStarted())
        bindings.host->ReloadState();
    PluginSoftwareKernel::SetSampleRate (rate);
}

void VXDSoftwareKernel::SetSampleRate (double rate, int newBlockSize)
{
    blockSize = newBlockSize;
    SetSampleRate (rate);
}

//==============================================================================
void VXDSoftwareKernel::Process (const float* const* inputs, int inputCount, int outputChannels, float* const* outputs, int frameCount)
{
    // Without its readers the engine cannot look at a pattern or a parameter.
    if (bindings.parameterReader == nullptr || bindings.patternReader == nullptr)
    {
        VXDKernelMix::ZeroChannels (std::min (outputChannels, 2), outputs, frameCount);
        return;
    }

    if (bindings.editState != nullptr)
        bindings.editState->Step();

    sequencer.TransportStep (clockBytes[0] != 0, clockBytes[1] != 0);
    clockBytes[0] = clockBytes[1] = 0;

    const SequencerFeedback::BlockReport report = SequencerFeedback::Report (sequencer, sequencerLink);
    if (report.stepReport)
        reportedStep = report.currentStep;
    if (report.beat)
        HandleBeat (report.downbeat);

    if (bindings.host != nullptr)
        bindings.host->ProcessControllerQueues();

    PluginSoftwareKernel::Process (inputs, inputCount, outputChannels, outputs, frameCount);

    UpdateClipLight();
}

void VXDSoftwareKernel::HandleBeat (bool downbeat) noexcept
{
    if (bindings.host != nullptr)
        bindings.host->BeatNotice();
    if (bindings.ReadParameter (P::metronome) == 0.0f || ! sequencer.IsPlaying())
        return;
    // The pattern's first beat (its step 0) is the high click. Below one step
    // per beat a beat also falls between steps, so the step alone does not
    // tell it: the sequencer flags it as the downbeat.
    const bool first = sequencer.GetPlayState().stepsPerBeat < 1.0 ? downbeat : reportedStep == 0;
    metronome.Trigger (first ? VXDMetronome::highClick : VXDMetronome::lowClick);
}

void VXDSoftwareKernel::UpdateClipLight() noexcept
{
    clipSeen = outputStage.TakeClipFlag() || clipSeen;
    if (++clipLightCounter < clipLightBlocks)
        return;
    clipLightCounter = 0;
    const bool lit = bindings.ReadParameter (P::clipLight) != 0.0f;
    if (lit != clipSeen)
        bindings.SetKernelParameter (P::clipLight, clipSeen ? 1.0f : 0.0f);
    clipSeen = false;
}

void VXDSoftwareKernel::SetClockBytes (uint8_t newQuarter, uint8_t firstAfterStart) noexcept
{
    clockBytes[0] = newQuarter;
    clockBytes[1] = firstAfterStart;
}

//==============================================================================
void VXDSoftwareKernel::Locate (double newPosition)
{
    pendingLocate = newPosition;
    if (bindings.processorParameters != nullptr)
        bindings.processorParameters->SetParameterWithFlags (P::play, 1.0f,
                                                    ParameterSetFlags { true, true, true, false, false, false, true, true, false });
    else
        ApplyParameter (P::play, 1.0f, false);
}

void VXDSoftwareKernel::PlayStop (bool stop)
{
    const float request = stop ? 0.0f : 2.0f;
    if (bindings.processorParameters != nullptr)
        bindings.processorParameters->SetParameterWithFlags (P::play, request,
                                                    ParameterSetFlags { true, true, true, false, false, false, true, true, false });
    else
        ApplyParameter (P::play, request, false);
}

void VXDSoftwareKernel::SetPosition (double newPosition, bool quarterFlag)
{
    position = newPosition;
    sequencer.SetPosition (newPosition, quarterFlag);
}

//==============================================================================
void VXDSoftwareKernel::ResetEffects() noexcept
{
    globalInstances.ResetEffects (*engineData);
    // Each insert starts again from its record (its Init lets the old effect go
    // first); the track's sample records stay as they are.
    for (VXDProgram& program : programs)
        if (program.IsRunning())
            program.InitEffects();
}

void VXDSoftwareKernel::PrepareForRender (bool stopAtEnd) noexcept
{
    sequencer.ResetFlags();
    sequencer.SetStopAtEnd (stopAtEnd);
}

void VXDSoftwareKernel::AddSuspendedLane (int id) noexcept
{
    sequencer.SuspendLane (id);
}

void VXDSoftwareKernel::RecordAutomation (int id, float value) noexcept
{
    if (bindings.ReadParameter (P::record) != 0.0f)
        sequencer.RecordAutomation (id, value);
}

void VXDSoftwareKernel::PostInternalEvent (uint32_t word, float value) noexcept
{
    const int status = (int) ((word >> 8) & 0xff);
    const int note = (int) ((word >> 16) & 0xff);
    const int velocity = (int) ((word >> 24) & 0xff);
    switch (word & 0xffu)
    {
        case SequencerKernel::setParameterEvent:
            bindings.SetKernelParameter ((int) ((word >> 8) & 0xffffu), value);
            break;

        case SequencerKernel::extendedCommandEvent:
            GetProxy().PostAudioCommand (word, 0, nullptr);
            break;

        case SequencerKernel::playNoteEvent:
            GetProxy().SendControlEvent91 (status, note, velocity);
            if (GetGuiEcho())
                GetProxy().PostGuiMidiEvent (status, note, velocity);
            break;

        case SequencerKernel::sequencerNoteEvent:
            // The processor plays it as a pad and lets lights, the GUI and MIDI output follow.
            if (bindings.processorParameters != nullptr)
                bindings.processorParameters->HandleControlEvent (padParameterBase + note, status, note, velocity, 0, 0, 0);
            else
                GetProxy().SendControlEvent92 (status, note, velocity);
            break;

        default:
            break;
    }
}

//==============================================================================
void VXDSoftwareKernel::SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (bindings.processorParameters != nullptr)
        bindings.processorParameters->SetParameterWithFlags (id, value, ParameterSetFlags { f0, f1, f2, f3, f4, true, true, false, true });
    else if (f1)
        ApplyParameter (id, value, false);
}

void VXDSoftwareKernel::SetStoredParameter (int id, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (bindings.processorParameters == nullptr)
        return;
    // The store already holds the value: nothing is written back, and a
    // rewrite is neither a change to undo nor one the assign mode may take.
    ParameterSetFlags flags { f0, f1, f2, f3, f4, true, false, false, false };
    flags.store = false;
    bindings.processorParameters->SetParameterWithFlags (id, bindings.processorParameters->GetParameter (id), flags);
}

//==============================================================================
void VXDSoftwareKernel::BindTrackPrograms()
{
    for (int s = 0; s < trackCount; ++s)
        SetTrackProgram (s, &programs[s]);
}

ModuleSlot* VXDSoftwareKernel::GetGlobalInstanceData (int instance)
{
    return globalInstances.GetModule (instance);
}

ModuleInstance* VXDSoftwareKernel::GetGlobalInstanceRecord (int instance)
{
    return globalInstances.GetRecord (instance);
}

void VXDSoftwareKernel::TrackHoldNotice (int track, int, int)
{
    // The sample slots of the instrument (or of all of them) go with the sample bank.
    if (track == 0)
        sequencer.RecomputeLoop (bindings.CurrentBank(), bindings.CurrentPattern(), true);
}

//==============================================================================
// Parameter application.

void VXDSoftwareKernel::ApplyParameter (int id, float value, bool suspend)
{
    targets.Apply (id, value);

    switch (id)
    {
        case P::masterFilterType:
            mix.SetMasterFilterSelector (Round (value * 7.0f) > 2 ? 1 : 0);
            return;

        case P::loopMode:
            if (value != 0.0f)
            {
                sequencer.UpdateLoopPosition (bindings.CurrentBank(), bindings.CurrentPattern(), true);
                bindings.SetKernelParameter (P::accentMode, 0.0f);
                bindings.SetKernelParameter (P::erase, 0.0f);
            }
            return;

        case P::loopDivide:
            sequencer.UpdateLoopPosition (bindings.CurrentBank(), bindings.CurrentPattern(), true);
            return;

        case P::nextPattern:
        {
            const int p = Round (value * 15.0f);
            if (p != ToInt (bindings.ReadParameter (P::nextPatternSelection)) && p != bindings.CurrentPattern())
                bindings.SetKernelParameter (P::nextPatternSelection, (float) p);
            return;
        }

        case P::nextBank:
        {
            const int b = Round (value * 3.0f);
            if (b != ToInt (bindings.ReadParameter (P::nextBankSelection)) && b != bindings.CurrentBank())
                bindings.SetKernelParameter (P::nextBankSelection, (float) b);
            return;
        }

        case P::selectedDrum:
            if (bindings.parameterMapper != nullptr)
                bindings.parameterMapper->SetSelectedDrumValue (value);
            return;

        case P::shift:
            padModes.Apply (Round (value));
            return;

        case P::currentBank:
            bindings.SetKernelParameter (P::nextBankSelection, -1.0f);
            return;

        case P::currentPattern:
        {
            const int bank = bindings.CurrentBank();
            const int pattern = std::clamp (ToInt (value), 0, 15);
            ReapplyLanesLeftEmpty (lastLaneBank, lastLanePattern, bank, pattern);
            lastLaneBank = bank;
            lastLanePattern = pattern;
            bindings.SetKernelParameter (P::nextPatternSelection, -1.0f);
            return;
        }

        case P::nextBankSelection:
            ApplyNextBank (value);
            return;

        case P::nextPatternSelection:
            ApplyNextPattern (value);
            return;

        case P::playPosition:
            if (value >= 0.0f && value < 64.0f && bindings.ReadParameter (P::heldSteps) == 0.0f
                && bindings.ReadParameter (P::followMode) != 0.0f && bindings.ReadParameter (P::songMode) == 0.0f)
            {
                const int page = ToInt (value / 16.0f);
                if (page != ToInt (bindings.ReadParameter (P::shownStepPage)))
                    bindings.SetStoredParameter (P::shownStepPage, (float) page);
            }
            return;

        case P::accentMode:
            if (value != 0.0f)
            {
                bindings.SetKernelParameter (P::erase, 0.0f);
                bindings.SetKernelParameter (P::loopMode, 0.0f);
            }
            return;

        case P::patternResolution:
        case P::patternLength:
            sequencer.RecomputeLoop (bindings.CurrentBank(), bindings.CurrentPattern(), false);
            return;

        case P::stepEdit:
            // The step buttons edit the pattern's length while it is on.
            if (bindings.editState != nullptr)
                bindings.editState->ShowPatternLength (value != 0.0f);
            if (value != 0.0f)
                selectedStep = bindings.patternReader != nullptr
                             ? bindings.patternReader->GetPatternLength ((uint8_t) lastLaneBank, (uint8_t) lastLanePattern) : 1;
            else
                sequencer.RecomputeLoop (bindings.CurrentBank(), bindings.CurrentPattern(), false);
            return;

        case P::songMode:
            if (value != 0.0f)
            {
                const int position = ToInt (bindings.ReadParameter (P::songPosition));
                if (bindings.patternReader != nullptr && position >= 0 && position < 256)
                {
                    const uint8_t entry = bindings.patternReader->GetSongChainEntry ((uint8_t) position);
                    if (entry != 0xff)
                    {
                        bindings.SetKernelParameter (P::stepKeyMode, 2.0f);
                        bindings.SetKernelParameter (P::nextBankSelection, (float) (entry / 16));
                        bindings.SetKernelParameter (P::nextPatternSelection, (float) (entry % 16));
                    }
                }
            }
            return;

        case P::songPosition:
            ApplySongPosition (ToInt (value), false);
            return;

        case P::record:
            if (value != 0.0f && ToInt (bindings.ReadParameter (P::play)) == 1)
                StartRecordingSnapshot();
            return;

        case P::play:
            ApplyTransport (value);
            return;

        case P::playPauseButton:
            bindings.SetKernelParameter (P::play, ToInt (bindings.ReadParameter (P::play)) == 1 ? 2.0f : 1.0f);
            return;

        case P::stopButton:
            bindings.SetKernelParameter (P::play, 0.0f);
            return;

        case P::heldSteps:
            if (bindings.ReadParameter (P::stepEdit) == 0.0f)
            {
                bindings.SendControlEvent (P::heldSteps, 128, 17, ToInt (value));
            }
            else
            {
                // The pressed button of the selected step's page is the new length.
                const int pageBase = std::max (0, selectedStep - 1) / 16 * 16;
                selectedStep = std::clamp (pageBase + ToInt (value) + 1, 1, (int) PatternHeader::maxLength);
                if (bindings.editState != nullptr)
                    bindings.editState->SetNewLength (selectedStep);
                bindings.SetKernelParameter (P::stepEdit, 0.0f);
            }
            bindings.SetStoredParameter (P::heldSteps, 0.0f);
            return;

        case P::erase:
            padModes.ApplyErase (value != 0.0f);
            if (value == 0.0f)
                sequencer.ClearEraseFlags();
            if (bindings.editState != nullptr)
                bindings.editState->BeginCopyErase (ToInt (value));
            return;

        case 3790:
        case 3791:
            return;

        case P::tapTempo:
            ApplyTap();
            return;

        case P::effectsBypass:
            ApplyEffectsBypass (value);
            return;

        case P::pageLeft:
        case P::pageRight:
            if (value == 0.0f)
                pageButtons.Apply (id == P::pageLeft ? -1 : 1);
            return;

        case P::stepKeyMode:
            if (bindings.ReadParameter (P::tuneMode) != 0.0f)
                bindings.SetKernelParameter (P::tuneMode, 0.0f);
            return;

        default:
            break;
    }

    if (id >= P::lanePreview && id < P::lanePreview + trackCount)
    {
        lanePreview.Apply (id - P::lanePreview, value);
        return;
    }
    ApplyLaneParameter (id, suspend);
    (void) value;
}

void VXDSoftwareKernel::ApplyTransport (float value) noexcept
{
    const int request = ToInt (value);
    const bool recording = bindings.ReadParameter (P::record) != 0.0f;
    if (request == 1)
    {
        if (recording)
            StartRecordingSnapshot();
        sequencer.Play();
        if (pendingLocate != noPendingLocate)
        {
            // The host's locate: the sequencer goes on from where the host stands.
            const double located = pendingLocate;
            pendingLocate = noPendingLocate;
            SetPosition (located, false);
        }
    }
    else if (request == 2)
    {
        if (recording)
            bindings.SetKernelParameter (P::record, 0.0f);
        sequencer.Pause();
    }
    else if (request == 0)
    {
        if (recording)
            bindings.SetKernelParameter (P::record, 0.0f);
        sequencer.Stop();
        SilenceAllTracks();
        if (bindings.host != nullptr)
            for (int t = 0; t < trackCount; ++t)
                for (int lane = 0; lane < VXDAutomationLanes::laneCount; ++lane)
                    if (sequencer.HasLaneData (t, lane))
                        bindings.host->ResendLaneParameter (t, lane);
    }
    else
    {
        return;
    }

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

void VXDSoftwareKernel::ApplySongPosition (int position, bool) noexcept
{
    if (bindings.ReadParameter (P::songMode) == 0.0f || bindings.patternReader == nullptr || position < 0 || position > 255)
        return;
    const uint8_t entry = bindings.patternReader->GetSongChainEntry ((uint8_t) position);
    if (entry == 0xff)
        return;
    bindings.SetKernelParameter (P::nextBankSelection, (float) (entry / 16));
    bindings.SetKernelParameter (P::nextPatternSelection, (float) (entry % 16));
}

void VXDSoftwareKernel::ApplyNextBank (float value) noexcept
{
    if (bindings.ReadParameter (P::erase) != 0.0f)
    {
        bindings.SendControlEvent (P::bankButton + std::clamp (ToInt (value), 0, 3), 144, ToInt (value), 64);
        return;
    }
    if (! (value >= 0.0f))
        return;
    const int bank = ToInt (value);
    if (bank < 4 && Round (bindings.ReadParameter (P::nextBank) * 3.0f) != bank)
        bindings.SetHostParameter (P::nextBank, (float) bank / 3.0f);
    if (bindings.ReadParameter (P::selectionSwitchMode) == 0.0f)
    {
        const float pattern = bindings.ReadParameter (P::nextPatternSelection);
        bindings.SetKernelParameter (P::nextPatternSelection, pattern < 0.0f ? (float) bindings.CurrentPattern() : pattern);
    }
}

void VXDSoftwareKernel::ApplyNextPattern (float value) noexcept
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
    if (bank >= 0 && bank < 4 && Round (bindings.ReadParameter (P::nextBank) * 3.0f) != bank)
        bindings.SetHostParameter (P::nextBank, (float) bank / 3.0f);
    if (pattern < 16 && Round (bindings.ReadParameter (P::nextPattern) * 15.0f) != pattern)
        bindings.SetHostParameter (P::nextPattern, (float) pattern / 15.0f);
    if (pattern < 16)
        sequencer.SelectPattern (pattern, bank >= 0 && bank < 4 ? bank : SequencerEngine::noPending);
}

void VXDSoftwareKernel::ApplyLaneParameter (int id, bool suspend) noexcept
{
    int track = 0;
    int lane = 0;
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
    if (id >= lanesEnableFirst && id <= lanesEnableLast && bindings.ReadParameter (id) == 0.0f && bindings.host != nullptr)
        bindings.host->ResendLaneParameter ((id - lanesEnableFirst) / P::laneCount, (id - lanesEnableFirst) % P::laneCount);
}

void VXDSoftwareKernel::ReapplyLanesLeftEmpty (int oldBank, int oldPattern, int newBank, int newPattern) noexcept
{
    if (bindings.host == nullptr || bindings.patternReader == nullptr)
        return;
    for (int t = 0; t < trackCount; ++t)
        for (int lane = 0; lane < VXDAutomationLanes::laneCount; ++lane)
            if (bindings.patternReader->LaneHasData ((uint8_t) oldBank, (uint8_t) oldPattern, (uint8_t) t, (uint8_t) lane)
                && ! bindings.patternReader->LaneHasData ((uint8_t) newBank, (uint8_t) newPattern, (uint8_t) t, (uint8_t) lane))
                bindings.host->ResendLaneParameter (t, lane);
}

void VXDSoftwareKernel::StartRecordingSnapshot() noexcept
{
    if (bindings.patternReader != nullptr)
        copier->RequestCopy (bindings.patternReader->GetData());
    if (KernelMessage* message = AllocOutgoing (8))
    {
        message->words[0] = 8;
        message->words[1] = recordingStartedEvent;
    }
}

void VXDSoftwareKernel::SilenceAllTracks() noexcept
{
    for (int s = 0; s < trackCount; ++s)
        ResetTrack (s);
}

void VXDSoftwareKernel::ApplyTap() noexcept
{
    const bool counting = ToInt (bindings.ReadParameter (P::syncMode)) == 1 || bindings.ReadParameter (P::followHostTempo) == 0.0f;
    double average = 0.0;
    if (tapTempo.Tap (platform::PerformanceCounter::QueryCounter(), platform::PerformanceCounter::QueryFrequency(), counting, average))
        bindings.SetKernelParameter (P::tempo, (float) ((average - TapTempo::minimumBpm) / (TapTempo::maximumBpm - TapTempo::minimumBpm)));
    else
        bindings.SetStoredParameter (P::bpmSpeed, GetTempo());
}

void VXDSoftwareKernel::ApplyEffectsBypass (float value) noexcept
{
    auto setBypass = [] (ModuleInstance* record, bool on)
    {
        if (record != nullptr && record->dspValues != nullptr && record->dspCapacity > EffectSlot::bypassByte)
            record->dspValues[EffectSlot::bypassByte] = on ? 1 : 0;
    };
    const bool all = value == 1.0f;
    for (int t = 0; t < trackCount; ++t)
        for (int insert = 0; insert < VXDProgram::insertCount; ++insert)
        {
            ModuleInstance* record = programs[t].GetInstanceRecord (Program::firstInsertInstance + insert);
            const int knob = (insert == 0 ? P::insertEffect1Knob : P::insertEffect2Knob) + 12 * t + 10;
            if (all)
                setBypass (record, true);
            else if (bindings.ReadParameter (knob) == 0.0f)
                setBypass (record, false);
        }
    constexpr int globalKnobs[VXDGlobalInstances::effectCount] = { 753, 765, 729, 741 };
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
