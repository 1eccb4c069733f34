#include "VXDSoftwareKernel.h"

#include "ControllerEditStateInterface.h"
#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/filters/MultiModeFilterModule.h"
#include "KernelCommands.h"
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

constexpr int B1 (uint32_t word) noexcept { return (int) ((word >> 8) & 0x7f); }
constexpr int Argument1 (uint32_t word) noexcept { return (int) ((word >> 16) & 0xff); }
constexpr int Argument2 (uint32_t word) noexcept { return (int) ((word >> 24) & 0xff); }

constexpr int lanesEnableFirst = P::laneEnable;
constexpr int lanesEnableLast = P::laneEnable + P::trackCount * P::laneCount - 1;
constexpr int velocityLaneCode = 38;
constexpr int laneCodeCount = 39;
constexpr int allLanes = 39;

/** The kernel's internal event that stops one voice (after this block's render). */
constexpr uint32_t killVoiceEvent = 76;

constexpr int padModePlay = 0;
constexpr int padModeBanks = 1;
constexpr int padModeMute = 2;
constexpr int padModeSolo = 3;

/** The parameter a lane automates for track t; -1 for codes above 35. */
int LaneParameterId (int lane, int t) noexcept
{
    const ParameterId id = VXDAutomationLanes::GetLaneParameterId (lane, t);
    return id == P::invalid ? -1 : id;
}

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

int ToInt (float value) noexcept { return std::isfinite (value) ? (int) value : 0; }
int Round (float value) noexcept { return std::isfinite (value) ? (int) std::floor (value + 0.5f) : 0; }

void ZeroChannels (int channelCount, float* const* outputs, int frameCount) noexcept
{
    if (outputs == nullptr || frameCount <= 0)
        return;
    for (int c = 0; c < channelCount; ++c)
        if (outputs[c] != nullptr)
            std::fill (outputs[c], outputs[c] + frameCount, 0.0f);
}

/** A meter value as the GUI shows it: whole dB, -90 for silence. */
int8_t MeterByte (float x) noexcept
{
    constexpr float floorLevel = 3.1622776e-5f; // 10^-4.5
    if (! (x > floorLevel))
        return -90;
    return (int8_t) std::clamp ((int) (20.0f * std::log10 (x)), -90, 127);
}

ParameterSetFlags KernelFlags() noexcept
{
    // gui, kernel, controller; assign allowed; no host, record, force, suspend or undo.
    return ParameterSetFlags { true, true, true, false, false, false, true, false, false };
}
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
      samples (*engineData),
      sequencer (*engineData, sequencerLink),
      copier (std::make_unique<VXDPatternInfoCopier>())
{
    // Every kind the module library implements, before anything can be built.
    ModuleLibrary::RegisterModuleKinds (GetModuleDispatchTable(), &ModuleLibraryCatalogue::Get());

    for (int s = 0; s < trackCount; ++s)
        for (int side = 0; side < 2; ++side)
        {
            voiceMix[s][side] = PortBuffer (PortBuffer::layoutBlock);
            voiceMix[s][side].referenceCount = 1;
            filteredInputs[s][side] = PortBuffer (PortBuffer::layoutBlock);
            filteredInputs[s][side].referenceCount = 1;
        }
    for (auto& row : laneSnapshot)
        std::fill (std::begin (row), std::end (row), emptySnapshot);
    outputStage.Reset();
}

VXDSoftwareKernel::~VXDSoftwareKernel()
{
    globalInstances.Release (GetModuleStatePools());
}

void VXDSoftwareKernel::BindProcessor (AudioProcessorInterface* parameters, VXDKernelHost* kernelHost) noexcept
{
    processorParameters = parameters;
    host = kernelHost;
}

void VXDSoftwareKernel::SetParameterReader (ParameterReaderInterface* reader) noexcept
{
    parameterReader = reader;
    if (reader != nullptr)
        sequencer.BindParameterReader();
}

void VXDSoftwareKernel::SetPatternReader (VXDPatternRecallInfoReader* reader) noexcept
{
    patternReader = reader;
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
    samples.Start();

    globalInstances.InitHeaders (engineData);
    globalInstances.LoadDefaults (engineData->sampleRate);
    globalInstances.InitModules (*engineData, GetModuleStatePools());
    // The beat repeater's state came from a class kept resident only where used.
    GetModuleStatePools().Prefault();
    projectTempo = engineData->tempo;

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
    if ((float) rate != engineData->sampleRate && host != nullptr && IsStarted())
        host->ReloadState();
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
    if (parameterReader == nullptr || patternReader == nullptr)
    {
        ZeroChannels (std::min (outputChannels, 2), outputs, frameCount);
        return;
    }

    if (editState != nullptr)
        editState->Step();

    sequencer.TransportStep (clockBytes[0] != 0, clockBytes[1] != 0);
    clockBytes[0] = clockBytes[1] = 0;

    const SequencerFeedback::BlockReport report = SequencerFeedback::Report (sequencer, sequencerLink);
    if (report.stepReport)
        reportedStep = report.currentStep;
    if (report.beat)
        HandleBeat (report.downbeat);

    if (host != nullptr)
        host->ProcessControllerQueues();

    PluginSoftwareKernel::Process (inputs, inputCount, outputChannels, outputs, frameCount);

    UpdateClipLight();
}

void VXDSoftwareKernel::HandleBeat (bool downbeat) noexcept
{
    if (host != nullptr)
        host->BeatNotice();
    if (ReadParameter (P::metronome) == 0.0f || ! sequencer.IsPlaying())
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
    const bool lit = ReadParameter (P::clipLight) != 0.0f;
    if (lit != clipSeen)
        SetKernelParameter (P::clipLight, clipSeen ? 1.0f : 0.0f);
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
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (P::play, 1.0f,
                                                    ParameterSetFlags { true, true, true, false, false, false, true, true, false });
    else
        ApplyParameter (P::play, 1.0f, false);
}

void VXDSoftwareKernel::PlayStop (bool stop)
{
    const float request = stop ? 0.0f : 2.0f;
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (P::play, request,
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
    if (ReadParameter (P::record) != 0.0f)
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
            SetKernelParameter ((int) ((word >> 8) & 0xffffu), value);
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
            if (processorParameters != nullptr)
                processorParameters->HandleControlEvent (padParameterBase + note, status, note, velocity, 0, 0, 0);
            else
                GetProxy().SendControlEvent92 (status, note, velocity);
            break;

        default:
            break;
    }
}

//==============================================================================
float VXDSoftwareKernel::ReadParameter (int id) const noexcept
{
    return parameterReader != nullptr ? parameterReader->GetParameter (id) : 0.0f;
}

void VXDSoftwareKernel::SetKernelParameter (int id, float value) noexcept
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (id, value, KernelFlags());
    else
        ApplyParameter (id, value, false);
}

void VXDSoftwareKernel::SetStoredParameter (int id, float value) noexcept
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (id, value,
                                                    ParameterSetFlags { true, false, true, false, false, false, true, false, false });
}

void VXDSoftwareKernel::SetHostParameter (int id, float value) noexcept
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (id, value,
                                                    ParameterSetFlags { true, true, true, true, false, false, true, false, false });
}

void VXDSoftwareKernel::SendControlEvent (int id, int status, int data1, int data2) noexcept
{
    if (processorParameters != nullptr)
        processorParameters->HandleControlEvent (id, status, data1, data2, 0, 0, 2);
}

void VXDSoftwareKernel::SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (processorParameters != nullptr)
        processorParameters->SetParameterWithFlags (id, value, ParameterSetFlags { f0, f1, f2, f3, f4, true, true, false, true });
    else if (f1)
        ApplyParameter (id, value, false);
}

void VXDSoftwareKernel::SetStoredParameter (int id, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (processorParameters == nullptr)
        return;
    // The store already holds the value: nothing is written back, and a
    // rewrite is neither a change to undo nor one the assign mode may take.
    ParameterSetFlags flags { f0, f1, f2, f3, f4, true, false, false, false };
    flags.store = false;
    processorParameters->SetParameterWithFlags (id, processorParameters->GetParameter (id), flags);
}

int VXDSoftwareKernel::CurrentBank() const noexcept { return std::clamp (ToInt (ReadParameter (P::currentBank)), 0, 3); }
int VXDSoftwareKernel::CurrentPattern() const noexcept { return std::clamp (ToInt (ReadParameter (P::currentPattern)), 0, 15); }

float VXDSoftwareKernel::GetLaneSnapshot (int track, int lane) const noexcept
{
    return track >= 0 && track < trackCount && lane >= 0 && lane < snapshotLaneCount ? laneSnapshot[track][lane] : emptySnapshot;
}

//==============================================================================
// Render stages.

void VXDSoftwareKernel::RenderFilterInputs()
{
    for (DualStereoFilterInput& input : filterInputs)
        input.Clear();
    std::fill (std::begin (trackHasVoices), std::end (trackHasVoices), false);

    Voice* voices = GetVoices();
    VoiceSlotList& list = GetVoiceSlotList();
    int v = list.GetHead();
    for (int steps = 0; v >= 0 && v < voiceCount && steps < voiceCount; ++steps)
    {
        Voice& voice = voices[v];
        const int track = voice.GetTrack();
        if (IsRenderingVoice (voice))
        {
            // The fade of this block ends the old note; the waiting one starts after it.
            if (voice.GetState() == Voice::stateFastReleaseRequested)
                PostFastReleaseRestart (v);
            PortBuffer* const mix[2] = { &voiceMix[track][0], &voiceMix[track][1] };
            if (! trackHasVoices[track])
            {
                std::fill (std::begin (mix[0]->values), std::end (mix[0]->values), 0.0f);
                std::fill (std::begin (mix[1]->values), std::end (mix[1]->values), 0.0f);
                trackHasVoices[track] = true;
            }
            // Both amplifiers of a voice mix into the track's input of its filter.
            PortBuffer* const pairs[4] = { mix[0], mix[1], mix[0], mix[1] };
            voice.Process (pairs);
        }
        const VoiceSlotList::Entry* entry = list.GetEntry (v);
        v = entry != nullptr ? entry->next : -1;
    }

    for (int t = 0; t < trackCount; ++t)
        if (trackHasVoices[t])
            filterInputs[t / 2].Add (t % 2, voiceMix[t][0].values, voiceMix[t][1].values);
}

void VXDSoftwareKernel::ProcessTrackFilters()
{
    for (int k = 0; k < VXDGlobalInstances::trackFilterCount; ++k)
    {
        DualStereoFilterState& filter = globalInstances.GetTrackFilter (k);
        if (filter.IsAttached())
            DualStereoFilterModule::ProcessBlock (filter, filterInputs[k]);
    }

    for (int s = 0; s < trackCount; ++s)
    {
        trackRendered[s] = false;
        VXDProgram& program = programs[s];
        // A held track keeps sounding through its countdown, so that its fade-out is heard.
        const bool held = GetTrackState (s) == trackHoldCountdown;
        if (! (IsTrackPlayable (s) || held) || ! program.IsRunning())
            continue;
        const DualStereoFilterModule::UnitBuffers filtered
            = DualStereoFilterModule::GetUnitBuffers (globalInstances.GetTrackFilter (s / 2), s % 2);
        std::memcpy (filteredInputs[s][0].values, filtered.left, sizeof (filteredInputs[s][0].values));
        std::memcpy (filteredInputs[s][1].values, filtered.right, sizeof (filteredInputs[s][1].values));
        PortBuffer* const pair[2] = { &filteredInputs[s][0], &filteredInputs[s][1] };
        program.Process (1, GetSlot (s).outputArea, pair);
        trackRendered[s] = true;
    }
}

void VXDSoftwareKernel::ProcessBusesAndMaster()
{
    using G = VXDGlobalInstances;
    static constexpr float unityGains[Mixer20State::inputCount] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                                     1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    const float master = globalInstances.GetMasterLevel();

    Mixer20Module::Input inputs[Mixer20State::inputCount];
    for (int s = 0; s < trackCount; ++s)
    {
        float* left = nullptr;
        float* right = nullptr;
        if (trackRendered[s] && programs[s].GetOutputSamples (left, right))
            inputs[s] = { left, right };
        else
            inputs[s] = { SilentSamples(), SilentSamples() };
    }
    for (int k = trackCount; k < Mixer20State::inputCount; ++k)
        inputs[k] = { SilentSamples(), SilentSamples() };

    // The send buses and the returns.
    Mixer20Module::ProcessBlock (globalInstances.GetMixer (G::send1Mixer), inputs, unityGains, master);
    Mixer20Module::ProcessBlock (globalInstances.GetMixer (G::send2Mixer), inputs, unityGains, master);
    for (int r = 0; r < 2; ++r)
    {
        const int mixer = r == 0 ? G::send1Mixer : G::send2Mixer;
        const int effect = r == 0 ? G::return1Effect : G::return2Effect;
        PortBuffer* in[2] = { globalInstances.GetMixerOutput (mixer, 0), globalInstances.GetMixerOutput (mixer, 1) };
        PortBuffer* out[2] = { globalInstances.GetEffectOutput (effect, 0), globalInstances.GetEffectOutput (effect, 1) };
        EffectSlot::Process (globalInstances.GetEffect (effect), in, out, blockFrames);
        inputs[trackCount + r] = { out[0]->values, out[1]->values };
    }

    // The main mix and the auxiliary buses.
    Mixer20Module::ProcessBlock (globalInstances.GetMixer (G::mainMixer), inputs, unityGains, master);

    // Master effects, beat repeater, master filter.
    PortBuffer* chain[2] = { globalInstances.GetMixerOutput (G::mainMixer, 0), globalInstances.GetMixerOutput (G::mainMixer, 1) };
    for (int e : { (int) G::master1Effect, (int) G::master2Effect })
    {
        PortBuffer* out[2] = { globalInstances.GetEffectOutput (e, 0), globalInstances.GetEffectOutput (e, 1) };
        EffectSlot::Process (globalInstances.GetEffect (e), chain, out, blockFrames);
        chain[0] = out[0];
        chain[1] = out[1];
    }

    PortBuffer* repeated[2] = { globalInstances.GetRepeaterOutput (0), globalInstances.GetRepeaterOutput (1) };
    if (ModuleSlot* repeater = globalInstances.GetBeatRepeater(); repeater != nullptr && repeater->IsAttached())
    {
        repeater->SetOutput (0, repeated[0]);
        repeater->SetOutput (1, repeated[1]);
        ModuleDispatch::ProcessEffect (*repeater, chain, blockFrames);
    }
    else
    {
        std::memcpy (repeated[0]->values, chain[0]->values, sizeof (repeated[0]->values));
        std::memcpy (repeated[1]->values, chain[1]->values, sizeof (repeated[1]->values));
    }

    if (masterFilterSelector == 1 && globalInstances.HasMultiModeFilter())
    {
        MultiModeFilterInputs filterIn;
        filterIn.left = repeated[0]->values;
        filterIn.right = repeated[1]->values;
        MultiModeFilterModule::ProcessBlock (globalInstances.GetMultiModeFilter(), filterIn);
    }
    else if (masterFilterSelector == 1)
    {
        std::memcpy (globalInstances.GetMultiModeOutput (0)->values, repeated[0]->values, sizeof (repeated[0]->values));
        std::memcpy (globalInstances.GetMultiModeOutput (1)->values, repeated[1]->values, sizeof (repeated[1]->values));
    }
    else
    {
        StereoFilterInputs filterIn;
        filterIn.left = repeated[0]->values;
        filterIn.right = repeated[1]->values;
        filterIn.cutoffModulation = 0.0f;
        filterIn.resonanceModulation = 0.0f;
        filterIn.level = 1.0f;
        StereoFilterModule::ProcessBlock (globalInstances.GetStereoFilter(), filterIn);
    }

    meterMilliseconds += engineData->blockMilliseconds;
    if (meterMilliseconds >= meterReportMilliseconds)
    {
        meterMilliseconds = 0.0f;
        PostMeterReport();
    }
}

void VXDSoftwareKernel::PostMeterReport() noexcept
{
    KernelMessage* message = AllocOutgoing (meterReportBytes);
    if (message == nullptr)
        return;
    const float (*meters)[2] = Mixer20Module::GetMeters (globalInstances.GetMixer (VXDGlobalInstances::mainMixer));
    message->words[0] = meterReportBytes;
    message->words[1] = meterReportEvent;
    for (int p = 0; p < Mixer20State::meterCount; ++p)
    {
        const uint32_t pair = (uint32_t) (uint8_t) MeterByte (meters[p][0]) | ((uint32_t) (uint8_t) MeterByte (meters[p][1]) << 8);
        message->words[2 + p / 2] |= pair << (16 * (p % 2));
    }
    for (int w = 2; w < meterReportBytes / 4; ++w)
        if (message->words[w] == KernelMessageQueue::emptyMarker)
            message->words[w] = 0;
}

void VXDSoftwareKernel::GetBusBuffers (int bus, PortBuffer*& left, PortBuffer*& right)
{
    left = SilentAudioBuffer();
    right = SilentAudioBuffer();
    if (bus == 0)
    {
        if (masterFilterSelector == 1)
        {
            left = globalInstances.GetMultiModeOutput (0);
            right = globalInstances.GetMultiModeOutput (1);
        }
        else if (globalInstances.GetStereoFilter().IsAttached())
        {
            left = globalInstances.GetStereoFilterOutput (0);
            right = globalInstances.GetStereoFilterOutput (1);
        }
        return;
    }
    if (bus >= 1 && bus <= auxiliaryPairCount)
    {
        ModuleSlot& mixer = globalInstances.GetMixer (VXDGlobalInstances::mainMixer);
        left = Mixer20Module::GetBus (mixer, bus - 1, 0);
        right = Mixer20Module::GetBus (mixer, bus - 1, 1);
    }
}

void VXDSoftwareKernel::WriteOutputs (int channelCount, float* const* outputs, int frameCount)
{
    const int frames = std::clamp (frameCount, 0, (int) blockFrames);
    ZeroChannels (channelCount, outputs, frames);

    PortBuffer* busLeft = nullptr;
    PortBuffer* busRight = nullptr;
    GetBusBuffers (0, busLeft, busRight);
    std::memcpy (mainLeft, busLeft->values, sizeof (mainLeft));
    std::memcpy (mainRight, busRight->values, sizeof (mainRight));
    samples.MixPreview (mainLeft, mainRight);
    outputStage.Process (mainLeft, mainRight, globalInstances.GetMasterLevel(), globalInstances.IsSoftClipOn());

    if (outputs == nullptr)
        return;
    if (channelCount > 0 && outputs[0] != nullptr)
        std::memcpy (outputs[0], mainLeft, (size_t) frames * sizeof (float));
    if (channelCount > 1 && outputs[1] != nullptr)
        std::memcpy (outputs[1], mainRight, (size_t) frames * sizeof (float));

    // Each auxiliary pair that some track is routed to, once.
    uint32_t routed = 0;
    for (int t = 0; t < trackCount; ++t)
    {
        const int pair = ToInt (ReadParameter (P::outputRouting + t));
        if (pair >= 1 && pair <= auxiliaryPairCount)
            routed |= 1u << pair;
    }
    for (int pair = 1; pair <= auxiliaryPairCount && routed != 0; ++pair)
    {
        if ((routed & (1u << pair)) == 0 || 2 * pair + 1 >= channelCount)
            continue;
        float* left = outputs[2 * pair];
        float* right = outputs[2 * pair + 1];
        GetBusBuffers (pair, busLeft, busRight);
        for (int i = 0; i < frames; ++i)
        {
            const float g = outputStage.GetFrameGain (i);
            if (left != nullptr)
                left[i] += busLeft->values[i] * g;
            if (right != nullptr)
                right[i] += busRight->values[i] * g;
        }
    }

    if (metronome.IsPlaying() && metronome.Render (ReadParameter (P::clickVolume), clickLeft, clickRight))
    {
        const int pair = ToInt (ReadParameter (P::clickOutput));
        if (pair >= 0 && 2 * pair + 1 < channelCount)
            for (int side = 0; side < 2; ++side)
                if (float* out = outputs[2 * pair + side])
                {
                    const float* click = side == 0 ? clickLeft : clickRight;
                    for (int i = 0; i < frames; ++i)
                        out[i] += click[i];
                }
    }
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
    if (track >= 0 && track <= trackCount)
        samples.ClearInstrument (track);
    if (track == 0)
        sequencer.RecomputeLoop (CurrentBank(), CurrentPattern(), true);
}

//==============================================================================
// Notes.

bool VXDSoftwareKernel::InterceptNote (int b1, int b2, int b3, int opcode)
{
    const int status = b1 & 0xf0;
    const bool aftertouch = status == 0xa0 || status == 0xd0;
    const bool noteOn = status == 0x90 && b3 > 0;

    if (! aftertouch && opcode != KernelOpcode::sequencerEvent && ReadParameter (P::record) != 0.0f)
    {
        const bool rollerActive = ReadParameter (P::rollerOff) == 0.0f;
        if ((! rollerActive || opcode != KernelOpcode::midiEvent)
            && ! sequencer.RecordNote ((uint8_t) b1, (uint8_t) b2, (uint8_t) b3))
            return true;  // erased, not played
    }

    if ((opcode == KernelOpcode::controlEvent || aftertouch) && sequencer.RollerNote ((uint8_t) b1, (uint8_t) b2, (uint8_t) b3))
        return true;

    if (noteOn && (opcode == KernelOpcode::midiEvent || opcode == KernelOpcode::controlEvent || opcode == KernelOpcode::sequencerEvent))
        ChokeTracks (b2);
    return false;
}

void VXDSoftwareKernel::ChokeTracks (int note) noexcept
{
    Voice* voices = GetVoices();
    for (int i = 0; i < trackCount; ++i)
    {
        const uint32_t mask = globalInstances.GetChokeMask (i);
        if (mask == 0 || note < programs[i].GetLowNote() || note > programs[i].GetHighNote())
            continue;
        for (int j = 0; j < trackCount; ++j)
        {
            if ((globalInstances.GetChokeMask (j) & mask) == 0)
                continue;
            const int low = programs[j].GetLowNote();
            const int high = programs[j].GetHighNote();
            for (int v = 0; v < voiceCount; ++v)
            {
                Voice& voice = voices[v];
                const int state = voice.GetState();
                const bool sounding = state == Voice::stateGateOn || state == Voice::stateSounding
                                   || state == Voice::stateGateOff || state == Voice::stateReleasing;
                if (! sounding || voice.GetTrack() != j || voice.GetNote() < low || voice.GetNote() > high)
                    continue;
                // The gate goes off, so the amplifiers fade this block out; a voice of
                // another track then stops after the block. The playing track's own
                // voice is taken over by the new note.
                voice.Gate (voice.GetNote(), 0.0f);
                if (j != i && GetEventStream().WriteWord (killVoiceEvent | ((uint32_t) GetKernelId() << 8) | ((uint32_t) v << 16)) >= 0)
                    GetEventStream().Commit();
            }
        }
    }
}

//==============================================================================
// Extended sub-commands.

int VXDSoftwareKernel::HandleExtendedCommand (uint32_t word)
{
    const int sub = B1 (word);
    const int a1 = Argument1 (word);
    const int a2 = Argument2 (word);

    switch (sub)
    {
        case extendedLight:
            if ((a1 == 0 || a1 == 1) && host != nullptr)
                host->SetControllerLed (a2, a1 == 0 ? 1 : 0, false, false);
            return 0;

        case extendedScreenText:
            return ForwardScreenText (word);

        case extendedNothing10:
        case extendedNothing12:
        case extendedNothing30:
            return 0;

        case extendedPatternRequest:
            sequencer.SelectPattern (a1, a2);
            return 0;

        case extendedStopLoading:
            samples.StopLoading();
            return 0;

        case extendedSampleRequest:
        {
            uint32_t words[VXDKernelSamples::sampleRequestWords];
            for (auto& w : words)
                if (TakeEventWord (w) < 0)
                    return -2;
            samples.RequestSample (words);
            return 0;
        }

        case extendedPreviewSource:
        {
            uint32_t handle = 0;
            if (TakeEventWord (handle) < 0)
                return -2;
            samples.TakePreviewSource (handle);
            return 0;
        }

        case extendedLoadedNotice:
        {
            uint32_t kind = 0;
            if (TakeEventWord (kind) < 0)
                return -2;
            if (host != nullptr)
                host->ShowLoadedNotice ((int) kind);
            return 0;
        }

        case extendedPadPressed:
        case extendedPadReleased:
            if (sub == extendedPadReleased && a2 != 0)
                if (const int slot = a1 - firstPadNote; slot >= 0 && slot < trackCount)
                    ReleaseTrackVoices (slot);
            if (processorParameters != nullptr)
                processorParameters->HandleControlEvent (padParameterBase + a1,
                                                         sub == extendedPadPressed ? padPressedStatus : padReleasedStatus,
                                                         0, 0, 0, 0, 2);
            return 0;

        case extendedToggleBinding:
            if (host != nullptr)
                host->ToggleControllerBinding();
            return 0;

        case extendedParameterConfirm:
        {
            uint32_t id = 0, value = 0;
            if (TakeEventWord (id) < 0 || TakeEventWord (value) < 0)
                return -2;
            float asFloat;
            std::memcpy (&asFloat, &value, sizeof (asFloat));
            PostParameterConfirmation (word, (int) id, asFloat);
            return 0;
        }

        case extendedLaneRefresh:
            if (host != nullptr)
            {
                const bool everyLane = a2 == allLanes;
                const int firstTrack = everyLane && a1 == 16 ? 0 : a1;
                const int endTrack = everyLane && a1 == 16 ? trackCount : a1 + 1;
                for (int t = firstTrack; t < endTrack && t < trackCount; ++t)
                    for (int lane = everyLane ? 0 : a2; lane < (everyLane ? snapshotLaneCount : a2 + 1); ++lane)
                        host->ResendLaneParameter (t, lane);
            }
            return 0;

        default:
            return -1;
    }
}

int VXDSoftwareKernel::ForwardScreenText (uint32_t word) noexcept
{
    // The short form carries no text. The long form's words are counted by
    // the command's own length (header bytes 2 and 3), which the parser has
    // checked, so the text can never take words of the next command.
    if ((word & KernelOpcode::longFlag) == 0)
        return 0;
    const int byteCount = (int) ((word >> 16) & 0xffff);
    const int textWords = byteCount > 8 ? (byteCount - 8) / 4 : 0;
    uint32_t head = 0;
    if (byteCount >= 8 && TakeEventWord (head) < 0)
        return -2;
    const bool flagA = (head & 0xff) != 0;
    const bool flagB = ((head >> 8) & 0xff) != 0;

    int length = 0;
    for (int k = 0; k < textWords; ++k)
    {
        uint32_t w = 0;
        if (TakeEventWord (w) < 0)
            return -2;
        for (int n = 0; n < 4 && length < maxScreenTextBytes; ++n)
            screenText[length++] = (char) ((w >> (8 * n)) & 0xff);
    }
    // The text ends at its first zero byte (the padding).
    int shown = 0;
    while (shown < length && screenText[shown] != 0)
        ++shown;
    if (host != nullptr)
        host->SendControllerText (screenText, shown, flagA, flagB, false, false, 0, 0);
    return 0;
}

void VXDSoftwareKernel::PostParameterConfirmation (uint32_t word, int id, float value) noexcept
{
    const float current = ReadParameter (id);
    if (current != value)
    {
        if (KernelMessage* message = AllocOutgoing (20))
        {
            message->words[0] = 20;
            message->words[1] = parameterChangeEvent;
            message->words[2] = (uint32_t) id;
            message->words[3] = word >> 16;
            message->words[4] = 0;
        }
        return;
    }
    if (KernelMessage* message = AllocOutgoing (16))
    {
        message->words[0] = 16;
        message->words[1] = parameterAcknowledgeEvent;
        message->words[2] = (uint32_t) id;
        message->words[3] = word >> 16;
    }
    if (host != nullptr)
        host->ClearHostNotificationPending (id);
}

//==============================================================================
// Parameter application.

void VXDSoftwareKernel::ApplyParameter (int id, float value, bool suspend)
{
    ApplyTargets (id, value);

    switch (id)
    {
        case P::masterFilterType:
            masterFilterSelector = Round (value * 7.0f) > 2 ? 1 : 0;
            return;

        case P::loopMode:
            if (value != 0.0f)
            {
                sequencer.UpdateLoopPosition (CurrentBank(), CurrentPattern(), true);
                SetKernelParameter (P::accentMode, 0.0f);
                SetKernelParameter (P::erase, 0.0f);
            }
            return;

        case P::loopDivide:
            sequencer.UpdateLoopPosition (CurrentBank(), CurrentPattern(), true);
            return;

        case P::nextPattern:
        {
            const int p = Round (value * 15.0f);
            if (p != ToInt (ReadParameter (P::nextPatternSelection)) && p != CurrentPattern())
                SetKernelParameter (P::nextPatternSelection, (float) p);
            return;
        }

        case P::nextBank:
        {
            const int b = Round (value * 3.0f);
            if (b != ToInt (ReadParameter (P::nextBankSelection)) && b != CurrentBank())
                SetKernelParameter (P::nextBankSelection, (float) b);
            return;
        }

        case P::selectedDrum:
            if (parameterMapper != nullptr)
                parameterMapper->SetSelectedDrumValue (value);
            return;

        case P::shift:
            ApplyPadMode (Round (value));
            return;

        case P::currentBank:
            SetKernelParameter (P::nextBankSelection, -1.0f);
            return;

        case P::currentPattern:
        {
            const int bank = CurrentBank();
            const int pattern = std::clamp (ToInt (value), 0, 15);
            ReapplyLanesLeftEmpty (lastLaneBank, lastLanePattern, bank, pattern);
            lastLaneBank = bank;
            lastLanePattern = pattern;
            SetKernelParameter (P::nextPatternSelection, -1.0f);
            return;
        }

        case P::nextBankSelection:
            ApplyNextBank (value);
            return;

        case P::nextPatternSelection:
            ApplyNextPattern (value);
            return;

        case P::playPosition:
            if (value >= 0.0f && value < 64.0f && ReadParameter (P::heldSteps) == 0.0f
                && ReadParameter (P::followMode) != 0.0f && ReadParameter (P::songMode) == 0.0f)
            {
                const int page = ToInt (value / 16.0f);
                if (page != ToInt (ReadParameter (P::shownStepPage)))
                    SetStoredParameter (P::shownStepPage, (float) page);
            }
            return;

        case P::accentMode:
            if (value != 0.0f)
            {
                SetKernelParameter (P::erase, 0.0f);
                SetKernelParameter (P::loopMode, 0.0f);
            }
            return;

        case P::patternResolution:
        case P::patternLength:
            sequencer.RecomputeLoop (CurrentBank(), CurrentPattern(), false);
            return;

        case P::stepEdit:
            // The step buttons edit the pattern's length while it is on.
            if (editState != nullptr)
                editState->ShowPatternLength (value != 0.0f);
            if (value != 0.0f)
                selectedStep = patternReader != nullptr
                             ? patternReader->GetPatternLength ((uint8_t) lastLaneBank, (uint8_t) lastLanePattern) : 1;
            else
                sequencer.RecomputeLoop (CurrentBank(), CurrentPattern(), false);
            return;

        case P::songMode:
            if (value != 0.0f)
            {
                const int position = ToInt (ReadParameter (P::songPosition));
                if (patternReader != nullptr && position >= 0 && position < 256)
                {
                    const uint8_t entry = patternReader->GetSongChainEntry ((uint8_t) position);
                    if (entry != 0xff)
                    {
                        SetKernelParameter (P::stepKeyMode, 2.0f);
                        SetKernelParameter (P::nextBankSelection, (float) (entry / 16));
                        SetKernelParameter (P::nextPatternSelection, (float) (entry % 16));
                    }
                }
            }
            return;

        case P::songPosition:
            ApplySongPosition (ToInt (value), false);
            return;

        case P::record:
            if (value != 0.0f && ToInt (ReadParameter (P::play)) == 1)
                StartRecordingSnapshot();
            return;

        case P::play:
            ApplyTransport (value);
            return;

        case P::playPauseButton:
            SetKernelParameter (P::play, ToInt (ReadParameter (P::play)) == 1 ? 2.0f : 1.0f);
            return;

        case P::stopButton:
            SetKernelParameter (P::play, 0.0f);
            return;

        case P::heldSteps:
            if (ReadParameter (P::stepEdit) == 0.0f)
            {
                SendControlEvent (P::heldSteps, 128, 17, ToInt (value));
            }
            else
            {
                // The pressed button of the selected step's page is the new length.
                const int pageBase = std::max (0, selectedStep - 1) / 16 * 16;
                selectedStep = std::clamp (pageBase + ToInt (value) + 1, 1, (int) PatternHeader::maxLength);
                if (editState != nullptr)
                    editState->SetNewLength (selectedStep);
                SetKernelParameter (P::stepEdit, 0.0f);
            }
            SetStoredParameter (P::heldSteps, 0.0f);
            return;

        case P::erase:
            if (value != 0.0f)
            {
                padModeBeforeErase = ToInt (ReadParameter (P::shift));
                SetKernelParameter (P::shift, 0.0f);
            }
            else
            {
                if (padModeBeforeErase != 0)
                {
                    const int restored = padModeBeforeErase;
                    padModeBeforeErase = 0;
                    SetKernelParameter (P::shift, (float) restored);
                }
                sequencer.ClearEraseFlags();
            }
            if (editState != nullptr)
                editState->BeginCopyErase (ToInt (value));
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
                ApplyPageButton (id == P::pageLeft ? -1 : 1);
            return;

        case P::stepKeyMode:
            if (ReadParameter (P::tuneMode) != 0.0f)
                SetKernelParameter (P::tuneMode, 0.0f);
            return;

        default:
            break;
    }

    if (id >= P::lanePreview && id < P::lanePreview + trackCount)
    {
        ApplyLanePreview (id - P::lanePreview, value);
        return;
    }
    ApplyLaneParameter (id, suspend);
    (void) value;
}

void VXDSoftwareKernel::ApplyTargets (int id, float value) noexcept
{
    if (parameterMapper == nullptr)
        return;
    ParameterMapperInterface& mapper = *parameterMapper;
    ParameterTargetList targets;
    int displayIndex = 0;
    float shown = value;
    int unit = 0;
    mapper.ResolveParameter (id, value, targets, displayIndex, shown, unit);
    for (int i = 0; i < maxParameterTargets; ++i)
    {
        const ParameterTarget& target = targets[(size_t) i];
        if (! target.IsValid())
            return;
        switch (target.kind)
        {
            case ParameterTarget::moduleParameter:
                ApplyModuleTarget (target, displayIndex == i, id);
                break;
            case ParameterTarget::typedField:
                ApplyTypedTarget (target);
                if (displayIndex == i)
                    mapper.StoreDisplayValue (id, shown, unit);
                break;
            default:
                ApplyConnectionTarget (target);
                break;
        }
    }
}

void VXDSoftwareKernel::ApplyModuleTarget (const ParameterTarget& target, bool display, int id) noexcept
{
    ModuleInstance* record = nullptr;
    if (target.track > 0)
    {
        const int slot = target.track - 1;
        // A track whose program is not built has nothing to change.
        if (slot >= trackCount || (programs[slot].GetFlagWord() & Program::runningBit) == 0)
            return;
        record = programs[slot].GetInstanceRecord (target.instance);
    }
    else
    {
        record = globalInstances.GetRecord (target.instance);
    }
    if (record == nullptr)
        return;

    const int kind = ModuleInstanceTable::GetKind (target.instance);
    ParameterReport report;
    ModuleParameterHandlers::Set (kind, target.value, target.column, report, ModuleStateWords (*record),
                                  ModuleHandlerContext::FromGlobals (*engineData));

    if (target.track == 0 && target.instance == VXDGlobalInstances::kernelSettings)
    {
        const ModuleStateWords settings (*record);
        constexpr int tempoColumn = 4;
        constexpr int syncColumn = 8;
        constexpr int followsExternalTempo = 1;
        if (target.column == tempoColumn)
        {
            projectTempo = settings.GetFloat (GlobalKernelSettingsWords::tempo);
            if (settings.GetInt (GlobalKernelSettingsWords::sync) != followsExternalTempo)
                SetTempo (projectTempo);
        }
        else if (target.column == syncColumn && target.value != followsExternalTempo)
        {
            SetTempo (projectTempo);
        }
    }

    // A kind without a SET handler has nothing to show; the resolution's value stays.
    if (display && parameterMapper != nullptr && ModuleParameterHandlers::HasSetHandler (kind))
        parameterMapper->StoreDisplayValue (id, report.displayValue, report.unit);
}

void VXDSoftwareKernel::ApplyTypedTarget (const ParameterTarget& target) noexcept
{
    ModuleInstance* record = GetInstanceRecord (target.track, target.instance);
    if (record == nullptr)
        return;
    const int kind = ModuleInstanceTable::GetKind (target.instance);
    ModuleParamDescriptor descriptor;
    if (! engineData->catalogue->GetParamDescriptor (kind, target.column, descriptor)
        || descriptor.size > sizeof (target.typed.value))
        return;
    if (uint8_t* field = record->GetDspBytes (descriptor.offset, descriptor.size))
    {
        std::memcpy (field, target.typed.value, descriptor.size);
        ++engineData->sampleDataChangeCounter;
    }
}

void VXDSoftwareKernel::ApplyConnectionTarget (const ParameterTarget& target) noexcept
{
    const int slot = target.track - 1;
    if (slot < 0 || slot >= trackCount || ! programs[slot].IsRunning())
        return;
    VXDProgram& program = programs[slot];
    const int index = program.GetManager().IndexOfEndpoints (target.instance, target.column, 0, target.destinationInstance,
                                                            target.destinationPort);
    if (index >= 0)
        program.SetConnectionValue (0, index, target.value);
}

void VXDSoftwareKernel::ApplyTransport (float value) noexcept
{
    const int request = ToInt (value);
    const bool recording = ReadParameter (P::record) != 0.0f;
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
            SetKernelParameter (P::record, 0.0f);
        sequencer.Pause();
    }
    else if (request == 0)
    {
        if (recording)
            SetKernelParameter (P::record, 0.0f);
        sequencer.Stop();
        SilenceAllTracks();
        if (host != nullptr)
            for (int t = 0; t < trackCount; ++t)
                for (int lane = 0; lane < snapshotLaneCount; ++lane)
                    if (sequencer.HasLaneData (t, lane))
                        host->ResendLaneParameter (t, lane);
    }
    else
    {
        return;
    }

    if (ReadParameter (P::songMode) != 0.0f && patternReader != nullptr)
    {
        if (request == 0)
            SetKernelParameter (P::songPosition, 0.0f);
        else if (request == 1)
        {
            const int next = ToInt (ReadParameter (P::songPosition)) + 1;
            SetKernelParameter (P::songPosition, next < (int) patternReader->GetSongChainLength() ? (float) next : 0.0f);
        }
    }
}

void VXDSoftwareKernel::ApplySongPosition (int position, bool) noexcept
{
    if (ReadParameter (P::songMode) == 0.0f || patternReader == nullptr || position < 0 || position > 255)
        return;
    const uint8_t entry = patternReader->GetSongChainEntry ((uint8_t) position);
    if (entry == 0xff)
        return;
    SetKernelParameter (P::nextBankSelection, (float) (entry / 16));
    SetKernelParameter (P::nextPatternSelection, (float) (entry % 16));
}

void VXDSoftwareKernel::ApplyNextBank (float value) noexcept
{
    if (ReadParameter (P::erase) != 0.0f)
    {
        SendControlEvent (P::bankButton + std::clamp (ToInt (value), 0, 3), 144, ToInt (value), 64);
        return;
    }
    if (! (value >= 0.0f))
        return;
    const int bank = ToInt (value);
    if (bank < 4 && Round (ReadParameter (P::nextBank) * 3.0f) != bank)
        SetHostParameter (P::nextBank, (float) bank / 3.0f);
    if (ReadParameter (P::selectionSwitchMode) == 0.0f)
    {
        const float pattern = ReadParameter (P::nextPatternSelection);
        SetKernelParameter (P::nextPatternSelection, pattern < 0.0f ? (float) CurrentPattern() : pattern);
    }
}

void VXDSoftwareKernel::ApplyNextPattern (float value) noexcept
{
    if (ReadParameter (P::erase) != 0.0f)
    {
        SendControlEvent (P::patternButton + std::clamp (ToInt (value), 0, 15), 144, ToInt (value), 64);
        return;
    }
    if (! (value >= 0.0f))
        return;
    const int pattern = ToInt (value);
    const int bank = ToInt (ReadParameter (P::nextBankSelection));
    if (bank >= 0 && bank < 4 && Round (ReadParameter (P::nextBank) * 3.0f) != bank)
        SetHostParameter (P::nextBank, (float) bank / 3.0f);
    if (pattern < 16 && Round (ReadParameter (P::nextPattern) * 15.0f) != pattern)
        SetHostParameter (P::nextPattern, (float) pattern / 15.0f);
    if (pattern < 16)
        sequencer.SelectPattern (pattern, bank >= 0 && bank < 4 ? bank : SequencerEngine::noPending);
}

void VXDSoftwareKernel::ApplyLaneParameter (int id, bool suspend) noexcept
{
    int track = 0;
    int lane = 0;
    if (suspend && LaneOf (id, ReadParameter (P::selectedDrum), track, lane))
    {
        const int enable = lanesEnableFirst + P::laneCount * track + lane;
        if (ReadParameter (enable) != 0.0f)
        {
            sequencer.SuspendLane (enable);
            SetStoredParameter (enable, 0.0f);
        }
        return;
    }
    if (id >= lanesEnableFirst && id <= lanesEnableLast && ReadParameter (id) == 0.0f && host != nullptr)
        host->ResendLaneParameter ((id - lanesEnableFirst) / P::laneCount, (id - lanesEnableFirst) % P::laneCount);
}

void VXDSoftwareKernel::ReapplyLanesLeftEmpty (int oldBank, int oldPattern, int newBank, int newPattern) noexcept
{
    if (host == nullptr || patternReader == nullptr)
        return;
    for (int t = 0; t < trackCount; ++t)
        for (int lane = 0; lane < snapshotLaneCount; ++lane)
            if (patternReader->LaneHasData ((uint8_t) oldBank, (uint8_t) oldPattern, (uint8_t) t, (uint8_t) lane)
                && ! patternReader->LaneHasData ((uint8_t) newBank, (uint8_t) newPattern, (uint8_t) t, (uint8_t) lane))
                host->ResendLaneParameter (t, lane);
}

void VXDSoftwareKernel::StartRecordingSnapshot() noexcept
{
    if (patternReader != nullptr)
        copier->RequestCopy (patternReader->GetData());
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

void VXDSoftwareKernel::SaveTrackFlags (int first, uint8_t* saved) noexcept
{
    for (int t = 0; t < trackCount; ++t)
        saved[t] = ReadParameter (first + t) != 0.0f ? 1 : 0;
}

void VXDSoftwareKernel::ClearTrackFlags (int first) noexcept
{
    for (int t = 0; t < trackCount; ++t)
        if (ReadParameter (first + t) != 0.0f)
            SetKernelParameter (first + t, 0.0f);
}

void VXDSoftwareKernel::RestoreTrackFlags (int first, const uint8_t* saved) noexcept
{
    for (int t = 0; t < trackCount; ++t)
    {
        const float wanted = saved[t] != 0 ? 1.0f : 0.0f;
        if (ReadParameter (first + t) != wanted)
            SetKernelParameter (first + t, wanted);
    }
}

void VXDSoftwareKernel::ApplyPadMode (int mode) noexcept
{
    if (ReadParameter (P::erase) != 0.0f && mode != padModePlay)
    {
        // Leaving erase here must not bring the mode saved with it back.
        padModeBeforeErase = 0;
        SetKernelParameter (P::erase, 0.0f);
    }
    const int previous = previousPadMode;
    switch (mode)
    {
        case padModePlay:
            if (previous == padModeSolo)
            {
                SaveTrackFlags (P::trackSolo, savedSolo);
                solosSaved = true;
                ClearTrackFlags (P::trackSolo);
            }
            else if (previous == padModeMute)
            {
                SaveTrackFlags (P::trackMute, savedMute);
                mutesSaved = true;
                ClearTrackFlags (P::trackMute);
            }
            break;

        case padModeBanks:
        {
            if (previous == padModeSolo)
            {
                SaveTrackFlags (P::trackSolo, savedSolo);
                solosSaved = true;
            }
            else if (previous == padModeMute)
            {
                SaveTrackFlags (P::trackMute, savedMute);
                mutesSaved = true;
            }
            if (patternReader != nullptr)
            {
                const int bank = CurrentBank();
                const int pattern = CurrentPattern();
                uint8_t numerator = 4, denominator = 4;
                patternReader->GetTimeSignature ((uint8_t) bank, (uint8_t) pattern, numerator, denominator);
                const int resolution = std::min<int> (patternReader->GetPatternResolution ((uint8_t) bank, (uint8_t) pattern),
                                                      PatternHeader::maxResolution);
                const double stepsPerBar = (double) std::max<int> (numerator, 1) * 4.0 / (double) std::max<int> (denominator, 1)
                                         * (double) StepsPerQuarterTable[resolution];
                const int length = patternReader->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
                barsOnEntry = std::max (1, stepsPerBar > 0.0 ? (int) ((double) length / stepsPerBar) : 1);
            }
            break;
        }

        case padModeMute:
        case padModeSolo:
        {
            // One of mute and solo is shown on the pads; the other is put away.
            const bool solo = mode == padModeSolo;
            const int away = solo ? P::trackMute : P::trackSolo;
            const int shown = solo ? P::trackSolo : P::trackMute;
            uint8_t* awaySaved = solo ? savedMute : savedSolo;
            uint8_t* shownSaved = solo ? savedSolo : savedMute;
            bool& awayIsSaved = solo ? mutesSaved : solosSaved;
            bool& shownIsSaved = solo ? solosSaved : mutesSaved;
            if (! awayIsSaved && previous != mode)
            {
                SaveTrackFlags (away, awaySaved);
                awayIsSaved = true;
            }
            ClearTrackFlags (away);
            if (previous == padModeBanks)
            {
                for (int t = 0; t < trackCount; ++t)
                    if (shownSaved[t] != 0)
                    {
                        shownSaved[t] = 0;
                        if (ReadParameter (shown + t) != 0.0f)
                            SetKernelParameter (shown + t, 0.0f);
                    }
            }
            else if (shownIsSaved)
            {
                RestoreTrackFlags (shown, shownSaved);
                shownIsSaved = false;
            }
            break;
        }

        default:
            break;
    }
    previousPadMode = mode;
}

void VXDSoftwareKernel::ApplyTap() noexcept
{
    const bool counting = ToInt (ReadParameter (P::syncMode)) == 1 || ReadParameter (P::followHostTempo) == 0.0f;
    double average = 0.0;
    if (tapTempo.Tap (platform::PerformanceCounter::QueryCounter(), platform::PerformanceCounter::QueryFrequency(), counting, average))
        SetKernelParameter (P::tempo, (float) ((average - TapTempo::minimumBpm) / (TapTempo::maximumBpm - TapTempo::minimumBpm)));
    else
        SetStoredParameter (P::bpmSpeed, GetTempo());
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
            else if (ReadParameter (knob) == 0.0f)
                setBypass (record, false);
        }
    constexpr int globalKnobs[VXDGlobalInstances::effectCount] = { 753, 765, 729, 741 };
    for (int e = 0; e < VXDGlobalInstances::effectCount; ++e)
    {
        ModuleInstance* record = globalInstances.GetRecord (VXDGlobalInstances::firstEffect + e);
        if (all)
            setBypass (record, true);
        else if (ReadParameter (globalKnobs[e]) == 0.0f)
            setBypass (record, false);
    }
}

void VXDSoftwareKernel::ApplyPageButton (int direction) noexcept
{
    if (patternReader == nullptr)
        return;
    const int bank = CurrentBank();
    const int pattern = CurrentPattern();
    int length = patternReader->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
    bool lengthChanged = false;

    if (ToInt (ReadParameter (P::shift)) == padModeBanks)
    {
        uint8_t numerator = 4, denominator = 4;
        patternReader->GetTimeSignature ((uint8_t) bank, (uint8_t) pattern, numerator, denominator);
        const int resolution = std::min<int> (patternReader->GetPatternResolution ((uint8_t) bank, (uint8_t) pattern),
                                              PatternHeader::maxResolution);
        const int stepsPerBar = std::max (1, (int) ((double) std::max<int> (numerator, 1) * 4.0
                                                    / (double) std::max<int> (denominator, 1) * (double) StepsPerQuarterTable[resolution]));
        const int bars = std::max (1, length / stepsPerBar);
        const int newBars = bars + direction;
        const int newLength = stepsPerBar * newBars;
        if (newBars != 0 && newLength >= PatternHeader::minLength && newLength <= PatternHeader::maxLength)
        {
            patternReader->SetPatternLength ((uint8_t) bank, (uint8_t) pattern, (uint8_t) newLength);
            if (newBars > bars)
            {
                PatternStore& store = patternReader->GetPatternStore();
                const int sourceBars = std::max (1, bars == 1 ? 1 : barsOnEntry);
                for (int bar = bars; bar < newBars; ++bar)
                {
                    const int from = bars == 1 ? 0 : bar % sourceBars;
                    for (int t = 0; t < trackCount; ++t)
                        for (int i = 0; i < stepsPerBar; ++i)
                        {
                            const int target = bar * stepsPerBar + i;
                            const int source = from * stepsPerBar + i;
                            if (target < PatternHeader::maxLength && source < PatternHeader::maxLength)
                                std::memcpy (&store.GetStep (bank, pattern, t, target), &store.GetStep (bank, pattern, t, source),
                                             sizeof (PatternStep));
                        }
                }
            }
            SetKernelParameter (P::patternLength, (float) newLength);
            length = newLength;
            lengthChanged = true;
        }
    }

    int page = ToInt (ReadParameter (P::shownStepPage));
    const int pages = std::max (1, (length + 15) / 16);
    if (lengthChanged || page + direction < 0)
        page = (length - 1) / 16;
    else if (page + direction >= pages)
        page = 0;
    else
        page += direction;
    if (page >= 0 && page <= 3)
        SetStoredParameter (P::shownStepPage, (float) page);
}

void VXDSoftwareKernel::ApplyLanePreview (int track, float value) noexcept
{
    if (patternReader == nullptr)
        return;
    float (&snapshot)[snapshotLaneCount] = laneSnapshot[track];
    if (! (value >= 0.0f))
    {
        for (int lane = 0; lane < snapshotLaneCount; ++lane)
            if (snapshot[lane] != emptySnapshot)
            {
                SetKernelParameter (LaneParameterId (lane, track), snapshot[lane]);
                snapshot[lane] = emptySnapshot;
            }
        return;
    }

    const int code = ToInt (value);
    for (int lane = 0; lane < snapshotLaneCount && snapshot[lane] == emptySnapshot; ++lane)
        snapshot[lane] = ReadParameter (LaneParameterId (lane, track));

    const int bank = CurrentBank();
    const int pattern = CurrentPattern();
    const int pageBase = 16 * std::clamp (ToInt (ReadParameter (P::shownStepPage)), 0, 3);
    const uint32_t held = (uint32_t) std::max (0, ToInt (ReadParameter (P::heldSteps)));
    const bool playing = sequencer.IsPlaying();
    for (int i = 0; i < 16; ++i)
    {
        if ((held & (1u << i)) == 0)
            continue;
        const uint8_t step = (uint8_t) (pageBase + i);
        for (int lane = 0; lane < laneCodeCount; ++lane)
        {
            if (playing && lane != code)
                continue;
            if (lane == velocityLaneCode)
            {
                const uint8_t velocity = patternReader->GetStepVelocity ((uint8_t) bank, (uint8_t) pattern, step, (uint8_t) track);
                SetKernelParameter (P::trackVelocity + track, (float) velocity / 127.0f);
                continue;
            }
            if (lane >= snapshotLaneCount)
                continue;
            const float laneValue = patternReader->GetLaneValue ((uint8_t) lane, (uint8_t) bank, (uint8_t) pattern, (uint8_t) track, step, 0);
            if (laneValue >= 0.0f)
                SetKernelParameter (LaneParameterId (lane, track), laneValue);
        }
    }
}

} // namespace NORVELL_VEXEL
