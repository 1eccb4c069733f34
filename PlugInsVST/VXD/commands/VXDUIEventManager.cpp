#include "VXDUIEventManager.h"

#include "FactoryKit.h"
#include "TrackProgramSource.h"
#include "VXDUIEventHost.h"

#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/parameters/ParameterMapperInterface.h"
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/kernel/VXDKernelGlobals.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/streaming/StreamFacade.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Sub-kinds of the drum-machine command.
constexpr int padNoteOn = 31;
constexpr int padNoteOff = 32;
constexpr int command33 = 33;
constexpr int loadFinished = 17;
constexpr int laneRefresh = 44;
constexpr int statusText = 3;
constexpr int parameterSettled = 36;
constexpr int padNoteBase = 60;

// The lane values of a track (plus the track), in the order they are rewritten after its program.
constexpr int laneParameterBases[] = { 143, 159, 175, 287, 303, 319, 191, 207, 223, 73, 89, 39 };
constexpr int panBase = 57;

/** Stored values that are not resent to the kernel: the live loop and slicer
    states (a new project starts with them off) and the effect kinds, which
    go with the effect records. */
bool IsResentValue (int id) noexcept
{
    if (! VXDPresetChunkManager::IsPresetParameterId (id))
        return false;
    if (id >= 105 && id <= 111)
        return false;
    return id < 834 || id > 869;
}

uint32_t Bits (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

VXDUIEventManager::VXDUIEventManager (VXDUIEventHost& owner, AudioKernelProxy& proxy, ParameterMapperInterface* mapper,
                                      VXDPresetChunkManager& chunks, VXDPresetManager* presets,
                                      VXDPresetFilterManager& project, VXDPresetFilterManager& library,
                                      UIToUICmdSender& sender, NorvellMidiManager& midi, VXDParameterHandler& handler,
                                      VXDKernelGlobals& data)
    : processor (owner), kernelProxy (proxy), parameterMapper (mapper), chunkManager (chunks), presetManager (presets),
      currentProject (project), libraryContext (library), commandSender (sender), midiManager (midi),
      parameterHandler (handler), engineData (data), outbox (proxy.GetQueueB())
{
    kernelProxy.SetQueueBSink (&outbox);
    currentProject.AddListener (this);
    parameterHandler.SetFilterManager (&currentProject);
    streamClient = StreamingService::StreamRegisterClient (this);
    chunkManager.SetStreamClient (streamClient);
    // The kernel's sample players take their streams as this instance's client.
    engineData.streamClient.store (streamClient, std::memory_order_relaxed);
}

VXDUIEventManager::~VXDUIEventManager()
{
    retryTimer.stopTimer();
    kernelProxy.SetQueueBSink (nullptr);
    if (streamClient >= 0)
        StreamingService::StreamUnregisterClient (streamClient);
    engineData.streamClient.store (-1, std::memory_order_relaxed);
    currentProject.RemoveListener (this);
    parameterHandler.SetFilterManager (nullptr);
}

juce::String VXDUIEventManager::GetParameterName (int id)
{
    return parameterHandler.GetParameterNameString (id);
}

float VXDUIEventManager::GetParameter (int id)
{
    return parameterHandler.GetValue (id);
}

bool VXDUIEventManager::SetParameter (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (store || ! toKernel)
    {
        parameterHandler.SetValue (id, value);
        // The shown value and unit follow the value. Writing the resolved
        // targets into stored module records, typed fields and connection
        // amounts comes with the project's and programs' records.
        if (parameterMapper != nullptr)
        {
            float shown = value;
            int unit = 0;
            parameterMapper->ApplyModuleParameter (id, value, shown, unit);
            parameterMapper->StoreDisplayValue (id, shown, unit);
        }
    }
    if (! toKernel)
        return true;
    return kernelProxy.SendParameter (id, value, f0, f1, f2, f3, f4);
}

//==============================================================================
bool VXDUIEventManager::PostShortCommand (int subKind, int b2, int b3)
{
    KernelMessage message;
    message.words[0] = 4;
    message.words[1] = (uint32_t) drumMachineCommand | ((uint32_t) subKind & 0xff) << 8 | ((uint32_t) b2 & 0xff) << 16
                       | ((uint32_t) b3 & 0xff) << 24;
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDUIEventManager::TriggerPad (int pad, int velocity) { return PostShortCommand (padNoteOn, padNoteBase + pad, velocity); }
bool VXDUIEventManager::ReleasePadNote (int pad, int value) { return PostShortCommand (padNoteOff, padNoteBase + pad, value); }
bool VXDUIEventManager::SendKernelCommand33() { return PostShortCommand (command33, 0, 0); }
bool VXDUIEventManager::SendLaneCommand (int track, int lane) { return PostShortCommand (laneRefresh, track, lane); }
bool VXDUIEventManager::SendLoadFinished (int kind) { return PostShortCommand (loadFinished, kind, 0); }

bool VXDUIEventManager::ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD)
{
    uint8_t padded[maxStatusTextBytes] {};
    const char* utf8 = text.toRawUTF8();
    const size_t length = std::min (std::strlen (utf8), (size_t) maxStatusTextBytes);
    std::memcpy (padded, utf8, length);
    const int paddedLength = (int) ((length + 3) / 4 * 4);

    KernelMessage message;
    const auto byteCount = (uint32_t) (paddedLength + 8);
    message.words[0] = byteCount;
    message.words[1] = (uint32_t) longDrumMachineCommand | (uint32_t) statusText << 8 | byteCount << 16;
    message.words[2] = (uint32_t) (flagA ? 1 : 0) | (uint32_t) (flagB ? 1 : 0) << 8 | ((uint32_t) byteC & 0xff) << 16
                       | ((uint32_t) byteD & 0xff) << 24;
    std::memcpy (&message.words[3], padded, (size_t) paddedLength);
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDUIEventManager::SendParameterSettled (int id, float value)
{
    KernelMessage message;
    message.words[0] = 12;
    message.words[1] = (uint32_t) longDrumMachineCommand | (uint32_t) parameterSettled << 8 | 12u << 16;
    message.words[2] = (uint32_t) id;
    message.words[3] = Bits (value);
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDUIEventManager::ReloadProject()
{
    // The shown values follow the loaded ones at once, not only when the send is over.
    RefreshDisplayValues();
    loadBusy = 1;
    pendingKind = pendingProject;
    retryTimer.stopTimer();
    if (CanHoldAllTracks())
    {
        pendingKind = pendingNone;
        HoldAllTracks();
        return true;
    }
    retryTimer.startTimer (retryMs);
    return false;
}

void VXDUIEventManager::RequestProjectSend()
{
    loadBusy = 1;
    pendingKind = pendingProject;
    retryTimer.startTimer (retryMs);
}

bool VXDUIEventManager::CanHoldAllTracks() const noexcept
{
    // A hold must not reach the kernel before it has taken the releases of
    // the last send: it would find the tracks mid-build.
    return sendState == sendIdle && outbox.GetWaitingCount() == 0 && ! awaitingRelease && (! projectSent || allTracksHeld);
}

void VXDUIEventManager::FinishPendingLoad()
{
    // The kernel's echo can be lost when its outgoing room is full: wait a while, not for ever.
    if (awaitingRelease && ++releaseWaits > maxReleaseWaits)
        awaitingRelease = false;
    if (pendingKind == pendingNone)
    {
        if (awaitingRelease)
            retryTimer.startTimer (retryMs);
        return;
    }
    if (! CanHoldAllTracks())
    {
        retryTimer.startTimer (retryMs);
        return;
    }
    if (pendingKind == pendingProject)
        HoldAllTracks();
    pendingKind = pendingNone;
}

void VXDUIEventManager::ClearTrackReady() noexcept
{
    std::fill (std::begin (trackReady), std::end (trackReady), false);
}

void VXDUIEventManager::HoldAllTracks()
{
    ClearTrackReady();
    sendState = sendingProject;
    kernelProxy.SendTrackHold (0);
}

void VXDUIEventManager::OnTracksReady (uint32_t mask)
{
    for (int t = 0; t < 16; ++t)
        if ((mask >> t) & 1u)
            trackReady[t] = true;
    if (sendState == sendingProject && std::all_of (std::begin (trackReady), std::end (trackReady), [] (bool b) { return b; }))
    {
        SendWholeProject();
        sendState = sendIdle;
    }
    // One- and two-track sends come with the loader threads.
}

void VXDUIEventManager::SendWholeProject()
{
    // The outbox paces the burst into queue B, so nothing here waits for the kernel.
    SendGlobalRecords();
    for (int track = 1; track <= 16; ++track)
    {
        if (! abandonSend)
        {
            SendTrackRecords (track);
            kernelProxy.SendTrackRelease (track);
            ResendTrackLanes (track - 1);
        }
        else
        {
            kernelProxy.SendTrackRelease (track);
        }
    }
    kernelProxy.SendTrackRelease (0);
    abandonSend = false;
    projectSent = true;
    ResendStoredParameters();
    RefreshDisplayValues();
    // The kernel echoes this unchanged value once it has taken everything before it.
    awaitingRelease = true;
    releaseWaits = 0;
    kernelProxy.SendStoredParameter (sendEndMarker, true, false, true, false, false);
    retryTimer.startTimer (retryMs);
    loadBusy = 0;
}

bool VXDUIEventManager::SendTrackRecords (int track)
{
    if (track < 1 || track > 16)
        return false;
    trackReady[track - 1] = false;
    if (programSource != nullptr)
        if (std::optional<TrackProgramBuilder> program = programSource->GetTrackProgram (track, engineData.sampleRate))
            return program->Send (kernelProxy, engineData.sampleRate);
    // Projects do not carry their track programs yet: every project plays
    // the factory kit built in code until the stored programs exist.
    const TrackProgramBuilder program = FactoryKit::ForTrack (track);
    return program.Send (kernelProxy, engineData.sampleRate);
}

void VXDUIEventManager::SendGlobalRecords()
{
    // The project blob does not hold its global records yet; the kernel keeps
    // the defaults it made at start, and the stored values that reach them
    // are resent by ResendStoredParameters.
}

void VXDUIEventManager::ResendTrackLanes (int track)
{
    if (track < 0 || track > 15)
        return;
    // The values are those the store holds when the kernel takes them, so a
    // rewrite still queued when a load comes carries the loaded values.
    for (const int base : laneParameterBases)
        kernelProxy.SendStoredParameter (base + track, false, false, false, false, true);
    kernelProxy.SendStoredParameter (panBase + track, false, false, false, false, true);
}

void VXDUIEventManager::ResendStoredParameters()
{
    // The kernel starts from defaults of its own, so every stored value goes,
    // applied (f0) as the store holds it when the kernel takes the command.
    for (int id = 0; id < VXDPresetChunkManager::presetParameterCount; ++id)
        if (IsResentValue (id))
            kernelProxy.SendStoredParameter (id, true, false, false, false, false);
}

void VXDUIEventManager::RefreshDisplayValues()
{
    if (parameterMapper == nullptr)
        return;
    for (int id = 0; id <= VXDPresetChunkManager::presetParameterCount - 1; ++id)
    {
        const float value = parameterHandler.GetValue (id);
        float shown = value;
        int unit = 0;
        parameterMapper->ApplyModuleParameter (id, value, shown, unit);
        parameterMapper->StoreDisplayValue (id, shown, unit);
    }
}

//==============================================================================
void VXDUIEventManager::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    if (type != currentProjectReplaced)
        return;

    libraryContext.SetCurrentPreset (currentProject.GetCurrentPreset());
    ReloadProject();
    // The new project starts with its live states off.
    SetParameter (105, 0.0f, false, true, false, false, false, true, true);
    SetParameter (3146, 0.0f, false, true, false, false, false, true, true);
    if (GetParameter (3143) == 1.0f)
        SetParameter (3143, 0.0f, true, true, false, false, false, true, true);
    if (GetParameter (3781) != 0.0f)
        SetParameter (3781, 0.0f, true, true, true, false, false, true, true);
    SetParameter (3124, 0.0f, false, true, false, false, false, true, true);
    SetParameter (3840, -1.0f, false, true, false, false, false, true, true);
    SetParameter (3798, 0.0f, false, true, false, false, false, true, true);
    processor.ClearUndoHistory();
}

} // namespace NORVELL_VEXEL
