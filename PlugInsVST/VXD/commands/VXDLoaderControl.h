#pragma once

#include "VXDTrackSendHandshake.h"

#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetFilterManagerListener;
class VXDDrumMachineCommands;
class VXDFilterManagerLoadService;
class VXDGuiMessageRelay;
class VXDPresetFilterManager;
class VXDPresetLoadService;
class VXDPresetLoader;
class VXDUIEventManager;
struct VXDUIEventParts;

/** The loads and saves of the GUI event manager, each on a loader thread of
    its own, one at a time: projects, kits and patterns of a preset, an
    instrument from the library or the preview copy, copies, moves and swaps
    of tracks, banks and patterns (waited for), saves and the reloads after
    an undo or a redo. A load refused while another is under way changes
    nothing. The loader threads report back through the manager. Message
    thread. */
class VXDLoaderControl
{
public:
    using PendingLoad = VXDTrackSendHandshake::PendingLoad;

    static constexpr int loaderWaitMs = 100;
    static constexpr int loaderStopStepMs = 20;
    static constexpr int maxRestoreWaitSteps = 100;

    /** `listener` hears the filter managers the loads read from (the manager). */
    VXDLoaderControl (VXDUIEventManager& manager, NorvellPresetFilterManagerListener& listener, VXDUIEventParts& instanceParts,
                      VXDTrackSendHandshake& handshake, VXDDrumMachineCommands& commands, VXDGuiMessageRelay& relay);
    ~VXDLoaderControl();

    VXDLoaderControl (const VXDLoaderControl&) = delete;
    VXDLoaderControl& operator= (const VXDLoaderControl&) = delete;

    /** Stops the running loader and lets go of the filter manager the last load was heard from. */
    void Shutdown();

    bool LoadPreset (int kind, int presetIndex, VXDPresetFilterManager* filterManager, bool clearPatterns);
    bool LoadInstrument (int presetIndex, int fromTrack, int toTrack);
    bool LoadInstrumentFromLibrary (int item, int toTrack, VXDPresetFilterManager* filterManager, bool preview);
    bool LoadInstrumentIntoCurrentSlot (int item);
    /** The same into `track` (0 to 15), the slot the browser chose, whatever
        parameter 3116 holds until the engine has reported it back. */
    bool LoadInstrumentIntoSlot (int item, int track);
    bool CopyInstrument (int from, int to);
    bool SwapInstruments (int trackA, int trackB);
    bool MoveInstrument (int from, int to);
    bool SavePreset (NorvellPreset* preset, bool copySamples, bool saveAsNew);
    bool WaitAndRestoreInstrument();
    /** The current project as it is now kept as the preview copy (once per browser opening). */
    bool KeepPreviewCopy();
    /** Waits for a running load as WaitAndRestoreInstrument does, then loads
        track `track` back from the preview copy and waits for that load too;
        false without a copy. */
    bool WaitAndRestoreTrack (int track);
    /** Pumps the message loop in 100 ms steps while a load runs (bounded). */
    void WaitWhileLoading();
    bool LoadBank (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank);
    bool LoadPatterns (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank, int sourcePattern,
                       int destinationPattern);
    bool RequestUndoRedoReload (int trackA, int trackB);
    /** True, with the user told why, while a load or save is under way: `what` is refused. */
    bool RefuseWhileBusy (const char* what) const;

    /** Marks the running loader's sends done, drains its steps and waits for
        its thread to end; the object stays until the next load. */
    void StopRunningLoader();
    void MarkLoaderSendsDone() noexcept;
    VXDPresetLoader* GetLoaderThread() const noexcept { return loaderThread.get(); }
    /** The loads the loaders do (null: the filter managers' own). */
    void SetLoadService (VXDPresetLoadService* service) noexcept;
    /** Message thread: the running loader's work ended with nothing to send. */
    void LoaderWorkEnded();
    /** The current project reports tracks a and b (b -1: none) changed. */
    void OnInstrumentsChanged (int a, int b);

    void SetRestoreWaitSteps (int steps) noexcept { restoreWaitSteps = steps; }
    void SetBrowserInstrument (int track) noexcept { browserInstrument = track; }
    int GetBrowserInstrument() const noexcept { return browserInstrument; }

private:
    float GetParameter (int id) const;
    /** Starts `loader` in the place of the last one. */
    void StartLoader (std::unique_ptr<VXDPresetLoader> loader, VXDPresetFilterManager* filterManager);
    /** Starts an instrument loader whose report of the changed tracks completes `completion`. */
    bool StartInstrumentLoader (int presetIndex, int trackA, int trackB, int mode, const PendingLoad& completion,
                                VXDPresetFilterManager* source = nullptr, bool preview = false);
    /** Runs `loader` and waits for it on this thread; whether its work loaded anything. */
    bool RunAwaitedLoader (std::unique_ptr<VXDPresetLoader> loader);

    VXDUIEventManager& manager;
    NorvellPresetFilterManagerListener& listener;
    VXDUIEventParts& parts;
    VXDTrackSendHandshake& handshake;
    VXDDrumMachineCommands& commands;
    VXDGuiMessageRelay& relay;

    std::unique_ptr<VXDFilterManagerLoadService> filterManagerLoads;
    VXDPresetLoadService* loads = nullptr;
    std::unique_ptr<VXDPresetLoader> loaderThread;
    VXDPresetFilterManager* loadListenedManager = nullptr;
    /** What the running loader's report of a changed track completes. */
    PendingLoad loaderCompletion;
    int browserInstrument = -1;
    int browserItem = -1;
    int restoreWaitSteps = maxRestoreWaitSteps;
    /** The running instrument load takes the track back from the preview copy, which goes once it is read. */
    bool restoringPreview = false;
};

} // namespace NORVELL_VEXEL
