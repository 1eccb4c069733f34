#pragma once

#include "KernelCommandOutbox.h"
#include "VXD/parameters/ParameterReaderInterface.h"

#include "VXD/storage/NorvellPresetFilterManagerListener.h"
#include "VXD/streaming/Listener.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class AudioKernelProxy;
class NorvellMidiManager;
class ParameterMapperInterface;
class UIToUICmdSender;
class VXDKernelGlobals;
class VXDParameterHandler;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDUIEventHost;

/** The per-instance service through which the editor, the views and the
    controller link change the sound: the only producer of the kernel's
    queue B, and the kernel's parameter reader.

    What is here so far: parameter reads and writes (stored, and sent to the
    kernel when asked), the small kernel commands (status text, pad notes,
    load finished, lane refresh, parameter settled), the reaction to a
    replaced current project, the stream-server registration and the
    hold-and-release sends of the whole project after a load: every track
    is held, and once the kernel reports them ready their programs go out,
    each followed by its release and its lane values, then every stored
    value. The values go as "the value the store holds": the kernel reads
    them when it takes the command, so a load that comes while a send is
    still on its way wins over it. All queue B traffic goes through an outbox, so
    a send larger than the ring waits instead of being lost.
    Not here yet: module, effect and connection edits, loads and saves on
    loader threads (so the one- and two-track sends), sample editing,
    previews, the browser window and the audio export. */
class TrackProgramSource;

class VXDUIEventManager : public ParameterReaderInterface,
                          public NorvellPresetFilterManagerListener,
                          public StreamingService::Listener
{
public:
    static constexpr uint8_t drumMachineCommand = 83;
    static constexpr uint8_t longDrumMachineCommand = 211;
    static constexpr int maxStatusTextBytes = 244;

    VXDUIEventManager (VXDUIEventHost& processor, AudioKernelProxy& kernelProxy, ParameterMapperInterface* mapper,
                       VXDPresetChunkManager& chunkManager, VXDPresetManager* presetManager,
                       VXDPresetFilterManager& currentProject, VXDPresetFilterManager& libraryContext,
                       UIToUICmdSender& commandSender, NorvellMidiManager& midiManager,
                       VXDParameterHandler& parameterHandler, VXDKernelGlobals& engineData);
    ~VXDUIEventManager() override;

    VXDUIEventManager (const VXDUIEventManager&) = delete;
    VXDUIEventManager& operator= (const VXDUIEventManager&) = delete;

    // ParameterReaderInterface.
    juce::String GetParameterName (int id) override;
    float GetParameter (int id) override;

    /** Stores the value (when `store` is set or it is not sent) and, with
        `toKernel`, sends it to the kernel with the five kernel flags; false
        when the kernel command could not be queued. */
    bool SetParameter (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4);

    /** A text for the controller's screen (command 211, sub-kind 3); texts are
        cut to 244 bytes. */
    bool ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD);
    bool SendParameterSettled (int id, float value);
    bool SendLoadFinished (int kind);
    bool TriggerPad (int pad, int velocity);
    bool ReleasePadNote (int pad, int value);
    bool SendKernelCommand33();
    bool SendLaneCommand (int track, int lane);

    /** What the hold-and-release handshake waits for. */
    enum SendState
    {
        sendIdle = 0,
        sendingProject = 1,
        sendingTrack = 2,
        sendingTrackPair = 3,
        sendingTypeReset = 4
    };
    static constexpr int pendingNone = -1;
    static constexpr int pendingProject = 1;
    static constexpr int retryMs = 50;
    /** Retries (of 50 ms) a new send waits for the kernel's answer to the last one's release. */
    static constexpr int maxReleaseWaits = 40;

    // The track handshake reports (kernel events 93 and 90).
    void OnTracksHeld (uint32_t mask) noexcept { allTracksHeld = (mask & 0xffffu) == 0xffffu; }
    void OnTracksReady (uint32_t mask);
    void AbandonTrackSends() noexcept { abandonSend = true; }
    /** A parameter echo from the kernel: the one asked for behind the releases
        of a whole-project send says the kernel has taken them. */
    void OnParameterEcho (int id) noexcept
    {
        if (id == sendEndMarker)
            awaitingRelease = false;
    }
    /** The parameter whose echo marks the end of a send (rewritten with its own value). */
    static constexpr int sendEndMarker = 0;
    void ClearBusy() noexcept { loadBusy = 0; }
    /** Sends the whole project to the kernel again: holds every track now when
        no send is under way (true), otherwise retries every 50 ms (false). */
    bool ReloadProject();
    /** A whole-project send once the message loop runs (50 ms from now). */
    void RequestProjectSend();
    /** Holds every track when nothing is being sent any more; else tries again in 50 ms. */
    void FinishPendingLoad();
    void HoldAllTracks();
    /** Global records, then every track's records, release and lanes, then the stored values. */
    void SendWholeProject();
    /** The records of track 1 to 16 (its program and connection list). */
    bool SendTrackRecords (int track);
    /** The project's global records (kernel settings and levels, mixers,
        track filters, global effects, repeater). */
    void SendGlobalRecords();
    /** The lane values and the pan of track 0 to 15, rewritten to the kernel. */
    void ResendTrackLanes (int track);
    /** Every stored preset value the kernel applies, as the store holds it
        when the kernel takes it. */
    void ResendStoredParameters();
    int GetSendState() const noexcept { return sendState; }
    int GetLoadBusy() const noexcept { return loadBusy; }
    /** True while a send is under way, commands still wait for room in queue B
        or the kernel has not yet taken the releases that end a send. */
    bool IsSendPending() const noexcept
    {
        return sendState != sendIdle || loadBusy > 0 || pendingKind != pendingNone || outbox.GetWaitingCount() > 0
            || awaitingRelease;
    }
    KernelCommandOutbox& GetOutbox() noexcept { return outbox; }
    /** The shown value and unit of every preset parameter (0 to 2982) again. */
    void RefreshDisplayValues();
    bool AreAllTracksHeld() const noexcept { return allTracksHeld; }

    /** Stops a running audio export (none can run yet). */
    void StopAudioExporter() {}

    int GetStreamClient() const noexcept { return streamClient; }

    /** Programs that take the place of the factory kit's on the tracks the
        source has one for, from the next project send on (none: the kit). */
    void SetTrackProgramSource (TrackProgramSource* source) noexcept { programSource = source; }

    // NorvellPresetFilterManagerListener.
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;

private:
    struct RetryTimer : juce::Timer
    {
        explicit RetryTimer (VXDUIEventManager& m) : manager (m) {}
        void timerCallback() override
        {
            stopTimer();
            manager.FinishPendingLoad();
        }
        VXDUIEventManager& manager;
    };

    bool PostShortCommand (int subKind, int b2, int b3);
    bool CanHoldAllTracks() const noexcept;
    void ClearTrackReady() noexcept;

    VXDUIEventHost& processor;
    AudioKernelProxy& kernelProxy;
    ParameterMapperInterface* parameterMapper;
    VXDPresetChunkManager& chunkManager;
    VXDPresetManager* presetManager;
    VXDPresetFilterManager& currentProject;
    VXDPresetFilterManager& libraryContext;
    UIToUICmdSender& commandSender;
    NorvellMidiManager& midiManager;
    VXDParameterHandler& parameterHandler;
    VXDKernelGlobals& engineData;

    KernelCommandOutbox outbox;
    RetryTimer retryTimer { *this };
    bool trackReady[16] {};
    bool allTracksHeld = false;
    bool abandonSend = false;
    bool projectSent = false;
    bool awaitingRelease = false;
    int releaseWaits = 0;
    int sendState = sendIdle;
    int loadBusy = 0;
    int pendingKind = pendingNone;
    int streamClient = -1;
    TrackProgramSource* programSource = nullptr;
};

} // namespace NORVELL_VEXEL
