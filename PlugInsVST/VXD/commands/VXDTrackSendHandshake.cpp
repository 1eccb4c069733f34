#include "VXDTrackSendHandshake.h"
#include "KernelCommandOutbox.h"
#include "VXDDisplayValues.h"
#include "VXDLoaderControl.h"
#include "VXDProjectRecordSender.h"
#include "VXDUIEventManager.h"
#include "VXDUIEventParts.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/storage/VXDTrackProgramAccess.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int completionTimer = VXDUIEventManager::completionTimer;
} // namespace

void VXDTrackSendHandshake::EndLoadWithoutSend() noexcept
{
    if (pending.kind == PendingLoad::none && sendState == sendIdle)
        loadBusy = 0;
}

bool VXDTrackSendHandshake::IsSendPending() const noexcept
{
    return sendState != sendIdle || loadBusy > 0 || pending.kind != PendingLoad::none || outbox.GetWaitingCount() > 0 || awaitingRelease;
}

bool VXDTrackSendHandshake::ReloadProject()
{
    // The shown values follow the loaded ones at once, not only when the send is over.
    shown.RefreshAll();
    BeginLoad();
    pending.kind = PendingLoad::project;
    parts.timers.stopTimer (completionTimer);
    if (CanStartSends())
    {
        ClearPendingLoad();
        HoldAllTracks();
        return true;
    }
    parts.timers.startTimer (completionTimer, retryMs);
    return false;
}

void VXDTrackSendHandshake::RequestProjectSend()
{
    BeginLoad();
    pending.kind = PendingLoad::project;
    parts.timers.startTimer (completionTimer, retryMs);
}

bool VXDTrackSendHandshake::ResetTrackType (int track, int generator)
{
    if (loadBusy > 0 || track < 0 || track >= trackCount)
        return false;
    BeginLoad();
    pending.kind = PendingLoad::typeReset;
    pending.trackA = track;
    pending.value = generator;
    FinishPendingLoad();
    return true;
}

void VXDTrackSendHandshake::SendResetTrack (int track, int generator)
{
    // Whatever waits to be sent is not lost: a project send carries this
    // track too, and another track's send becomes one of the whole project.
    const bool thisTrackOnly = pending.kind == PendingLoad::none
                               || ((pending.kind == PendingLoad::oneTrack || pending.kind == PendingLoad::typeReset) && pending.trackB == track);
    if (thisTrackOnly)
    {
        ClearPendingLoad();
        pending.kind = PendingLoad::typeReset;
        pending.trackA = track;
        pending.trackB = track;
        pending.value = generator;
        pending.programReady = true;
    }
    else
    {
        pending.kind = PendingLoad::project;
    }
    FinishPendingLoad();
}

bool VXDTrackSendHandshake::CanStartSends() const noexcept
{
    // A hold must not reach the kernel before it has taken the releases of
    // the last send: it would find the tracks mid-build.
    return sendState == sendIdle && outbox.GetWaitingCount() == 0 && ! awaitingRelease && (! projectSent || allTracksHeld);
}

void VXDTrackSendHandshake::FinishPendingLoadWhenFree()
{
    if (sendState == sendIdle && allTracksHeld)
        FinishPendingLoad();
    else
        parts.timers.startTimer (completionTimer, retryMs);
}

void VXDTrackSendHandshake::FinishPendingLoad()
{
    // The kernel's echo can be lost when its outgoing room is full: wait a while, not for ever.
    if (awaitingRelease && ++releaseWaits > maxReleaseWaits)
        awaitingRelease = false;
    if (pending.kind == PendingLoad::none)
    {
        if (awaitingRelease)
            parts.timers.startTimer (completionTimer, retryMs);
        return;
    }
    if (! CanStartSends())
    {
        parts.timers.startTimer (completionTimer, retryMs);
        return;
    }
    switch (pending.kind)
    {
        case PendingLoad::project:
            HoldAllTracks();
            break;
        case PendingLoad::oneTrack:
            if (pending.fromLibrary != 1 && pending.listenedManager == nullptr)
                pending.listenedManager = &parts.libraryContext;
            HoldTrack (pending.trackB);
            break;
        case PendingLoad::twoTracks:
            HoldTrackPair();
            break;
        case PendingLoad::typeReset:
            if (! pending.programReady)
                parts.programs->ResetToGenerator (pending.trackA + 1, pending.value);
            HoldTrack (pending.trackA);
            sendState = sendingTypeReset;
            break;
        default:
            break;
    }
    ClearPendingLoad();
}

void VXDTrackSendHandshake::ClearTrackReady() noexcept
{
    std::fill (std::begin (trackReady), std::end (trackReady), false);
}

void VXDTrackSendHandshake::HoldAllTracks()
{
    ClearTrackReady();
    sendState = sendingProject;
    parts.kernelProxy.SendTrackHold (0);
}

void VXDTrackSendHandshake::HoldTrack (int track)
{
    ClearTrackReady();
    sendState = sendingTrack;
    parts.kernelProxy.SendTrackHold (track + 1);
}

void VXDTrackSendHandshake::HoldTrackPair()
{
    ClearTrackReady();
    sendState = sendingTrackPair;
    parts.kernelProxy.SendTrackHold (pending.trackA + 1);
    parts.kernelProxy.SendTrackHold (pending.trackB + 1);
}

void VXDTrackSendHandshake::OnTracksReady (uint32_t mask)
{
    for (int t = 0; t < trackCount; ++t)
        if ((mask >> t) & 1u)
            trackReady[t] = true;
    switch (sendState)
    {
        case sendingProject:
            if (std::all_of (std::begin (trackReady), std::end (trackReady), [] (bool b) { return b; }))
            {
                SendWholeProject();
                sendState = sendIdle;
            }
            break;
        case sendingTrack:
            SendNextReadyTrack();
            sendState = sendIdle;
            break;
        case sendingTrackPair:
        {
            SendNextReadyTrack();
            const bool second = SendNextReadyTrack();
            sendState = second ? sendIdle : sendingTrack;
            break;
        }
        case sendingTypeReset:
            if (SendNextReadyTrack())
                sendState = sendIdle;
            break;
        default:
            break;
    }
}

bool VXDTrackSendHandshake::SendTrackRecords (int track)
{
    if (track >= 1 && track <= trackCount)
        trackReady[track - 1] = false;
    return sender.SendTrackRecords (track);
}

bool VXDTrackSendHandshake::SendNextReadyTrack()
{
    const auto* ready = std::find (std::begin (trackReady), std::end (trackReady), true);
    if (ready == std::end (trackReady))
    {
        loadBusy = 0;
        return false;
    }
    const int track = (int) (ready - std::begin (trackReady));
    // This send belongs to the load that came last: an earlier one abandoned does not stop it.
    abandonSend = false;
    SendTrackRecords (track + 1);
    parts.kernelProxy.SendTrackRelease (track + 1);
    sender.ResendTrackLanes (track);
    loadBusy = 0;
    loaders.MarkLoaderSendsDone();
    return true;
}

void VXDTrackSendHandshake::SendWholeProject()
{
    // A send abandoned earlier does not stop this one: only one abandoned
    // while this one runs hands its tracks back unsent.
    abandonSend = false;
    // The outbox paces the burst into queue B, so nothing here waits for the kernel.
    sender.SendGlobalRecords();
    for (int track = 1; track <= trackCount; ++track)
    {
        if (! abandonSend)
        {
            SendTrackRecords (track);
            parts.kernelProxy.SendTrackRelease (track);
            sender.ResendTrackLanes (track - 1);
        }
        else
        {
            trackReady[track - 1] = false;
            parts.kernelProxy.SendTrackRelease (track);
        }
    }
    parts.kernelProxy.SendTrackRelease (0);
    abandonSend = false;
    projectSent = true;
    sender.ResendStoredParameters();
    shown.RefreshAll();
    // The kernel echoes this unchanged value once it has taken everything before it.
    awaitingRelease = true;
    releaseWaits = 0;
    parts.kernelProxy.SendStoredParameter (sendEndMarker, true, false, true, false, false);
    parts.timers.startTimer (completionTimer, retryMs);
    loadBusy = 0;
    loaders.MarkLoaderSendsDone();
}

} // namespace NORVELL_VEXEL
