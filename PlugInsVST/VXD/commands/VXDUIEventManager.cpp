/*
 * Gives the GUI and the edit actions one object to call and passes each request to the part that
 * does the work: parameter writes, module and effect records, connections, pads, loaders or the
 * send handshake. Those parts are built here around one shared set of references, parts, so they
 * work on the same project, kernel proxy and program access. Loads and type resets end in the
 * handshake, which waits for the kernel through completionTimer. Timer expiries and project events
 * come back through two small routing tables. Some calls may come from other threads; these are
 * posted to the inbox and carried out later.
 */
#include "VXDUIEventManager.h"
#include "VXDAudioExporter.h"
#include "VXDBrowserWindowService.h"
#include "VXDSampleInstrumentEditor.h"
#include "VXDSampleLoadAction.h"
#include "VXDUIEventHost.h"
#include "VXDUIEventThreadInbox.h"
#include "VXDUndoableAction.h"
#include "VXDWheelHandler.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/VXDKernelGlobals.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDProjectAttributes.h"
#include "VXD/storage/VXDTrackProgramAccess.h"
#include "VXD/streaming/StreamFacade.h"
#include "platform/dialogs/DialogService.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
} // namespace

//==============================================================================
VXDUIEventManager::VXDUIEventManager (VXDUIEventHost& owner, AudioKernelProxy& proxy, ParameterMapperInterface* mapper,
                                      VXDPresetChunkManager& chunks, VXDPresetManager* presets,
                                      VXDPresetFilterManager& project, VXDPresetFilterManager& library,
                                      UIToUICmdSender& uiSender, NorvellMidiManager& midi, VXDParameterHandler& handler,
                                      VXDKernelGlobals& data)
    // The project's own programs: what is edited here is what plays and what is saved.
    : parts { owner, proxy, mapper, chunks, project, library, handler, data, *this, &chunks },
      presetManager (presets), commandSender (uiSender), midiManager (midi), outbox (proxy.GetQueueB(), maxWaitingCommands),
      inbox (std::make_unique<VXDUIEventThreadInbox> (*this)), shown (handler, mapper), records (parts, shown),
      writer (parts, shown, records), connections (parts), commands (proxy), pads (parts, commands), sender (parts, records),
      handshake (parts, sender, shown, outbox, loaders), loaders (*this, *this, parts, handshake, commands, relay),
      browser (parts)
{
    // The helper needs a manager to work on, so it is made in the body, once the members above
    // exist. sampleLayerEditor is a plain pointer to the same object and owns nothing.
    sampleEditor = std::make_unique<VXDSampleInstrumentEditor> (*this);
    sampleLayerEditor = sampleEditor.get();
    kitSnapshots = &chunks;
    // From here the proxy holds a pointer to this object's outbox, as the project and the
    // parameter handler below get pointers of their own. The destructor takes each of them back,
    // because these objects are passed in by reference and can outlive this one.
    proxy.SetQueueBSink (&outbox);
    project.AddListener (this);
    handler.SetFilterManager (&project);
    // One client id is shared by the chunk manager and the kernel. It can be negative when there
    // is no client, which is why the destructor checks it before it unregisters.
    streamClient = StreamingService::StreamRegisterClient (this);
    chunks.SetStreamClient (streamClient);
    // The kernel's sample players take their streams as this instance's client.
    data.streamClient.store (streamClient, std::memory_order_relaxed);
    wheelHandler = std::make_unique<VXDWheelHandler> (*this, midiManager);
    // The writer gets a plain pointer while this object owns the handler, so the destructor clears
    // the pointer before it deletes the handler.
    writer.SetWheelHandler (wheelHandler.get());
}

// Null means the editor has closed. An export that is still running then loses its target but goes
// on, and an editor opened later receives its reports again.
void VXDUIEventManager::SetEditor (VXDEditorLink* editor) noexcept
{
    relay.Attach (editor);
    if (audioExporter != nullptr)
        audioExporter->SetTarget (editor != nullptr ? exportTarget : nullptr);
}

void VXDUIEventManager::StopAudioExporter()
{
    if (audioExporter == nullptr)
        return;
    // The render watches the request and ends soon after it; the thread is
    // never killed, and its object goes only once the thread has ended.
    audioExporter->Stop (VXDAudioExporter::stopWaitMs);
    audioExporter.reset();
}

void VXDUIEventManager::StartAudioExport (const juce::File& file, int bank, int pattern)
{
    // Stopping comes before the test of the bank, so a call with bank -1 is the way to end a
    // running export without starting another. It also keeps two exports from running side by
    // side.
    StopAudioExporter();
    if (bank == -1)
        return;
    // Without an open editor the export starts with no target; SetEditor supplies one if an editor
    // opens while it runs.
    audioExporter = std::make_unique<VXDAudioExporter> (relay.IsEditorOpen() ? exportTarget : nullptr, file, bank, pattern);
    audioExporter->startThread();
}

// Takes the object apart while its members still exist: first whatever could call back into it
// (browser window, wheel handler, export thread, loaders, timers), then the pointers that outside
// objects hold to it. Members are destroyed only after this body, so a pointer left behind would
// dangle from then on.
VXDUIEventManager::~VXDUIEventManager()
{
    CloseBrowserWindow();
    stopTimer (browserOpenTimer);
    writer.SetWheelHandler (nullptr);
    wheelHandler.reset();
    StopAudioExporter();
    loaders.Shutdown();
    stopTimer (completionTimer);
    stopTimer (previewNoteTimer);
    stopTimer (padNoteTimer);
    relay.Attach (nullptr);
    // The outbox is a member and goes away with this object, so the proxy has to let go of it
    // here.
    parts.kernelProxy.SetQueueBSink (nullptr);
    if (streamClient >= 0)
        StreamingService::StreamUnregisterClient (streamClient);
    // The engine data is not owned here and stays behind; -1 tells its readers that there is no
    // stream client any more, instead of leaving them an id that has been given back.
    parts.engineData.streamClient.store (-1, std::memory_order_relaxed);
    parts.currentProject.RemoveListener (this);
    parts.parameterHandler.SetFilterManager (nullptr);
}

// Null does not leave the pointer empty but brings back the chunk manager, the access set at
// construction. ResetInstrumentType and the handshake use parts.programs without a null test and
// depend on this.
void VXDUIEventManager::SetProgramAccess (VXDTrackProgramAccess* access) noexcept
{
    parts.programs = access != nullptr ? access : &parts.chunkManager;
}

// Falls back to the chunk manager on null, as SetProgramAccess does, so a source can be withdrawn
// without leaving a null pointer.
void VXDUIEventManager::SetKitSnapshotSource (VXDKitSnapshotSource* source) noexcept
{
    kitSnapshots = source != nullptr ? source : &parts.chunkManager;
}

float VXDUIEventManager::GetEngineSampleRate() const noexcept { return parts.engineData.sampleRate; }

//==============================================================================
// Parameters.
juce::String VXDUIEventManager::GetParameterName (int id) { return parts.parameterHandler.GetParameterNameString (id); }
float VXDUIEventManager::GetParameter (int id) { return parts.parameterHandler.GetValue (id); }

bool VXDUIEventManager::SetParameter (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    return writer.Set (id, value, toKernel, store, f0, f1, f2, f3, f4);
}

void VXDUIEventManager::ApplyStoredWrite (int id, float value, bool storeValue) { writer.ApplyStoredWrite (id, value, storeValue); }

void VXDUIEventManager::RefreshDisplayValues() { shown.RefreshAll(); }

// Stores the value with toKernel off. OnCurrentProjectReplaced can use this for live states
// because the project send that it starts ends with the stored values.
void VXDUIEventManager::SetTrackParameter (int id, float value)
{
    SetParameter (id, value, false, true, false, false, false, true, true);
}

//==============================================================================
// Module, effect and connection edits.
bool VXDUIEventManager::SetModuleParameter (int track, int instance, int column, int rawValue, bool send)
{
    return records.SetModuleParameter (track, instance, column, rawValue, send);
}

bool VXDUIEventManager::SetEffectParameter (int track, int slot, int column, int rawValue)
{
    return records.SetEffectParameter (track, slot, column, rawValue);
}

bool VXDUIEventManager::SetEffectType (int track, int slot, bool blockFlag, bool resetRecord, int kind)
{
    return records.SetEffectType (track, slot, blockFlag, resetRecord, kind);
}

bool VXDUIEventManager::AddModule (int track, int instance) { return records.AddModule (track, instance); }
bool VXDUIEventManager::RemoveModule (int track, int instance) { return records.RemoveModule (track, instance); }

bool VXDUIEventManager::SendTypedValue (int track, int instance, int field, const uint8_t* bytes, int size)
{
    return records.SendTypedValue (track, instance, field, bytes, size);
}

int VXDUIEventManager::AddConnection (int track, int source, int output, int destination, int input)
{
    return connections.Add (track, source, output, destination, input);
}

bool VXDUIEventManager::RemoveConnection (int track, int source, int output, int destination, int input)
{
    return connections.Remove (track, source, output, destination, input);
}

bool VXDUIEventManager::SetConnectionAmount (int track, uint32_t connectionWord, int amount)
{
    return connections.SetAmount (track, connectionWord, amount);
}

bool VXDUIEventManager::SetConnectionPolarity (int track, uint32_t connectionWord, int polarity)
{
    return connections.SetPolarity (track, connectionWord, polarity);
}

float VXDUIEventManager::GetConnectionAmount (int track, uint32_t connectionWord) { return connections.GetAmount (track, connectionWord); }
int VXDUIEventManager::GetConnectionAmountRaw (int track, uint32_t connectionWord) { return connections.GetAmountRaw (track, connectionWord); }
int VXDUIEventManager::GetConnectionPolarity (int track, uint32_t connectionWord) { return connections.GetPolarity (track, connectionWord); }
int VXDUIEventManager::FindEnvelopeFeedingAmplifier (int track) const { return connections.FindEnvelopeFeedingAmplifier (track); }
void VXDUIEventManager::ConnectKeyboardToAmpEnvelope (int track) { connections.ConnectKeyboardToAmpEnvelope (track); }
void VXDUIEventManager::DisconnectKeyboardFromAmpEnvelope (int track) { connections.DisconnectKeyboardFromAmpEnvelope (track); }

//==============================================================================
// Pads, notes and the small kernel commands.
int VXDUIEventManager::GetPadVelocity() { return pads.GetPadVelocity(); }
bool VXDUIEventManager::PadNoteOn (int pad) { return pads.PadNoteOn (pad); }
bool VXDUIEventManager::PlayPadNote (int pad) { return pads.PlayPadNote (pad); }
bool VXDUIEventManager::TriggerPad (int pad, int velocity) { return commands.TriggerPad (pad, velocity); }
bool VXDUIEventManager::ReleasePadNote (int pad, int value) { return commands.ReleasePadNote (pad, value); }
bool VXDUIEventManager::SendPadPressure (int pad, int pressure) { return pads.SendPadPressure (pad, pressure); }
void VXDUIEventManager::PreviewInstrumentNote (bool on, int source, int velocity) { pads.PreviewInstrumentNote (on, source, velocity); }

// On another thread this only queues the preview and returns at once; the note is then started
// from the message thread.
void VXDUIEventManager::PreviewLoadedInstrument (int track)
{
    if (! VXDUIEventThreadInbox::IsMessageThread())
        inbox->PostPreview (track);
    else
        pads.PreviewLoadedInstrument (track);
}

bool VXDUIEventManager::SendKernelCommand33() { return commands.SendKernelCommand33(); }
bool VXDUIEventManager::SendLaneCommand (int track, int lane) { return commands.SendLaneCommand (track, lane); }

// Off the message thread the result is true as soon as the request is queued, so it says nothing
// about whether the command went out. Only a call on the message thread returns the command's own
// result.
bool VXDUIEventManager::SendLoadFinished (int kind)
{
    if (! VXDUIEventThreadInbox::IsMessageThread())
    {
        inbox->PostLoadFinished (kind);
        return true;
    }
    return commands.SendLoadFinished (kind);
}

bool VXDUIEventManager::ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD)
{
    return commands.ShowStatus (text, flagA, flagB, byteC, byteD);
}

bool VXDUIEventManager::SendParameterSettled (int id, float value) { return commands.SendParameterSettled (id, value); }
bool VXDUIEventManager::SendPreviewObject (uint32_t handle) { return commands.SendPreviewObject (handle); }

//==============================================================================
// Loads and loader threads.
void VXDUIEventManager::StopRunningLoader() { loaders.StopRunningLoader(); }
// True means refused: the caller has to give up its own work, as LoadSampleFiles does.
bool VXDUIEventManager::RefuseWhileBusy (const char* what) const { return loaders.RefuseWhileBusy (what); }

bool VXDUIEventManager::LoadPreset (int kind, int presetIndex, VXDPresetFilterManager* filterManager, bool clearPatterns)
{
    return loaders.LoadPreset (kind, presetIndex, filterManager, clearPatterns);
}

bool VXDUIEventManager::LoadInstrumentFromLibrary (int item, int toTrack, VXDPresetFilterManager* filterManager, bool preview)
{
    return loaders.LoadInstrumentFromLibrary (item, toTrack, filterManager, preview);
}

bool VXDUIEventManager::LoadInstrumentIntoCurrentSlot (int item) { return loaders.LoadInstrumentIntoCurrentSlot (item); }
bool VXDUIEventManager::LoadInstrumentIntoSlot (int item, int track) { return loaders.LoadInstrumentIntoSlot (item, track); }
bool VXDUIEventManager::MoveInstrument (int from, int to) { return loaders.MoveInstrument (from, to); }
bool VXDUIEventManager::CopyInstrument (int from, int to) { return loaders.CopyInstrument (from, to); }
bool VXDUIEventManager::SwapInstruments (int trackA, int trackB) { return loaders.SwapInstruments (trackA, trackB); }
bool VXDUIEventManager::WaitAndRestoreInstrument() { return loaders.WaitAndRestoreInstrument(); }
bool VXDUIEventManager::KeepPreviewCopy() { return loaders.KeepPreviewCopy(); }
bool VXDUIEventManager::WaitAndRestoreTrack (int track) { return loaders.WaitAndRestoreTrack (track); }

bool VXDUIEventManager::LoadInstrument (int presetIndex, int fromTrack, int toTrack)
{
    return loaders.LoadInstrument (presetIndex, fromTrack, toTrack);
}

bool VXDUIEventManager::SavePreset (NorvellPreset* preset, bool copySamples, bool saveAsNew)
{
    return loaders.SavePreset (preset, copySamples, saveAsNew);
}

bool VXDUIEventManager::LoadBank (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank)
{
    return loaders.LoadBank (presetIndex, filterManager, sourceBank, destinationBank);
}

bool VXDUIEventManager::LoadPatterns (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank,
                                      int sourcePattern, int destinationPattern)
{
    return loaders.LoadPatterns (presetIndex, filterManager, sourceBank, destinationBank, sourcePattern, destinationPattern);
}

// A loader may report its end from its own thread. The inbox moves that report to the message
// thread, where the handshake's state and timers belong.
void VXDUIEventManager::LoaderWorkEnded()
{
    if (! VXDUIEventThreadInbox::IsMessageThread())
        inbox->PostLoaderWorkEnded();
    else
        loaders.LoaderWorkEnded();
}

bool VXDUIEventManager::RequestUndoRedoReload (int trackA, int trackB) { return loaders.RequestUndoRedoReload (trackA, trackB); }

// Takes over the action in each case. False means there was none or it was not performed; true
// from another thread only means it was queued, so such a caller cannot learn how it went.
bool VXDUIEventManager::PerformUndoableAction (std::unique_ptr<VXDUndoableAction> action)
{
    if (action == nullptr)
        return false;
    if (! VXDUIEventThreadInbox::IsMessageThread())
    {
        inbox->PostAction (std::move (action));
        return true;
    }
    return parts.processor.PerformUndoableAction (std::move (action));
}

//==============================================================================
// Sample files.
bool VXDUIEventManager::LoadSampleFiles (const juce::Array<juce::File>& files)
{
    if (RefuseWhileBusy ("The sample load"))
        return false;
    // Set before the files are read, so the manager counts as busy during the load itself and not
    // only once the send begins. SendWholeProject clears it again.
    handshake.MarkBusy();
    sampleEditor->LoadSampleFiles (files);
    // The send of the whole project ends the load.
    ReloadProject();
    return true;
}

// Looks at the extension alone and ignores case, so "Kick.WAV" passes; the contents of the file
// are not examined here.
bool VXDUIEventManager::IsSampleFileName (const juce::File& file)
{
    const juce::String extension = file.getFileExtension().toLowerCase();
    return extension == ".wav" || extension == ".aif" || extension == ".aiff";
}

void VXDUIEventManager::GetSelectedLayer (int& track, int& layer)
{
    // The selected drum is stored as a fraction of 15, so track 3 is 0.2. Rounding matters,
    // because the product can come out just under 3 and plain truncation would then pick track 2.
    track = std::clamp ((int) std::lround (GetParameter (P::selectedDrum) * 15.0f), 0, trackCount - 1);
    // The layer, unlike the drum, is stored as a plain number and only needs cutting to an
    // integer. Both clamps keep a value out of range from indexing past the last track or layer.
    layer = std::clamp ((int) GetParameter (P::selectedLayer), 0, VXDSampleInstrumentEditor::layerCount - 1);
}

// The result tells whether the type was changed. LoadFile hands it to the load action as
// resetType, since by then the track already has its new type and the action could not find out by
// itself.
bool VXDUIEventManager::MakeSampleType (int track)
{
    // The type ids of the tracks follow each other, so track 3 uses generatorCode + 3.
    const int typeId = P::generatorCode + std::clamp (track, 0, trackCount - 1);
    if (GetParameter (typeId) == (float) VXDSampleLoadAction::loadType)
        return false;
    SetParameter (typeId, (float) VXDSampleLoadAction::loadType, true, true, true, false, false, true, true);
    return true;
}

bool VXDUIEventManager::LoadFile (const juce::File& file)
{
    // Tested before the type of the track is touched, so a refused file changes nothing.
    if (! IsSampleFileName (file))
    {
        platform::MessageBoxRequest request;
        request.title = "File not supported";
        request.message = "The file you selected is not supported by the application";
        request.buttons = { { "OK", 0 } };
        request.icon = juce::MessageBoxIconType::WarningIcon;
        platform::DialogService::Get().ShowMessageBox (request);
        return false;
    }
    VXDSampleLoadAction::Request request;
    // Has to run before MakeSampleType below, which reads the track filled in here.
    GetSelectedLayer (request.track, request.layer);
    request.file = file;
    request.resetType = MakeSampleType (request.track);
    return PerformUndoableAction (std::make_unique<VXDSampleLoadAction> (*this, request));
}

//==============================================================================
// The hold-and-release handshake.
bool VXDUIEventManager::ReloadProject() { return handshake.ReloadProject(); }
void VXDUIEventManager::RequestProjectSend() { handshake.RequestProjectSend(); }
// Refuses while a load is busy, where ResetInstrumentType stops the running loader and goes ahead.
bool VXDUIEventManager::ResetTrackType (int track, int generator) { return handshake.ResetTrackType (track, generator); }
void VXDUIEventManager::FinishPendingLoad() { handshake.FinishPendingLoad(); }
void VXDUIEventManager::HoldAllTracks() { handshake.HoldAllTracks(); }
void VXDUIEventManager::HoldTrack (int track) { handshake.HoldTrack (track); }
void VXDUIEventManager::HoldTrackPair() { handshake.HoldTrackPair(); }
bool VXDUIEventManager::SendNextReadyTrack() { return handshake.SendNextReadyTrack(); }
void VXDUIEventManager::SendWholeProject() { handshake.SendWholeProject(); }
// Counts tracks from 1, while HoldTrack and ResendTrackLanes count from 0. The first track is 1
// here and 0 there.
bool VXDUIEventManager::SendTrackRecords (int track) { return handshake.SendTrackRecords (track); }
void VXDUIEventManager::SendProgramRecords (int track) { sender.SendProgramRecords (track); }
void VXDUIEventManager::SendGlobalRecords() { sender.SendGlobalRecords(); }
void VXDUIEventManager::ResendTrackLanes (int track) { sender.ResendTrackLanes (track); }
void VXDUIEventManager::ResendStoredParameters() { sender.ResendStoredParameters(); }

// Resets the program at once and leaves only the sending to the handshake, so the new type is in
// the project even if the kernel is still taking an earlier send. A track out of range is refused
// before anything is stopped.
bool VXDUIEventManager::ResetInstrumentType (int track, int generator)
{
    if (track < 0 || track >= trackCount)
        return false;
    StopRunningLoader();
    // Stopping the timer does not drop a load that waits. Its record stays in the handshake,
    // SendResetTrack merges this track with it, and FinishPendingLoad starts the timer again if
    // the send has to wait.
    stopTimer (completionTimer);
    // The program store counts tracks from 1, the parameter ids below from 0.
    parts.programs->ResetToGenerator (track + 1, generator);
    if (generator == VXDSampleLoadAction::loadType)
    {
        // The sample instrument's six knobs start as pitch, attack, decay and the frequency shifter's three.
        static constexpr int knobIds[] = { P::assignableKnob1, P::assignableKnob1 + 16, P::assignableKnob1 + 32,
                                           P::assignableKnob4, P::assignableKnob4 + 16, P::assignableKnob4 + 32 };
        static constexpr float knobValues[] = { 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f };
        static constexpr const char* knobNames[] = { "Pitch", "Attack", "Decay", "Freq Shift", "Shift Rate", "Shift Range" };
        // Each knob has a block of 16 ids, one for each track, so the fifth knob (k = 4) of track
        // 3 is assignableKnob4 + 16 + 3. Ids, values and names are matched by index and must stay
        // in the same order.
        for (int k = 0; k < 6; ++k)
            SetParameter (knobIds[k] + track, knobValues[k], true, true, false, false, false, true, true);
        // The cast gives null both when there is no current preset and when the preset keeps no
        // attributes. The knobs then have their values but get no names.
        if (auto* attributes = dynamic_cast<VXDProjectAttributes*> (parts.currentProject.GetCurrentPreset()))
            for (int k = 0; k < 6; ++k)
                attributes->SetTrackAttribute (track, VXDProjectAttributes::assignParameterKey + juce::String (k), knobNames[k]);
    }
    // Comes last, so the program and the knobs are complete before the track is held for sending.
    // The handshake marks the program as ready and does not reset it again; if other work is
    // waiting, one send of the whole project covers this track too.
    handshake.SendResetTrack (track, generator);
    return true;
}

//==============================================================================
// Timers and filter-manager events, each routed to the family it belongs to.
void VXDUIEventManager::OnTimer (int timerId)
{
    struct TimerRoute
    {
        int id;
        void (*expire) (VXDUIEventManager&);
    };
    // The lambdas capture nothing, so they turn into plain function pointers and the table can be
    // constexpr. That is why the manager is passed as an argument.
    static constexpr TimerRoute routes[] = {
        { browserOpenTimer, [] (VXDUIEventManager& m) { m.browser.OpenWhenAsked(); } },
        { completionTimer, [] (VXDUIEventManager& m) { m.handshake.FinishPendingLoad(); } },
        { previewNoteTimer, [] (VXDUIEventManager& m) { m.pads.EndPreviewNote(); } },
        { padNoteTimer, [] (VXDUIEventManager& m) { m.pads.EndPadNote(); } },
    };
    // Makes each timer fire once. It must be stopped before its handler runs, because
    // FinishPendingLoad may start completionTimer again to retry, and stopping it afterwards would
    // cancel that retry and leave the load waiting.
    stopTimer (timerId);
    for (const TimerRoute& route : routes)
        if (route.id == timerId)
            route.expire (*this);
}

void VXDUIEventManager::HandleFilterManagerEvent (int type, int a, int b, NorvellPreset*)
{
    struct EventRoute
    {
        int type;
        void (*handle) (VXDUIEventManager&, int a, int b);
    };
    static constexpr EventRoute routes[] = {
        { instrumentsChanged, [] (VXDUIEventManager& m, int a, int b) { m.loaders.OnInstrumentsChanged (a, b); } },
        { currentProjectReplaced, [] (VXDUIEventManager& m, int, int) { m.OnCurrentProjectReplaced(); } },
    };
    // Events without a route are ignored. The constructor registers this object with the current
    // project only, so changes reported by the library context do not arrive through that
    // registration.
    for (const EventRoute& route : routes)
        if (route.type == type)
            route.handle (*this, a, b);
}

void VXDUIEventManager::OnCurrentProjectReplaced()
{
    // Done before the reload, so the library context already refers to the new project when the
    // sends begin.
    parts.libraryContext.SetCurrentPreset (parts.currentProject.GetCurrentPreset());
    // This only starts the handshake. The records go out when the kernel reports the tracks ready,
    // and the stored values follow them, so the states switched off below are part of what is
    // sent.
    ReloadProject();
    // The new project starts with its live states off.
    SetTrackParameter (P::loopMode, 0.0f);
    SetTrackParameter (P::record, 0.0f);
    // These two are written to the kernel as well, so they are touched only when they are on.
    if (GetParameter (P::stepEdit) == 1.0f)
        SetParameter (P::stepEdit, 0.0f, true, true, false, false, false, true, true);
    if (GetParameter (P::erase) != 0.0f)
        SetParameter (P::erase, 0.0f, true, true, true, false, false, true, true);
    SetTrackParameter (P::shift, 0.0f);
    // The off value is -1 here, not 0 as for its neighbours.
    SetTrackParameter (P::heldLiveEffect, -1.0f);
    SetTrackParameter (P::effectsBypass, 0.0f);
    relay.RefreshCurrentPreset (-1);
    // The old actions describe edits of the project that has gone; undoing a song edit, for
    // instance, would write its entries into the new chain. Clearing last also drops anything the
    // writes above may have added.
    parts.processor.ClearUndoHistory();
}

} // namespace NORVELL_VEXEL
