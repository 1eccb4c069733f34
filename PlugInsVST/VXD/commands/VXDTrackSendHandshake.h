#pragma once

#include "VXD/parameters/ParameterId.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelCommandOutbox;
class VXDDisplayValues;
class VXDLoaderControl;
class VXDPresetFilterManager;
class VXDProjectRecordSender;
struct VXDUIEventParts;

/** After a load, the changed track programs reach the kernel through a hold
    and release handshake: the tracks are held, and once the kernel reports
    them ready their records go out, each track followed by its release and
    its lane values; a whole project ends with every stored value and an
    echo that says the kernel has taken it all. This keeps the completion
    record of the load under way and the one-at-a-time busy count of the
    loads. Message thread. */
class VXDTrackSendHandshake
{
public:
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int retryMs = 50;
    /** Retries (of 50 ms) a new send waits for the kernel's answer to the last one's release. */
    static constexpr int maxReleaseWaits = 40;
    /** The parameter whose echo marks the end of a send (rewritten with its own value). */
    static constexpr int sendEndMarker = 0;

    /** What the handshake waits for. */
    enum SendState
    {
        sendIdle = 0,
        sendingProject = 1,
        sendingTrack = 2,
        sendingTrackPair = 3,
        sendingTypeReset = 4
    };

    /** The completion record of the load under way. */
    struct PendingLoad
    {
        static constexpr int none = -1;
        static constexpr int project = 1;
        static constexpr int oneTrack = 2;
        static constexpr int twoTracks = 3;
        static constexpr int typeReset = 4;

        int kind = none;
        int presetIndex = none;
        int trackA = none; // 0-based
        int trackB = none; // 0-based
        int value = 0;     // the engine type of a type reset
        int swap = none;   // 1 swap, 0 move
        int fromLibrary = none;
        bool programReady = false; // a type reset whose program has already been reset
        VXDPresetFilterManager* listenedManager = nullptr;
    };

    /** `loaders` is only reached once a send runs (it may be made after this). */
    VXDTrackSendHandshake (VXDUIEventParts& instanceParts, VXDProjectRecordSender& recordSender, VXDDisplayValues& displayValues,
                           KernelCommandOutbox& commandOutbox, VXDLoaderControl& loaderControl) noexcept
        : parts (instanceParts), sender (recordSender), shown (displayValues), outbox (commandOutbox), loaders (loaderControl)
    {
    }

    /** A load starts: the manager is busy and the completion record empty. */
    void BeginLoad() noexcept
    {
        loadBusy = 1;
        ClearPendingLoad();
    }
    void MarkBusy() noexcept { loadBusy = 1; }
    /** A load whose work sends nothing ends: the manager is no longer busy unless a send waits. */
    void EndLoadWithoutSend() noexcept;
    bool IsLoadBusy() const noexcept { return loadBusy > 0; }
    int GetLoadBusy() const noexcept { return loadBusy; }
    void ClearBusy() noexcept { loadBusy = 0; }

    void ClearPendingLoad() noexcept { pending = PendingLoad(); }
    const PendingLoad& GetPendingLoad() const noexcept { return pending; }
    void SetPendingLoad (const PendingLoad& load) noexcept { pending = load; }

    /** Holds every track now when no send is under way (true), otherwise retries every 50 ms (false). */
    bool ReloadProject();
    /** A whole-project send once the message loop runs (50 ms from now). */
    void RequestProjectSend();
    /** The program of track 0 to 15 becomes the generator's and is sent. Refused while busy. */
    bool ResetTrackType (int track, int generator);
    /** Track 0 to 15 whose program has just become the generator's is sent
        once the handshake is free; a project send that waits carries it instead. */
    void SendResetTrack (int track, int generator);
    /** Starts the pending load's sends when the last send has ended; else tries again in 50 ms. */
    void FinishPendingLoad();
    /** FinishPendingLoad now when no send is under way and every track is held, else in 50 ms. */
    void FinishPendingLoadWhenFree();

    void HoldAllTracks();
    /** Track 0 to 15. */
    void HoldTrack (int track);
    /** The pending load's two tracks. */
    void HoldTrackPair();

    // The track handshake reports (kernel events 93 and 90).
    void OnTracksHeld (uint32_t mask) noexcept { allTracksHeld = (mask & 0xffffu) == 0xffffu; }
    void OnTracksReady (uint32_t mask);
    void AbandonTrackSends() noexcept { abandonSend = true; }
    void OnParameterEcho (int id) noexcept
    {
        if (id == sendEndMarker)
            awaitingRelease = false;
    }

    /** Sends the lowest ready track (its records, its release, its lanes); false when none was ready. */
    bool SendNextReadyTrack();
    /** Global records, then every track's records, release and lanes, then the stored values. */
    void SendWholeProject();
    /** The records of track 1 to 16, which is no longer ready. */
    bool SendTrackRecords (int track);

    int GetSendState() const noexcept { return sendState; }
    bool IsTrackReady (int track) const noexcept { return track >= 0 && track < trackCount && trackReady[track]; }
    bool IsAbandoningSends() const noexcept { return abandonSend; }
    bool AreAllTracksHeld() const noexcept { return allTracksHeld; }
    bool IsSendPending() const noexcept;

private:
    bool CanStartSends() const noexcept;
    void ClearTrackReady() noexcept;

    VXDUIEventParts& parts;
    VXDProjectRecordSender& sender;
    VXDDisplayValues& shown;
    KernelCommandOutbox& outbox;
    VXDLoaderControl& loaders;

    PendingLoad pending;
    bool trackReady[trackCount] {};
    bool allTracksHeld = false;
    bool abandonSend = false;
    bool projectSent = false;
    bool awaitingRelease = false;
    int releaseWaits = 0;
    int sendState = sendIdle;
    int loadBusy = 0;
};

} // namespace NORVELL_VEXEL
