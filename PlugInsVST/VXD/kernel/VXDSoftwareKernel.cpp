/*
 * Drives the drum machine block by block and links its engine to the processor, the host and the
 * sequencer. Start prepares the base, the global instances and the track inserts once; after that
 * Process steps the transport, reports beats, lets the host's controller queues run, renders
 * through the base class and updates the clip light. It renders nothing until both readers are
 * set. Play, locate and parameter requests go through the processor when one is bound and
 * otherwise straight to the engine. Packed event words are taken apart in PostInternalEvent and
 * sent on by kind.
 */
#include "VXDSoftwareKernel.h"

#include "ControllerEditStateInterface.h"
#include "MidiClockOutput.h"
#include "SequencerFeedback.h"
#include "SequencerNoteListener.h"
#include "VXDKernelHost.h"
#include "VXDPatternInfoCopier.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "platform/folders/SystemFolders.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
} // namespace

//==============================================================================
bool VXDSoftwareKernel::SequencerLink::SendClockByte (uint8_t realTimeByte) noexcept
{
    // False tells the caller that nothing was sent: no clock output is bound, or the byte is none
    // of the four MIDI real-time messages below.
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

// The states of the global modules go back to the pools in the destructor's body, while the
// instances and the base class that gives access to the pools are still alive.
VXDSoftwareKernel::~VXDSoftwareKernel()
{
    globalInstances.Release (GetModuleStatePools());
}

// Either pointer may be null. Without a processor, parameter requests fall back to ApplyParameter
// or are dropped; without a host, its notices and queues are skipped.
void VXDSoftwareKernel::BindProcessor (AudioProcessorInterface* parameters, VXDKernelHost* kernelHost) noexcept
{
    bindings.processorParameters = parameters;
    bindings.host = kernelHost;
}

void VXDSoftwareKernel::SetParameterReader (ParameterReaderInterface* reader) noexcept
{
    bindings.parameterReader = reader;
    // The sequencer is told about a new reader but not about its removal. Process covers that case
    // by putting out zeros while the reader is null.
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
    // A folder set on the kernel wins, then the one known to an already existing folder finder,
    // and last a Resources folder below the system's data folder.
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
    // A second call must not run the steps below again, since they would put the global instances
    // and the insert records back to their defaults.
    if (IsStarted())
        return;
    // The base starts the track programs (their headers on rows 1 to 16) and the voices.
    PluginSoftwareKernel::Start();
    samples.Start();

    // The order matters: the records get their headers, then default values for the current sample
    // rate, and the modules are set up last.
    globalInstances.InitHeaders (engineData);
    globalInstances.LoadDefaults (engineData->sampleRate);
    globalInstances.InitModules (*engineData, GetModuleStatePools());
    // The beat repeater's state came from a class kept resident only where used.
    GetModuleStatePools().Prefault();

    for (int s = 0; s < trackCount; ++s)
    {
        VXDProgram& program = programs[s];
        // Each track answers the note of its pad (60 + track) until its program header says otherwise.
        program.SetNoteRange (firstPadNote + s, firstPadNote + s);
        for (int insert = 0; insert < VXDProgram::insertCount; ++insert)
            if (ModuleInstance* record = program.GetInstanceRecord (Program::firstInsertInstance + insert))
            {
                // The whole record is cleared first and the nested kind written after it, so that
                // both inserts of a track start as a bypass with all other bytes 0.
                std::memset (record->dspValues, 0, record->dspCapacity);
                record->dspValues[EffectSlot::nestedKindByte] = (uint8_t) ModuleKinds::bypass;
            }
    }

    // These are the high and low clicks that HandleBeat triggers.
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
    // Stored before the rate is set, so that whatever the rate change sets off already sees the
    // new block size.
    blockSize = newBlockSize;
    SetSampleRate (rate);
}

//==============================================================================
void VXDSoftwareKernel::Process (const float* const* inputs, int inputCount, int outputChannels, float* const* outputs, int frameCount)
{
    // Without its readers the engine cannot look at a pattern or a parameter.
    if (bindings.parameterReader == nullptr || bindings.patternReader == nullptr)
    {
        // The return comes before the transport step, so the sequencer does not move in such a
        // block and clock bytes already set wait for a later one.
        VXDKernelMix::ZeroChannels (std::min (outputChannels, 2), outputs, frameCount);
        return;
    }

    if (bindings.editState != nullptr)
        bindings.editState->Step();

    // The clock bytes are used once: they are cleared right after the step, or the same quarter
    // would be counted again in the next block.
    sequencer.TransportStep (clockBytes[0] != 0, clockBytes[1] != 0);
    clockBytes[0] = clockBytes[1] = 0;

    const SequencerFeedback::BlockReport report = SequencerFeedback::Report (sequencer, sequencerLink);
    // Between steps the last reported step is kept. It is updated before the beat is handled
    // because HandleBeat compares it with 0 to choose the click.
    if (report.stepReport)
        reportedStep = report.currentStep;
    if (report.beat)
        HandleBeat (report.downbeat);

    // Runs ahead of the render, so that changes made from the queues can be heard in this block.
    if (bindings.host != nullptr)
        bindings.host->ProcessControllerQueues();

    PluginSoftwareKernel::Process (inputs, inputCount, outputChannels, outputs, frameCount);

    UpdateClipLight();
}

void VXDSoftwareKernel::HandleBeat (bool downbeat) noexcept
{
    // The host gets the notice for any beat reported, whether or not the metronome is on or the
    // sequencer plays.
    if (bindings.host != nullptr)
        bindings.host->BeatNotice();
    if (bindings.ReadParameter (P::metronome) == 0.0f || ! sequencer.IsPlaying())
        return;
    // The pattern's first beat (its step 0) is the high click. Below one step
    // per beat a beat also falls between steps, so the step alone does not
    // tell it: the sequencer flags it as the downbeat.
    const bool first = sequencer.GetPlayState().stepsPerBeat < 1.0 ? downbeat : reportedStep == 0;
    // At 0.5 steps per beat, step 0 lasts two beats and reportedStep is 0 on both, so the step
    // test would give two high clicks; the downbeat flag gives one.
    metronome.Trigger (first ? VXDMetronome::highClick : VXDMetronome::lowClick);
}

void VXDSoftwareKernel::UpdateClipLight() noexcept
{
    // The flag is taken on the left of the OR so that it is fetched in every block. The other way
    // round, a clip already seen would skip the call and leave the flag standing for the next
    // window.
    clipSeen = outputStage.TakeClipFlag() || clipSeen;
    // The light is decided once per window of clipLightBlocks blocks. A single clipped block
    // lights it at the end of its window, and the first window without a clip turns it off.
    if (++clipLightCounter < clipLightBlocks)
        return;
    clipLightCounter = 0;
    const bool lit = bindings.ReadParameter (P::clipLight) != 0.0f;
    // The parameter is written just when the state changes, not once per window.
    if (lit != clipSeen)
        bindings.SetKernelParameter (P::clipLight, clipSeen ? 1.0f : 0.0f);
    clipSeen = false;
}

void VXDSoftwareKernel::SetClockBytes (uint8_t newQuarter, uint8_t firstAfterStart) noexcept
{
    // A second call before the next step replaces the first pair; nothing is queued.
    clockBytes[0] = newQuarter;
    clockBytes[1] = firstAfterStart;
}

//==============================================================================
void VXDSoftwareKernel::Locate (double newPosition)
{
    // Must be stored before the play request below, because applying play is what takes the
    // pending position.
    parameterApplication.SetPendingLocate (newPosition);
    if (bindings.processorParameters != nullptr)
        bindings.processorParameters->SetParameterWithFlags (P::play, 1.0f,
                                                    ParameterSetFlags { true, true, true, false, false, false, true, true, false });
    else
        ApplyParameter (P::play, 1.0f, false);
}

void VXDSoftwareKernel::PlayStop (bool stop)
{
    // Play is requested as 2 here, while Locate uses 1; 0 is stop.
    const float request = stop ? 0.0f : 2.0f;
    if (bindings.processorParameters != nullptr)
        bindings.processorParameters->SetParameterWithFlags (P::play, request,
                                                    ParameterSetFlags { true, true, true, false, false, false, true, true, false });
    else
        ApplyParameter (P::play, request, false);
}

void VXDSoftwareKernel::SetPosition (double newPosition, bool quarterFlag)
{
    // The kernel keeps its own copy next to the sequencer's.
    position = newPosition;
    sequencer.SetPosition (newPosition, quarterFlag);
}

//==============================================================================
void VXDSoftwareKernel::ResetEffects() noexcept
{
    // The global effects go first, then the inserts of running tracks. InitEffects is used rather
    // than the program's own ResetEffects, which would also put the sample, zone and group records
    // back to defaults.
    globalInstances.ResetEffects (*engineData);
    // Each insert starts again from its record (its Init lets the old effect go
    // first); the track's sample records stay as they are.
    for (VXDProgram& program : programs)
        if (program.IsRunning())
            program.InitEffects();
}

void VXDSoftwareKernel::PrepareForRender (bool stopAtEnd) noexcept
{
    // The flags are reset before the stop option is set, so the reset cannot undo it.
    sequencer.ResetFlags();
    sequencer.SetStopAtEnd (stopAtEnd);
}

void VXDSoftwareKernel::AddSuspendedLane (int id) noexcept
{
    sequencer.SuspendLane (id);
}

void VXDSoftwareKernel::RecordAutomation (int id, float value) noexcept
{
    // Outside recording the value is dropped; the automation lanes stay as they are.
    if (bindings.ReadParameter (P::record) != 0.0f)
        sequencer.RecordAutomation (id, value);
}

void VXDSoftwareKernel::PostInternalEvent (uint32_t word, float value) noexcept
{
    // The word packs four bytes, lowest first: event kind, status, note, velocity. With 0x90, 0x3C
    // and 0x64 in the upper three, from low to high, this gives status 0x90, note 60 and velocity
    // 100.
    const int status = (int) ((word >> 8) & 0xff);
    const int note = (int) ((word >> 16) & 0xff);
    const int velocity = (int) ((word >> 24) & 0xff);
    switch (word & 0xffu)
    {
        case SequencerKernel::setParameterEvent:
            // For this kind the status and note bytes together are a 16-bit parameter id: 0x2C in
            // the lower and 0x01 in the upper byte make 300.
            bindings.SetKernelParameter ((int) ((word >> 8) & 0xffffu), value);
            break;

        case SequencerKernel::extendedCommandEvent:
            // The word is passed on whole and the value is not used.
            GetProxy().PostAudioCommand (word, 0, nullptr);
            break;

        case SequencerKernel::playNoteEvent:
            // The host's MIDI output gets the note itself: the pad parameters
            // are momentary and read 0, so they name no track to send.
            if (bindings.recordManager != nullptr)
                bindings.recordManager->SequencerNote (status, note, velocity, SequencerNoteSubBlock());
            GetProxy().SendControlEvent91 (status, note, velocity);
            // The GUI hears of these notes only while its echo is on.
            if (GetGuiEcho())
                GetProxy().PostGuiMidiEvent (status, note, velocity);
            break;

        // The note number picks the pad parameter, padParameterBase + note. Without a processor
        // the note goes straight to the proxy as a control event.
        case SequencerKernel::sequencerNoteEvent:
            if (bindings.recordManager != nullptr)
                bindings.recordManager->SequencerNote (status, note, velocity, SequencerNoteSubBlock());
            // The processor plays it as a pad and lets lights, the GUI and MIDI output follow.
            if (bindings.processorParameters != nullptr)
                bindings.processorParameters->HandleControlEvent (padParameterBase + note, status, note, velocity, 0, 0, 0);
            else
                GetProxy().SendControlEvent92 (status, note, velocity);
            break;

        // Unknown kinds are ignored.
        default:
            break;
    }
}

//==============================================================================
void VXDSoftwareKernel::SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    // With a processor the five flags travel along and it decides what to do with them. Without
    // one, f1 alone decides whether the engine applies the value, and the others have no effect.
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
    // The current value is read back and sent again, so the parts chosen by the flags follow a
    // value that was already in the store.
    bindings.processorParameters->SetParameterWithFlags (id, bindings.processorParameters->GetParameter (id), flags);
}

//==============================================================================
void VXDSoftwareKernel::BindTrackPrograms()
{
    // The programs are members of this kernel; the base class receives pointers to them and does
    // not create its own.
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
    // Row 0 is the global one and the tracks are rows 1 to trackCount, so the upper bound is
    // inclusive. Rows outside that range are ignored.
    if (track >= 0 && track <= trackCount)
        samples.ClearInstrument (track);
    // Row 0 concerns the whole project, so the loop is worked out again for the current bank and
    // pattern.
    if (track == 0)
        sequencer.RecomputeLoop (bindings.CurrentBank(), bindings.CurrentPattern(), true);
}

} // namespace NORVELL_VEXEL
