#include "VXDAudioProcessor.h"

#include "VXDAudioExport.h"

#include "VXD/parameters/ParameterId.h"
#include "VXDControlEventHandler.h"
#include "VXDControllerEditState.h"
#include "VXD/commands/VXDEffectKnobNameTable.h"
#include "VXDEditorFactory.h"
#include "VXDMillisecondClock.h"
#include "VXDModuleLibrarySetter.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXDParameterMapper.h"
#include "VXDParameterSetter.h"
#include "VXDProcessWideObjects.h"

#include "controller/VXDHWMapper.h"
#include "controller/VXDHWMsgManager.h"
#include "controller/VXDMidiClockInManager.h"
#include "controller/VXDMidiInputs.h"
#include "controller/VXDTimer.h"
#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/commands/VXDProgressMessages.h"
#include "VXD/commands/VXDKernelEventDispatcher.h"
#include "VXD/commands/VXDPresetLoader.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/commands/VXDUndoableAction.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/kernel/VXDPatternInfoCopier.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/UIToUICmdSender.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDSettingsFile.h"
#include "VXD/streaming/StreamFacade.h"
#include "platform/dialogs/MessageThreadDialogs.h"
#include "platform/win/ScopedFlushToZero.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr int midiClockMode = 1;

constexpr const char* lastControllerKey = "last_controller";
/** How often the message thread takes the audio thread's stored writes. */
constexpr int storedWritePeriodMs = 10;

ParameterSetFlags Flags (bool gui, bool kernel, bool controller, bool host, bool record, bool force, bool assign,
                         bool kernelArgument, bool undo) noexcept
{
    return ParameterSetFlags { gui, kernel, controller, host, record, force, assign, kernelArgument, undo };
}

/** Takes the audio thread's stored writes on the message thread between its other work. */
class StoredWriteTimer final : public juce::Timer
{
public:
    explicit StoredWriteTimer (VXDUIEventHost& owner) noexcept : processor (owner) {}
    void timerCallback() override { processor.ApplyPendingParameterWrites(); }

private:
    VXDUIEventHost& processor;
};
} // namespace

//==============================================================================
VXDAudioProcessor* VXDAudioProcessor::Create (bool isStandalone)
{
    auto processor = std::make_unique<VXDAudioProcessor>();
    processor->standalone = isStandalone;
    if (! processor->Initialise())
        return nullptr;
    return processor.release();
}

VXDAudioProcessor::VXDAudioProcessor()
    : NorvellAudioFilter (hostParameterCount),
      parameterSetter (std::make_unique<VXDParameterSetter> (*this)),
      controlEvents (std::make_unique<VXDControlEventHandler> (*this, *this)),
      controllerFlags (new uint8_t[parameterCount] {}),
      undoManager (100, 10)
{
    transportFollower.StartClock();
    setPlayConfigDetails (inputChannelCount, outputChannelCount, 44100.0, 512);

    if (GetLiveInstanceCount() == 1)
        VXDProcessWideObjects::Create();
    else if (GetLiveInstanceCount() > maxLiveInstancesWithAudio)
        audioPathEnabled = false; // the fifth and every further open instance renders nothing

    // Track mutes and solos, and the loop mode, are shown on the controller
    // when the host automates them.
    for (int id = P::trackMute; id < P::trackSolo + P::trackCount; ++id)
        controllerFlags[(size_t) id] = 1;
    controllerFlags[(size_t) P::loopMode] = 1;

    editState = std::make_unique<VXDControllerEditState> (*this, *this, VXDMillisecondClock::GetSystemClock());

    for (int c = 0; c < maxOutputChannels; ++c)
    {
        renderRows[c] = renderBuffer + c * subBlockFrames;
        leftoverRows[c] = leftoverBuffer + c * subBlockFrames;
    }
}

VXDAudioProcessor::~VXDAudioProcessor()
{
    clockInManager.reset();
    if (eventManager != nullptr)
        eventManager->StopAudioExporter();
    if (! standalone)
        startProject.StoreCurrent();

    if (kernel != nullptr)
    {
        kernel->SetControllerEditState (nullptr);
        kernel->SetParameterMapper (nullptr);
    }
    editState.reset();
    storedWriteTimer.reset();
    blinkTimer.reset();
    hwMessageManager.reset();
    parameterMapper.reset();
    if (filterManager0 != nullptr)
        filterManager0->SetProgressSink (nullptr);
    progressMessages.reset();
    eventManager.reset();
    if (kernel != nullptr)
        kernel->SetParameterReader (nullptr);
    chunkManager.reset();
    commandSender.reset();
    parameterHandler.reset();
    eventDispatcher.reset();
    if (filterManager0 != nullptr && projectWatcher != nullptr)
        filterManager0->RemoveListener (projectWatcher.get());
    filterManager0.reset();
    filterManager1.reset();

    if (GetLiveInstanceCount() == 1)
        VXDProcessWideObjects::Destroy();
    outputSelectorListeners.clear();
    // The clock-out manager, the record manager, the undo manager and the
    // event queue follow as members; the base then deletes the kernel.
}

//==============================================================================
bool VXDAudioProcessor::Initialise()
{
    if (! NorvellAudioFilter::Initialise())
        return false;

    // The kernel's shared engine data, and the record manager bound to it.
    engineData = &kernel->GetEngineData();
    recordManager.Bind (this, kernel.get());
    outputSelectorListeners.push_back (&recordManager);

    // Shown values and texts come from the module parameter handlers, as the kernel's do.
    parameterMapper = std::make_unique<VXDParameterMapper>();
    parameterMapper->SetEngineData (engineData);
    parameterMapper->SetModuleParameterSetter (&VXDModuleLibrarySetter::GetShared());
    kernel->SetParameterMapper (parameterMapper.get());
    kernel->BindProcessor (this, this);
    kernel->SetControllerEditState (editState.get());
    kernel->SetMidiRecordManager (&recordManager);

    // The store keeps the instance number as parameter 3833; effect knobs are named from the effect descriptors.
    parameterHandler = std::make_unique<VXDParameterHandler> (GetInstanceNumber());
    parameterHandler->SetEffectKnobNames (&VXDEffectKnobNameTable::GetShared());

    // The shared preset manager, this instance's chunk manager and its two filter managers.
    presetManager = VXDPresetManager::GetInstance();
    chunkManager = std::make_unique<VXDPresetChunkManager> (*parameterHandler);
    filterManager0 = std::make_unique<VXDPresetFilterManager>();
    filterManager0->Init (chunkManager.get(), presetManager, 0, nullptr);
    filterManager1 = std::make_unique<VXDPresetFilterManager>();
    filterManager1->Init (chunkManager.get(), presetManager, 1, nullptr);
    // Whatever makes another project current (a load, a save as a new
    // project, a state), the controller's screen shows its name.
    projectWatcher = std::make_unique<CurrentProjectWatcher> (*this);
    filterManager0->AddListener (projectWatcher.get());

    // The GUI's event manager and what hangs off it: progress messages, the
    // stored-values timer and the dispatcher of the kernel's events.
    commandSender = std::make_unique<UIToUICmdSender>();
    eventManager = std::make_unique<VXDUIEventManager> (*this, kernel->GetProxy(), parameterMapper.get(), *chunkManager, presetManager,
                                                        *filterManager0, *filterManager1, *commandSender, midiManager,
                                                        *parameterHandler, *engineData);
    eventManager->SetAudioExportTarget (this);
    progressMessages = std::make_unique<VXDProgressMessages> (eventManager->GetGuiMessageRelay());
    filterManager0->SetProgressSink (progressMessages.get());
    storedWriteTimer = std::make_unique<StoredWriteTimer> (*this);
    storedWriteTimer->startTimer (storedWritePeriodMs);
    parameterMapper->SetChunkManager (chunkManager.get());
    eventDispatcher = std::make_unique<VXDKernelEventDispatcher> (kernel->GetProxy(), *commandSender, *eventManager, *this);
    patternReader = &chunkManager->GetPatternReader();

    // The controller model the settings choose.
    ApplyControllerModel();

    // The controller link, the blink timer and the MIDI clock in and out.
    hwMessageManager = std::make_unique<VXDHWMsgManager> (*this, GetHWMapper());
    blinkTimer = std::make_unique<VXDTimer>();
    blinkTimer->startTimer (VXDTimer::periodMs);
    clockInManager = std::make_unique<VXDMidiClockInManager> (VXDMidiInputs::GetInstance());
    clockInManager->SetParameterSource (eventManager.get());
    clockOutManager.Init (this, engineData);
    outputSelectorListeners.push_back (&clockOutManager);
    engineData->clockOutput = &clockOutLink;

    // The project the instance starts with.
    if (! standalone)
        startProject.Select();
    // The start project goes to the kernel as soon as the message loop runs
    // (a project or state loaded before then takes this request over).
    eventManager->RequestProjectSend();
    // The host reads the texts of the values the instance starts with before the first block.
    eventManager->RefreshDisplayValues();

    // The engine clock runs from here on.
    transportFollower.StartClock();
    return true;
}

void VXDAudioProcessor::ApplyControllerModel()
{
    const VXDSettingsFile settings (NorvellFindFolder::GetInstance()->GetLastControllerPrefsFile());
    const int stored = settings.GetIntValue (lastControllerKey, 0);
    const int choice = (int) GetParameter (P::controllerGuiChoice);
    SetParameterWithFlags (P::controllerModel, (float) (choice == 2 ? stored : choice),
                           Flags (true, false, false, false, false, false, true, true, true));
}

bool VXDAudioProcessor::StoreTrackProgram (int track, const TrackProgramBuilder& source)
{
    VXDProgramPreset* program = chunkManager != nullptr ? chunkManager->GetTrackProgram (track) : nullptr;
    if (program == nullptr || eventManager == nullptr)
        return false;
    StoredTrackProgram::Store (source, *program);
    for (const auto& [id, value] : StoredTrackProgram::KnobSettings (*program, track))
        eventManager->SetParameter (id, value, false, true, false, false, false, false, false);
    chunkManager->GetUpgrade().SyncTrackParameters (track - 1, filterManager0 != nullptr ? filterManager0->GetCurrentPreset() : nullptr);
    return true;
}

void VXDAudioProcessor::WritePresetIdentifier (juce::MemoryBlock& block) { startProject.WriteIdentifier (block); }

bool VXDAudioProcessor::RestorePresetFromState (const juce::MemoryBlock& block) { return startProject.RestoreFromState (block); }

//==============================================================================
bool VXDAudioProcessor::hasEditor() const
{
    const VXDEditorFactory* factory = VXDEditorFactory::Get();
    return factory != nullptr && factory->MakesEditor();
}

juce::AudioProcessorEditor* VXDAudioProcessor::createEditor()
{
    // Without an editor the kernel's editor-open flag stays clear and nothing
    // is mirrored to a GUI.
    VXDEditorFactory* factory = VXDEditorFactory::Get();
    juce::AudioProcessorEditor* editor = factory != nullptr && factory->MakesEditor() ? factory->CreateEditor (*this) : nullptr;
    if (editor != nullptr)
    {
        editorOpen = true;
        if (kernel != nullptr)
            kernel->SetGuiEcho (true);
    }
    return editor;
}

void VXDAudioProcessor::EditorClosed()
{
    editorOpen = false;
    NorvellAudioFilter::EditorClosed();
}

void VXDAudioProcessor::BindKernelReaders()
{
    kernel->SetPatternReader (patternReader);
    kernel->SetParameterReader (eventManager.get());
}

//==============================================================================
// Parameters and names.

float VXDAudioProcessor::GetParameter (int id)
{
    return eventManager != nullptr ? eventManager->GetParameter (id) : 0.0f;
}

const juce::String VXDAudioProcessor::getParameterName (int index)
{
    return parameterMapper != nullptr ? parameterMapper->GetParameterName (index) : juce::String();
}

const juce::String VXDAudioProcessor::getParameterText (int index)
{
    return parameterMapper != nullptr ? parameterMapper->GetParameterText (index) : juce::String();
}

juce::String VXDAudioProcessor::GetParameterTextForValue (int id, float value)
{
    return parameterMapper != nullptr ? parameterMapper->GetParameterTextForValue (id, value) : juce::String();
}

juce::String VXDAudioProcessor::GetParameterNameText (int id)
{
    return getParameterName (id);
}

juce::String VXDAudioProcessor::GetParameterValueText (int id)
{
    return getParameterText (id);
}

void VXDAudioProcessor::GetParameterNameChars (int id, char* buffer, int* length)
{
    if (buffer != nullptr && parameterMapper != nullptr)
        parameterMapper->GetParameterNameChars (id, buffer, length);
}

void VXDAudioProcessor::MarkScreenTextTime() noexcept
{
    if (editState != nullptr)
        editState->MarkScreenTextTime();
}

NorvellPreset* VXDAudioProcessor::GetCurrentPreset() const noexcept
{
    return filterManager0 != nullptr ? filterManager0->GetCurrentPreset() : nullptr;
}

void VXDAudioProcessor::CurrentProjectWatcher::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    if (type == NorvellPresetFilterManagerListener::currentProjectReplaced)
        processor.RefreshPresetTexts();
}

void VXDAudioProcessor::RefreshPresetTexts() { presetTexts.Publish (GetCurrentPreset()); }

void VXDAudioProcessor::GetPresetDisplayText (char* buffer, int* length) { presetTexts.CopyDisplayText (buffer, length); }

void VXDAudioProcessor::GetPresetName (char* buffer, int* length) { presetTexts.CopyName (buffer, length); }

int VXDAudioProcessor::GetPatternLength (int bank, int pattern)
{
    if (patternReader == nullptr || bank < 0 || bank > 3 || pattern < 0 || pattern > 15)
        return 0;
    return patternReader->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
}

void VXDAudioProcessor::SetPatternLength (int bank, int pattern, int length)
{
    if (patternReader != nullptr && bank >= 0 && bank <= 3 && pattern >= 0 && pattern <= 15 && length >= 1 && length <= 64)
        patternReader->SetPatternLength ((uint8_t) bank, (uint8_t) pattern, (uint8_t) length);
}

KernelMessage* VXDAudioProcessor::AllocOutgoing (int bytes)
{
    return kernel != nullptr ? kernel->AllocOutgoing (bytes) : nullptr;
}

void VXDAudioProcessor::setParameter (int index, float value)
{
    if (messageThread.IsCurrentThread())
    {
        SetHostParameter (index, value, true);
        return;
    }
    // While an audio export runs, its own thread runs the engine and is the
    // one writer of what the engine's thread writes: the host's real-time
    // writes are refused then, as the controller's events are. The export
    // waits for a write that had already begun.
    hostWritesInFlight.fetch_add (1);
    if (! exportRunning.load())
        SetHostParameter (index, value, false);
    hostWritesInFlight.fetch_sub (1);
}

void VXDAudioProcessor::SetHostParameter (int index, float value, bool messageThread)
{
    if (index >= 0 && index < hostParameterCount)
    {
        if (messageThread)
        {
            // Host changes on the message thread take the GUI road: stored at
            // once and sent to the kernel, which applies them in its next
            // block. Without an editor there is no GUI echo to ask for.
            if (eventManager != nullptr)
                eventManager->SetParameter (index, value, true, true, true, controllerFlags[(size_t) index] != 0,
                                            kernel != nullptr && kernel->GetGuiEcho(), false, false);
            return;
        }
        const bool echo = kernel != nullptr && kernel->GetGuiEcho();
        SetParameterWithFlags (index, value,
                               Flags (echo, true, controllerFlags[(size_t) index] != 0, false, false, false, true, true, true));
    }
    else if (index == P::syncMode)
    {
        SetParameterWithFlags (index, value, Flags (true, true, true, false, false, false, true, true, true));
    }
}

//==============================================================================
// The flagged setter and what it reaches.

void VXDAudioProcessor::SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags)
{
    parameterSetter->SetParameterWithFlags (id, value, flags);
}

void VXDAudioProcessor::StoreParameter (int id, float value)
{
    if (eventManager == nullptr)
        return;
    if (messageThread.IsCurrentThread())
    {
        eventManager->SetParameter (id, value, false, true, false, false, false, false, false);
        return;
    }
    // Off the message thread only the store's word changes here: the records
    // the value drives (and an effect kind's queue B commands) are the
    // message thread's, which applies the write in turn.
    parameterHandler->SetValue (id, value);
    storedWrites->Post (id, value);
}

void VXDAudioProcessor::ApplyPendingParameterWrites()
{
    // A record change applied here may store values itself; those must not
    // drain again. While a loader reads a project into the records, the
    // writes wait for it: they are the host's for the project that comes.
    if (applyingStoredWrites || eventManager == nullptr || ! messageThread.IsCurrentThread())
        return;
    if (const VXDPresetLoader* loader = eventManager->GetLoaderThread(); loader != nullptr && ! loader->HasWorkReturned())
        return;
    applyingStoredWrites = true;
    storedWrites->Drain (*this);
    applyingStoredWrites = false;
}

void VXDAudioProcessor::SupersedePendingWrite (int id)
{
    if (messageThread.IsCurrentThread())
        storedWrites->Supersede (id);
}

void VXDAudioProcessor::ApplyStoredWrite (int id, float value, bool latest)
{
    // Only the id's last write stores its value again: an earlier one would
    // show the audio thread an old value for a moment.
    eventManager->ApplyStoredWrite (id, value, latest);
}

void VXDAudioProcessor::OfferAssignEntry (int type, int value)
{
    if (editState != nullptr)
        editState->AddAssignEntry (type, value);
}

void VXDAudioProcessor::ApplyKernelParameter (int id, float value, bool argument)
{
    if (kernel != nullptr)
        kernel->ApplyParameter (id, value, argument);
}

void VXDAudioProcessor::RecordLaneAutomation (int id, float value)
{
    if (kernel != nullptr)
        kernel->RecordAutomation (id, value);
}

void VXDAudioProcessor::SuspendLane (int id)
{
    if (kernel != nullptr)
        kernel->AddSuspendedLane (id);
}

uint64_t VXDAudioProcessor::GetCurrentStepLaneMask (int track)
{
    // The lane mask of the step last reported as playing (3137) of the current
    // pattern; the kernel's sequencer will answer this itself once it has one.
    const int bank = VXDControlEventHandler::IntOf (GetParameter (P::currentBank), -1);
    const int pattern = VXDControlEventHandler::IntOf (GetParameter (P::currentPattern), -1);
    const int step = std::max (VXDControlEventHandler::IntOf (GetParameter (P::playPosition), 0), 0);
    if (patternReader == nullptr || bank < 0 || bank > 3 || pattern < 0 || pattern > 15 || track < 0 || track > 15 || step > 63)
        return 0;
    return patternReader->GetPatternStore().GetStep ((uint8_t) bank, (uint8_t) pattern, (uint8_t) track, (uint8_t) step).GetLaneMask();
}

int64_t VXDAudioProcessor::GetSubBlockCounter()
{
    return kernel != nullptr ? kernel->GetSubBlockCounter() : 0;
}

float VXDAudioProcessor::GetFramesPerMillisecond()
{
    return engineData != nullptr ? engineData->framesPerMillisecond : 0.0f;
}

bool VXDAudioProcessor::IsHostNotificationPending (int id) const noexcept
{
    return parameterSetter->IsHostNotificationPending (id);
}

void VXDAudioProcessor::ClearHostNotificationPending (int id)
{
    parameterSetter->ClearHostNotificationPending (id);
}

void VXDAudioProcessor::BeginParameterGesture (int id)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    if (id >= 0 && id < hostParameterCount)
        beginParameterChangeGesture (id);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void VXDAudioProcessor::EndParameterGesture (int id)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    if (id >= 0 && id < hostParameterCount)
        endParameterChangeGesture (id);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void VXDAudioProcessor::ClearPendingGesture (int id) noexcept
{
    parameterSetter->ClearHostNotificationPending (id);
}

void VXDAudioProcessor::NotifyHostParameterChanged (int id, float value)
{
    if (id >= 0 && id < hostParameterCount)
        sendParamChangeMessageToListeners (id, value);
}

void VXDAudioProcessor::NotifyControllerParameter (int id, float value) { controllerLink.NotifyParameter (id, value); }

bool VXDAudioProcessor::IsPerformanceEffectParameter (int id) noexcept
{
    return VXDParameterSetter::IsPerformanceEffectParameter (id);
}

bool VXDAudioProcessor::IsUndoableParameter (int id) noexcept
{
    return VXDParameterSetter::IsUndoableParameter (id);
}

bool VXDAudioProcessor::IsShownOnControllerScreen (int id) noexcept
{
    return VXDParameterSetter::IsShownOnControllerScreen (id);
}

//==============================================================================
// Automation lanes.

bool VXDAudioProcessor::GetAutomationLane (int id, AutomationLane& lane) noexcept { return parameterSetter->GetAutomationLane (id, lane); }
void VXDAudioProcessor::SetLaneAutomationEnabled (int id, bool enabled) noexcept { parameterSetter->SetLaneAutomationEnabled (id, enabled); }
bool VXDAudioProcessor::IsLaneAutomationEnabled (int id) noexcept { return parameterSetter->IsLaneAutomationEnabled (id); }
bool VXDAudioProcessor::IsLaneAutomated (int track, int lane) noexcept { return parameterSetter->IsLaneAutomated (track, lane); }
void VXDAudioProcessor::SuspendLaneAutomation (int id) noexcept { parameterSetter->SuspendLaneAutomation (id); }
void VXDAudioProcessor::ResendLaneParameter (int track, int lane) { parameterSetter->ResendLaneParameter (track, lane); }

//==============================================================================
// Control events.

void VXDAudioProcessor::HandleControlEvent (int id, int status, int data1, int data2, int32_t time, int32_t offset, int source)
{
    controlEvents->HandleControlEvent (id, status, data1, data2, time, offset, source);
}

void VXDAudioProcessor::FlushPendingNoteOffs (int32_t time)
{
    controlEvents->FlushPendingNoteOffs (time);
}

void VXDAudioProcessor::ToggleStep (int button, bool onlySet) noexcept { controlEvents->ToggleStep (button, onlySet); }
int VXDAudioProcessor::GetCurrentPatternLength() noexcept { return controlEvents->GetCurrentPatternLength(); }
int VXDAudioProcessor::GetRollerEffectChoiceCount() noexcept { return controlEvents->GetRollerEffectChoiceCount(); }

void VXDAudioProcessor::SendControlToMidiOutput (int id, int status, int velocity)
{
    // The note of the MIDI mapping's target, read the way the audio thread reads the mapping.
    int note = -1;
    {
        const NorvellMidiManager::Reader mapping (midiManager);
        for (const auto& [mappedNote, target] : mapping->notes)
            if (target == id)
            {
                note = mappedNote;
                break;
            }
    }
    if (note >= 0 && note < 128)
        recordManager.PadEvent (status, note, velocity);
}

void VXDAudioProcessor::SendKernelNote (int opcode, int status, int note, int velocity)
{
    if (kernel == nullptr)
        return;
    if (opcode == VXDControlEventHandler::sequencerNoteOpcode)
        kernel->GetProxy().SendControlEvent92 (status, note, velocity);
    else
        kernel->GetProxy().SendControlEvent91 (status, note, velocity);
}

const PatternInfoReader* VXDAudioProcessor::GetPatternStore()
{
    return patternReader;
}

int VXDAudioProcessor::GetEffectKnobCount (int kind) noexcept
{
    return NORVELL_VEXEL::GetEffectKnobCount (kind, true);
}

bool VXDAudioProcessor::IsEffectKnobAssignable (int kind, int knob) noexcept
{
    // A controller knob may take what the host may automate.
    return IsEffectKnobAutomatable (kind, knob);
}

//==============================================================================
// Services to the kernel and the controller link.

void VXDAudioProcessor::PostToGui (uint32_t eventWord, int byteCount, const void* bytes) noexcept
{
    if (kernel != nullptr)
        kernel->GetProxy().PostEvent (eventWord, byteCount, bytes);
}

void VXDAudioProcessor::SetControllerLed (int item, int state, bool mirrorToGui, bool wake)
{
    controllerLink.SetLed (item, state, mirrorToGui, wake);
}

void VXDAudioProcessor::SendControllerText (const char* bytes, int length, bool mirrorToGui, bool touchEditState, bool force,
                                            bool requestLedRefresh, int a, int b)
{
    controllerLink.SendText (bytes, length, mirrorToGui, touchEditState, force, requestLedRefresh, a, b);
}

void VXDAudioProcessor::ShowLoadedNotice (int kind) { controllerLink.ShowLoadedNotice (kind); }
void VXDAudioProcessor::ToggleControllerBinding() { controllerLink.ToggleBinding(); }
void VXDAudioProcessor::BeatNotice() { controllerLink.BeatNotice(); }

void VXDAudioProcessor::ReloadState()
{
    suspendProcessing (true);
    while (blockInProgress.load())
        std::this_thread::sleep_for (std::chrono::milliseconds (reloadWaitMs));
    juce::MemoryBlock state;
    getStateInformation (state);
    setStateInformation (state.getData(), (int) state.getSize());
    suspendProcessing (false);
}

bool VXDAudioProcessor::RefuseUndoWhileLoading (bool redo)
{
    // What an undo writes back would meet the load still being sent; it waits
    // for the load, and the user is told so rather than seeing nothing happen.
    const bool pending = redo ? undoManager.canRedo() : undoManager.canUndo();
    if (! pending || eventManager == nullptr || ! eventManager->IsLoadBusy())
        return false;
    eventManager->ShowStatus (redo ? VXDUndoHistory::redoRefusedText : VXDUndoHistory::undoRefusedText, true, false, 0, 0);
    return true;
}

void VXDAudioProcessor::Undo()
{
    if (RefuseUndoWhileLoading (false))
        return;
    if (! undoHistory.Undo() && eventManager != nullptr)
        eventManager->ShowStatus ("Nothing to undo", true, false, 0, 0);
}

void VXDAudioProcessor::Redo()
{
    if (RefuseUndoWhileLoading (true))
        return;
    if (! undoHistory.Redo() && eventManager != nullptr)
        eventManager->ShowStatus ("Nothing to redo", true, false, 0, 0);
}

void VXDAudioProcessor::ClearUndoHistory()
{
    undoHistory.Clear();
}

const uint8_t* VXDAudioProcessor::GetPatternInfoSnapshot() const noexcept
{
    const VXDSoftwareKernel* kernel = GetKernel();
    if (kernel == nullptr || kernel->GetPatternInfoCopier().IsCopying())
        return nullptr;
    return kernel->GetPatternInfoCopier().GetSnapshot();
}

bool VXDAudioProcessor::PerformUndoableAction (std::unique_ptr<VXDUndoableAction> action)
{
    const bool recordingPass = GetParameter (P::record) != 0.0f && GetParameter (P::play) == 1.0f;
    return undoHistory.Perform (std::move (action), recordingPass);
}

int VXDAudioProcessor::TestCommand (const int32_t* words, int count) { return testCommands.Command (words, count); }

int VXDAudioProcessor::TestQuery (const int32_t* words, int count, char* text, int capacity)
{
    return testCommands.Query (words, count, text, capacity);
}

int VXDAudioProcessor::PopTestEvent (uint32_t* words, int capacity) { return testCommands.PopEvent (words, capacity); }

//==============================================================================
// Controller events.

bool VXDAudioProcessor::PostControllerEvent (int kind, int target, int value, int flags)
{
    return controllerLink.Post (kind, target, value, flags);
}

void VXDAudioProcessor::DrainControllerEvents() { controllerLink.Drain(); }
void VXDAudioProcessor::ProcessControllerQueues() { controllerLink.ProcessQueues(); }

//==============================================================================
// Block processing.

void VXDAudioProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    setPlayConfigDetails (getTotalNumInputChannels(), getTotalNumOutputChannels(), sampleRate, blockSize);
    kernel->SetSampleRate (sampleRate, blockSize);
    const bool supported = IsSupportedSampleRate (sampleRate);
    const bool newlyRefused = ! supported && sampleRate != refusedSampleRate;
    sampleRateSupported.store (supported);
    refusedSampleRate = supported ? 0.0 : sampleRate;
    if (newlyRefused)
        RefuseSampleRate (sampleRate);
    leftoverCount = 0;
    BindKernelReaders();
    parameterHandler->SetValue (P::sampleRate, (float) sampleRate);
}

void VXDAudioProcessor::RefuseSampleRate (double sampleRate)
{
    // Once per rate, however often the host prepares at it.
    const juce::String text = juce::String::formatted ("the sample rate %.0f Hz is not supported (%.0f to %.0f Hz): the plug-in stays silent",
                                                       sampleRate, minSupportedSampleRate, maxSupportedSampleRate);
    std::fprintf (stderr, "Vexel: %s\n", text.toRawUTF8());
    platform::MessageBoxRequest box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Unsupported sample rate";
    box.message = text.substring (0, 1).toUpperCase() + text.substring (1);
    box.buttons = { { "OK", 1 } };
    platform::MessageThreadDialogs::Notify (box);
}

void VXDAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (isSuspended())
        return;

    ++blockCount;
    kernel->SetHostBlockCount (blockCount);
    audioThreadId.store (juce::Thread::getCurrentThreadId());
    if (hwMessageManager != nullptr)
        hwMessageManager->MarkAudioThread(); // the block's lights and texts go to the audio thread's own rings
    blockInProgress.store (true);

    // Offline the block waits for the disk reads its streams asked for: no
    // clock to keep, and a late block would be a gap in the render.
    if (isNonRealtime())
        AwaitSampleStreams();

    const int transport = ProcessPlayPos();
    const int64_t subBlockAtStart = kernel->GetSubBlockCounter();
    const int leftoverAtStart = leftoverCount;
    const bool sendMidi = GetParameter (P::sendMidiFromSequencer) != 0.0f || GetParameter (P::sendMidiFromPads) != 0.0f;
    if (sendMidi)
        recordManager.TransportChanged (transport);

    if (audioPathEnabled)
        RenderSubBlocks (buffer, midi);
    else
    {
        // An instance without an audio path renders nothing: silence on every
        // output, and the host's MIDI is taken, never echoed to its output.
        buffer.clear();
        midi.clear();
    }

    clockOutManager.NotifyThread();
    if (sendMidi)
        recordManager.WriteQueuedNotes (midi, subBlockAtStart, leftoverAtStart, buffer.getNumSamples());
    if (! sampleRateSupported.load())
    {
        // The engine keeps its queues moving, but nothing it renders at this rate is right.
        buffer.clear();
        midi.clear();
    }
    blockInProgress.store (false);
}

void VXDAudioProcessor::AwaitSampleStreams() noexcept
{
    if (engineData != nullptr)
        StreamingService::StreamAwaitClientCommands (engineData->streamClient.load (std::memory_order_relaxed), maxStreamWaitMs);
}

void VXDAudioProcessor::ProcessForExport (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The export renders on its own thread, as fast as it can: its blocks
    // wait for their streams' reads as an offline render's do.
    AwaitSampleStreams();
    ++blockCount;
    kernel->SetHostBlockCount (blockCount);
    if (RendersEngine())
        RenderSubBlocks (buffer, midi);
    else
        buffer.clear();
}

bool VXDAudioProcessor::ExportAudio (const juce::File& file, int bank, int pattern)
{
    VXDAudioExport exporter (*this);
    return exporter.ExportAudio (file, bank, pattern);
}

void VXDAudioProcessor::DispatchSlice (const juce::MidiBuffer& midi, int start, int end)
{
    for (auto it = midi.findNextSamplePosition (start); it != midi.cend(); ++it)
    {
        const auto event = *it;
        if (event.samplePosition >= end)
            break;
        HandleHostMidiEvent (event.getMessage(), event.samplePosition, start);
    }
}

void VXDAudioProcessor::RenderSubBlocks (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Twice, restored in reverse order, so the caller's control word comes back exactly.
    const platform::ScopedFlushToZero outerFlush;
    const platform::ScopedFlushToZero innerFlush;
    const double startMs = juce::Time::getMillisecondCounterHiRes();

    const int frames = buffer.getNumSamples();
    const int channels = std::min ({ buffer.getNumChannels(), getTotalNumOutputChannels(), (int) maxOutputChannels });
    float* const* out = buffer.getArrayOfWritePointers();

    // A call without frames renders nothing and keeps the leftover for the next one.
    if (frames > 0)
    {
        int position = 0;
        int remaining = frames;
        bool render = true;
        if (leftoverCount > 0)
        {
            const int delivered = std::min (leftoverCount, frames);
            for (int c = 0; c < channels; ++c)
                std::memcpy (out[c], leftoverRows[c] + (subBlockFrames - leftoverCount), (size_t) delivered * sizeof (float));
            if (frames <= leftoverCount)
            {
                DispatchSlice (midi, 0, frames);
                leftoverCount -= frames;
                render = false;
            }
            else
            {
                remaining = frames - leftoverCount;
                position = leftoverCount;
            }
        }

        if (render)
        {
            const int subBlocks = (remaining + subBlockFrames - 1) / subBlockFrames;
            if (position > 0)
                DispatchSlice (midi, 0, position);

            for (int k = 0; k < subBlocks - 1; ++k)
            {
                DispatchSlice (midi, position, position + subBlockFrames);
                kernel->Process (nullptr, 0, channels, renderRows, subBlockFrames);
                for (int c = 0; c < channels; ++c)
                    std::memcpy (out[c] + position, renderRows[c], subBlockFrames * sizeof (float));
                position += subBlockFrames;
                // Pad releases held back in this sub-block reach the kernel in the next.
                FlushPendingNoteOffs (position);
            }

            DispatchSlice (midi, position, position + subBlockFrames);
            std::fill (leftoverBuffer, leftoverBuffer + channels * subBlockFrames, 0.0f);
            leftoverCount = subBlocks * subBlockFrames - remaining;
            kernel->Process (nullptr, 0, channels, leftoverRows, subBlockFrames);
            for (int c = 0; c < channels; ++c)
                std::memcpy (out[c] + position, leftoverRows[c], (size_t) (subBlockFrames - leftoverCount) * sizeof (float));
            FlushPendingNoteOffs (position + subBlockFrames);
        }
    }

    midi.clear();
    blockCounter = (blockCounter + 1) % activeSensingInterval;
    if (blockCounter == 0)
    {
        const uint8_t sensing = activeSensing;
        midi.addEvent (&sensing, 1, 0);
    }

    if (frames > 0)
    {
        const auto elapsedMs = (float) (juce::Time::getMillisecondCounterHiRes() - startMs);
        const auto rate = (float) getSampleRate();
        cpuLoad = (int) (elapsedMs * 0.001f * 100.0f * (rate / (float) frames) * 0.2f + (float) cpuLoad * 0.8f);
    }
}

//==============================================================================
// MIDI.

void VXDAudioProcessor::HandleHostMidiEvent (const juce::MidiMessage& message, int position, int sliceStart)
{
    midiInput.HandleHostEvent (message, position, sliceStart);
}

void VXDAudioProcessor::HandleMidiEvent (const juce::MidiMessage& message, int) { midiInput.Apply (message); }
void VXDAudioProcessor::ShowMidiEventInGui (const juce::MidiMessage& message) { midiInput.ShowInGui (message); }

//==============================================================================
// Play position.

int VXDAudioProcessor::ProcessPlayPos()
{
    return (int) GetParameter (P::syncMode) == midiClockMode ? transportFollower.FollowMidiClock (playPosition)
                                                             : transportFollower.FollowHost (playPosition);
}

//==============================================================================
// State.

void VXDAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    ApplyPendingParameterWrites();
    VXDHostStateChunk::Write (filterManager0.get(), destination);
}

void VXDAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Writes made before the state came belong under it, not over it.
    ApplyPendingParameterWrites();
    lastStateTaken = false;
    if (data == nullptr || sizeInBytes <= 0 || filterManager0 == nullptr)
    {
        std::fprintf (stderr, "Vexel: an empty state was given; the instance keeps its current state\n");
        return;
    }
    if (! VXDHostStateChunk::Read (*filterManager0, data, (size_t) sizeInBytes))
        return;
    RefreshPresetTexts();
    lastStateLoadTime = juce::Time::getCurrentTime();
    lastStateTaken = true;
}

} // namespace NORVELL_VEXEL
