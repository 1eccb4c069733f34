#pragma once

#include "KernelCommandOutbox.h"
#include "VXDBrowserWindowControl.h"
#include "VXDConnectionEditor.h"
#include "VXDDisplayValues.h"
#include "VXDDrumMachineCommands.h"
#include "VXDGuiMessageRelay.h"
#include "VXDLoaderControl.h"
#include "VXDModuleRecordEditor.h"
#include "VXDPadNotePlayer.h"
#include "VXDParameterWriter.h"
#include "VXDProjectRecordSender.h"
#include "VXDTrackSendHandshake.h"
#include "VXDUIEventParts.h"
#include "VXD/parameters/ParameterReaderInterface.h"

#include "VXD/storage/NorvellPresetFilterManagerListener.h"
#include "VXD/storage/VXDPresetSaveHost.h"
#include "VXD/streaming/Listener.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
class AudioExportTarget;
class AudioKernelProxy;
class ConnectionManager;
class TrackProgramSource;
class NorvellMidiManager;
class ParameterMapperInterface;
class UIToUICmdSender;
class VXDEditorLink;
class VXDKernelGlobals;
class VXDKitSnapshotSource;
class VXDParameterHandler;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDSampleLayerEditor;
class VXDTrackProgramAccess;
class VXDAudioExporter;
class VXDBrowserWindowService;
class VXDUIEventHost;
class VXDWheelHandler;
class VXDUndoableAction;
class VXDFilterManagerLoadService;
class VXDPresetLoadService;
class VXDPresetLoader;
class VXDSampleInstrumentEditor;
class VXDUIEventThreadInbox;

/** The per-instance service through which the editor, the views and the
    controller link change the sound: the only producer of the kernel's
    queue B, and the kernel's parameter reader.

    It writes parameters (stored, applied to the stored records they drive
    and sent to the kernel when asked), edits module records, effect slots
    and connections of the track programs and sends the changes, plays pads,
    shows status texts on the controller, hands undoable actions to the
    processor, and after a load sends the changed track programs through a
    hold-and-release handshake: the tracks are held, and once the kernel
    reports them ready their records go out, each track followed by its
    release and its lane values, then every stored value. Stored values go
    as "the value the store holds": the kernel reads them when it takes the
    command, so a load that comes while a send is on its way wins over it.
    All queue B traffic goes through an outbox, so a burst larger than the
    ring waits instead of being lost; only past the outbox's bound does a
    command fail.

    Everything runs on the message thread except PerformUndoableAction and
    SendLoadFinished, which other threads (loaders) may call: those are
    carried over to the message thread, so queue B and the undo history keep
    their single user.

    Loads of projects, kits, patterns, banks and instruments, saves, and the
    reloads after an undo or a redo run on a loader thread, one at a time.

    Each family of operations is a handler of its own, which the manager
    makes, wires together and passes its calls on to: parameter writes
    (VXDParameterWriter) and shown values (VXDDisplayValues), module and
    effect records (VXDModuleRecordEditor), connections
    (VXDConnectionEditor), pads and notes (VXDPadNotePlayer), the drum
    machine's own commands (VXDDrumMachineCommands), the records a send
    puts out (VXDProjectRecordSender), the hold-and-release handshake
    (VXDTrackSendHandshake), the loader threads (VXDLoaderControl) and the
    browser window (VXDBrowserWindowControl).
    Timers and filter-manager events reach their handler through a table.
    The library browser window belongs to the browser's layer, which hands
    its service over; the controller's wheel reaches an open window through
    the manager's wheel handler. */
class VXDUIEventManager : public ParameterReaderInterface,
                          public NorvellPresetFilterManagerListener,
                          public StreamingService::Listener,
                          public VXDPresetSaveHost,
                          private juce::MultiTimer
{
public:
    static constexpr uint8_t drumMachineCommand = VXDDrumMachineCommands::shortCommand;
    static constexpr uint8_t longDrumMachineCommand = VXDDrumMachineCommands::longCommand;
    static constexpr int maxStatusTextBytes = VXDDrumMachineCommands::maxStatusTextBytes;
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int padNoteBase = VXDDrumMachineCommands::padNoteBase;
    static constexpr int defaultPadVelocity = VXDPadNotePlayer::defaultPadVelocity;
    /** Commands the outbox keeps waiting for room in queue B at most (a
        whole-project send is some ten thousand); past that a send fails. */
    static constexpr int maxWaitingCommands = 1 << 16;

    /** What the hold-and-release handshake waits for. */
    using SendState = VXDTrackSendHandshake::SendState;
    using enum VXDTrackSendHandshake::SendState;
    /** The completion record of the load under way. */
    using PendingLoad = VXDTrackSendHandshake::PendingLoad;

    // Kept for the names the controller link, the kernel and the tests use.
    static constexpr int pendingNone = PendingLoad::none;
    static constexpr int pendingProject = PendingLoad::project;

    /** Timer ids: the browser window's opening, the completion retry, a previewed note's end, a played pad's end. */
    enum TimerId
    {
        browserOpenTimer = 0,
        completionTimer = 1,
        previewNoteTimer = 2,
        padNoteTimer = 3
    };
    static constexpr int retryMs = VXDTrackSendHandshake::retryMs;
    static constexpr int previewNoteMs = VXDPadNotePlayer::previewNoteMs;
    static constexpr int padNoteMs = VXDPadNotePlayer::padNoteMs;
    static constexpr int browserOpenMs = VXDBrowserWindowControl::browserOpenMs;
    /** Retries (of 50 ms) a new send waits for the kernel's answer to the last one's release. */
    static constexpr int maxReleaseWaits = VXDTrackSendHandshake::maxReleaseWaits;
    /** The parameter whose echo marks the end of a send (rewritten with its own value). */
    static constexpr int sendEndMarker = VXDTrackSendHandshake::sendEndMarker;

    VXDUIEventManager (VXDUIEventHost& processor, AudioKernelProxy& kernelProxy, ParameterMapperInterface* mapper,
                       VXDPresetChunkManager& chunkManager, VXDPresetManager* presetManager,
                       VXDPresetFilterManager& currentProject, VXDPresetFilterManager& libraryContext,
                       UIToUICmdSender& commandSender, NorvellMidiManager& midiManager,
                       VXDParameterHandler& parameterHandler, VXDKernelGlobals& engineData);
    ~VXDUIEventManager() override;

    VXDUIEventManager (const VXDUIEventManager&) = delete;
    VXDUIEventManager& operator= (const VXDUIEventManager&) = delete;

    //==========================================================================
    // Parameters.
    juce::String GetParameterName (int id) override;
    float GetParameter (int id) override;

    /** With `store`, or when it is not sent: the value is stored and applied
        to the stored records, typed fields and connection amounts it drives,
        and its shown value follows. With `toKernel` it is then sent with the
        five kernel flags; false when the command could not be queued (the
        store keeps the new value). */
    bool SetParameter (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4);
    /** The stored half of a write the audio thread made (it stored the value's
        word itself): applied to the records it drives, as SetParameter does.
        With `storeValue` the store takes the value again, since a record
        change applied meanwhile (an effect kind's) may have rewritten it. */
    void ApplyStoredWrite (int id, float value, bool storeValue);

    //==========================================================================
    // Module, effect and connection edits. Tracks are 1 to 16 for the track
    // programs and 0 for the project's global records.

    /** Writes a column of an instance's stored record and, with `send`, the
        engine words the column's handler changes; the two amplifiers (20 and
        21) always go together, and the result is true only when both went. */
    bool SetModuleParameter (int track, int instance, int column, int rawValue, bool send);
    /** The same for the effect container of a slot (track 1 to 16: slots 0
        and 1; track 0: slots 0 to 3), always sent. */
    bool SetEffectParameter (int track, int slot, int column, int rawValue);
    /** Changes (with `resetRecord`: re-initialises for `kind`, -1 keeps the
        record's) or refreshes the effect of a slot: its kind and knob values
        are stored from the record, and the record is sent. */
    bool SetEffectType (int track, int slot, bool blockFlag, bool resetRecord, int kind);
    bool AddModule (int track, int instance);
    bool RemoveModule (int track, int instance);
    /** The new connection's index, or -1. */
    int AddConnection (int track, int source, int output, int destination, int input);
    bool RemoveConnection (int track, int source, int output, int destination, int input);
    /** Connections are named by their connection word (only its ends count). */
    bool SetConnectionAmount (int track, uint32_t connectionWord, int amount);
    bool SetConnectionPolarity (int track, uint32_t connectionWord, int polarity);
    float GetConnectionAmount (int track, uint32_t connectionWord);
    int GetConnectionAmountRaw (int track, uint32_t connectionWord);
    int GetConnectionPolarity (int track, uint32_t connectionWord);
    /** Track 0 to 15: the keyboard's velocity output into the first envelope that drives an amplifier. */
    void ConnectKeyboardToAmpEnvelope (int track);
    void DisconnectKeyboardFromAmpEnvelope (int track);

    //==========================================================================
    // Pads and notes (pads and tracks 0 to 15).
    int GetPadVelocity();
    /** Note on now, note off 10 ms later. */
    bool PlayPadNote (int pad);
    bool PadNoteOn (int pad);
    bool ReleasePadNote (int pad, int value);
    bool TriggerPad (int pad, int velocity);
    bool SendPadPressure (int pad, int pressure);
    /** Plays (50 ms) or ends the selected track's note; sources 2 and 3 take their velocity from the settings. */
    void PreviewInstrumentNote (bool on, int source, int velocity);

    //==========================================================================
    // Small kernel commands.
    /** A text for the controller's screen (command 211, sub-kind 3); texts are
        cut to 244 bytes. */
    bool ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD);
    bool SendParameterSettled (int id, float value);
    /** Any thread: from another one the command is sent on the message thread (true). */
    bool SendLoadFinished (int kind);
    bool SendKernelCommand33();
    bool SendLaneCommand (int track, int lane);
    /** The preview panel's object, by the 32-bit handle it gave. */
    bool SendPreviewObject (uint32_t handle);

    //==========================================================================
    // Undo.
    /** Any thread: the processor performs the action into its undo history
        (on the message thread; from another thread it is carried there, true). */
    bool PerformUndoableAction (std::unique_ptr<VXDUndoableAction> action);
    /** The kernel takes what an undo or redo wrote back: every track (trackA
        -1), one track or two (0 to 15), waited for by a loader thread of its
        own. Refused (false) while a load, a save or a send is under way. */
    bool RequestUndoRedoReload (int trackA, int trackB = -1);
    /** True while a load or a track send is under way: one at a time. */
    bool IsLoadBusy() const noexcept { return handshake.IsLoadBusy(); }
    /** True, with the user told why, while a load or save is under way: `what` is refused. */
    bool RefuseWhileBusy (const char* what) const;

    //==========================================================================
    // Loads and the hold-and-release handshake.
    /** Sends the whole project to the kernel again: holds every track now when
        no send is under way (true), otherwise retries every 50 ms (false). */
    bool ReloadProject();
    /** A whole-project send once the message loop runs (50 ms from now). */
    void RequestProjectSend();
    /** The program of track 0 to 15 becomes the generator's and is sent. Refused while busy. */
    bool ResetTrackType (int track, int generator);
    /** Sample editing's type reset of track 0 to 15: a running loader is
        stopped, the program becomes the generator's at once (so what is
        added to it next stays) and the track is sent once the handshake is
        free; a project send that waits carries it instead. Taken whether or
        not a load is busy. The sample type (3) also sets the track's six
        assignable knobs and their names. False for another track. */
    bool ResetInstrumentType (int track, int generator);
    /** Starts the pending load's sends when the last send has ended; else tries again in 50 ms. */
    void FinishPendingLoad();
    void ClearPendingLoad() noexcept { handshake.ClearPendingLoad(); }
    const PendingLoad& GetPendingLoad() const noexcept { return handshake.GetPendingLoad(); }
    /** Sets the completion record of a load (the loaders do). */
    void SetPendingLoad (const PendingLoad& load) noexcept { handshake.SetPendingLoad (load); }

    //==========================================================================
    // Loader threads.
    static constexpr int loaderWaitMs = VXDLoaderControl::loaderWaitMs;
    static constexpr int loaderStopStepMs = VXDLoaderControl::loaderStopStepMs;

    /** A project (kind 1), a kit (2) or the patterns (4) of the preset at
        `presetIndex` of `filterManager` (none: the library context) on a
        loader thread. Refused (false, nothing changes) while a load or a
        track send is under way or when there is no such preset. */
    bool LoadPreset (int kind, int presetIndex, VXDPresetFilterManager* filterManager, bool clearPatterns);
    /** Track `fromTrack` (0 to 15) of the preset at `presetIndex` of the
        library context into track `toTrack` of the current project on a
        loader thread; refused (false) as LoadPreset is. */
    bool LoadInstrument (int presetIndex, int fromTrack, int toTrack);
    /** The listed instrument `item` of `filterManager` (none: the library
        context), which must list instruments, into track `toTrack`; with
        `preview` the track plays a note once it is in. Refused (false) as
        LoadPreset is. */
    bool LoadInstrumentFromLibrary (int item, int toTrack, VXDPresetFilterManager* filterManager, bool preview);
    /** The same into the selected track, the current project's preview copy
        made first so that the browsed-over instrument can be restored. */
    bool LoadInstrumentIntoCurrentSlot (int item);
    /** The same into `track` (0 to 15) whatever parameter 3116 holds. */
    bool LoadInstrumentIntoSlot (int item, int track);
    /** Any thread: the loaded track plays a short note at the preview velocity. */
    void PreviewLoadedInstrument (int track);
    /** Within the current project (tracks 0 to 15): track `from` over track
        `to`, or two tracks exchanged; refused (false) as LoadPreset is. */
    bool CopyInstrument (int from, int to);
    bool SwapInstruments (int trackA, int trackB);
    /** Track `from`'s instrument over track `to`'s, and `from` emptied to a
        new program of its generator; refused (false) as LoadPreset is. */
    bool MoveInstrument (int from, int to);
    /** VXDPresetSaveHost: the saver thread; refused (false) while busy. */
    bool SavePreset (NorvellPreset* preset, bool copySamples, bool saveAsNew) override;
    float GetSetting (int id) override { return GetParameter (id); }
    void StoreSetting (int id, float value) override { SetParameter (id, value, false, true, false, false, false, true, true); }
    /** Pumps the message loop in 100 ms steps while a load is under way (at
        most `maxRestoreWaitSteps`), then, when the current project has a
        preview copy, loads the browsed-over track back from it. False when
        nothing was restored. */
    bool WaitAndRestoreInstrument();
    /** The sample preview's hold on the current project: kept as the preview
        copy, and a track it changed loaded back from it. */
    bool KeepPreviewCopy();
    bool WaitAndRestoreTrack (int track);
    static constexpr int maxRestoreWaitSteps = VXDLoaderControl::maxRestoreWaitSteps;
    /** How many 100 ms steps the restore waits at most (tests shorten it). */
    void SetRestoreWaitSteps (int steps) noexcept { loaders.SetRestoreWaitSteps (steps); }
    /** The track whose instrument browsing replaces (0 to 15, -1 none). */
    void SetBrowserInstrument (int track) noexcept { loaders.SetBrowserInstrument (track); }
    int GetBrowserInstrument() const noexcept { return loaders.GetBrowserInstrument(); }
    /** One bank of a preset into a bank of the current project; waits for the
        loader on the calling thread. When the destination is the current bank
        the kernel refreshes every lane. False when nothing was loaded. */
    bool LoadBank (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank);
    /** The same for one pattern. */
    bool LoadPatterns (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank,
                       int sourcePattern, int destinationPattern);
    /** Marks the running loader's sends done, drains its steps and waits for
        its thread to end; the object stays until the next load. */
    void StopRunningLoader();
    VXDPresetLoader* GetLoaderThread() const noexcept { return loaders.GetLoaderThread(); }
    /** The loads the loaders do (null: the filter managers' own). */
    void SetLoadService (VXDPresetLoadService* service) noexcept { loaders.SetLoadService (service); }
    /** Any thread: the running loader's work ended with nothing to send; the
        load no longer holds the manager busy. */
    void LoaderWorkEnded();

    void HoldAllTracks();
    /** Track 0 to 15. */
    void HoldTrack (int track);
    /** The pending load's two tracks. */
    void HoldTrackPair();

    // The track handshake reports (kernel events 93 and 90).
    void OnTracksHeld (uint32_t mask) noexcept { handshake.OnTracksHeld (mask); }
    void OnTracksReady (uint32_t mask) { handshake.OnTracksReady (mask); }
    void AbandonTrackSends() noexcept { handshake.AbandonTrackSends(); }
    /** A parameter echo from the kernel: the one asked for behind the releases
        of a whole-project send says the kernel has taken them. */
    void OnParameterEcho (int id) noexcept { handshake.OnParameterEcho (id); }
    void ClearBusy() noexcept { handshake.ClearBusy(); }

    /** Sends the lowest ready track (its records, its release, its lanes);
        false when none was ready. */
    bool SendNextReadyTrack();
    /** Global records, then every track's records, release and lanes, then the stored values. */
    void SendWholeProject();
    /** The records of track 1 to 16 (its program and connection list). */
    bool SendTrackRecords (int track);
    /** Every present record of track 1 to 16's program, in the kernel's load order. */
    void SendProgramRecords (int track);
    /** The project's global records (kernel settings and levels, mixers,
        track filters, global effects, repeater). */
    void SendGlobalRecords();
    /** The lane values and the pan of track 0 to 15, rewritten to the kernel. */
    void ResendTrackLanes (int track);
    /** Every stored preset value the kernel applies, as the store holds it
        when the kernel takes it. */
    void ResendStoredParameters();
    /** The shown value and unit of every preset parameter (0 to 2982) again. */
    void RefreshDisplayValues();

    int GetSendState() const noexcept { return handshake.GetSendState(); }
    int GetLoadBusy() const noexcept { return handshake.GetLoadBusy(); }
    bool IsTrackReady (int track) const noexcept { return handshake.IsTrackReady (track); }
    bool IsAbandoningSends() const noexcept { return handshake.IsAbandoningSends(); }
    bool AreAllTracksHeld() const noexcept { return handshake.AreAllTracksHeld(); }
    /** True while a send is under way, commands still wait for room in queue B
        or the kernel has not yet taken the releases that end a send. */
    bool IsSendPending() const noexcept { return handshake.IsSendPending(); }
    KernelCommandOutbox& GetOutbox() noexcept { return outbox; }

    //==========================================================================
    // Timers: what expires when (public so that tests run them without waiting).
    void OnTimer (int timerId);

    //==========================================================================
    // The editor and the collaborators.
    /** The open editor, or null when it closes; a running audio export
        renders through the processor only while an editor is attached. */
    void SetEditor (VXDEditorLink* editor) noexcept;
    VXDGuiMessageRelay& GetGuiMessageRelay() noexcept { return relay; }
    /** The programs edited and sent (null: the chunk manager's, the project's own). */
    void SetProgramAccess (VXDTrackProgramAccess* access) noexcept;
    VXDTrackProgramAccess* GetProgramAccess() const noexcept { return parts.programs; }
    /** What the undo snapshots take and restore (null: the chunk manager). */
    void SetKitSnapshotSource (VXDKitSnapshotSource* source) noexcept;
    VXDKitSnapshotSource* GetKitSnapshotSource() const noexcept { return kitSnapshots; }
    void SetSampleLayerEditor (VXDSampleLayerEditor* editor) noexcept { sampleLayerEditor = editor; }
    VXDSampleLayerEditor* GetSampleLayerEditor() const noexcept { return sampleLayerEditor; }
    VXDParameterHandler& GetParameterHandler() noexcept { return parts.parameterHandler; }
    VXDPresetChunkManager& GetChunkManager() noexcept { return parts.chunkManager; }
    VXDPresetFilterManager& GetCurrentProject() noexcept { return parts.currentProject; }
    UIToUICmdSender& GetCommandSender() noexcept { return commandSender; }

    /** What an audio export renders through (the processor; not owned). */
    void SetAudioExportTarget (AudioExportTarget* target) noexcept { exportTarget = target; }
    /** Stops a running export (asked to end, waited for at most a second,
        then let go once its thread has ended); then, unless `bank` is -1,
        starts one of (file, bank, pattern) on its own thread. */
    void StartAudioExport (const juce::File& file, int bank, int pattern);
    /** Stops a running export as StartAudioExport does, starting none. */
    void StopAudioExporter();
    VXDAudioExporter* GetAudioExporter() const noexcept { return audioExporter.get(); }

    //==========================================================================
    // The library browser window.
    /** The browser's layer (not owned); null: there is no browser window. */
    void SetBrowserWindowService (VXDBrowserWindowService* service) noexcept { browser.SetService (service); }
    VXDBrowserWindowService* GetBrowserWindowService() const noexcept { return browser.GetService(); }
    /** Runs the browser window on `page` until it closes; nothing while one is open or without a browser. */
    void OpenBrowserWindow (int index, int page) { browser.Open (index, page); }
    /** Ends an open window's modal state as a cancel would. */
    void CloseBrowserWindow() { browser.Close(); }
    /** The open window, or null; with `open` and none open, one opens 10 ms
        later on the page of the jog-wheel mode. */
    VXDBrowserWindowService* GetBrowserWindow (bool open) { return browser.Get (open); }
    VXDWheelHandler& GetWheelHandler() noexcept { return *wheelHandler; }

    int GetStreamClient() const noexcept { return streamClient; }
    float GetEngineSampleRate() const noexcept;
    /** The stored record of an instance of track 0 to 16 sent again whole. */
    bool ResendModuleRecord (int track, int instance) { return records.SendRecord (track, instance, false); }
    /** One field of an instance's record of track 1 to 16 as a typed value. */
    bool SendTypedValue (int track, int instance, int field, const uint8_t* bytes, int size);
    /** Track 0 to 15: the first envelope (instance) whose output drives an amplifier, or -1. */
    int FindEnvelopeFeedingAmplifier (int track) const;

    //==========================================================================
    // Sample instruments.
    /** Files dropped on the studio, dealt out to the tracks' layers, then the
        whole project is sent. Refused (false) while a load is under way. */
    bool LoadSampleFiles (const juce::Array<juce::File>& files);
    /** A WAV or AIFF file into the selected layer of the selected track, as
        an undoable sample load (the track becomes a sample instrument first);
        any other file is said not supported, and nothing changes. */
    bool LoadFile (const juce::File& file);
    /** True when the file's name is one of a WAV or AIFF file. */
    static bool IsSampleFileName (const juce::File& file);
    /** The track (0 to 15) and layer (0 to 5) the selection parameters name. */
    void GetSelectedLayer (int& track, int& layer);
    /** Makes the type of track 0 to 15 the sample one (sent and stored); true when it was another. */
    bool MakeSampleType (int track);
    VXDSampleInstrumentEditor& GetSampleInstrumentEditor() noexcept { return *sampleEditor; }

    /** Programs that become the project's own on the tracks the source has
        one for, at every send of such a track (none: the project's as they are). */
    void SetTrackProgramSource (TrackProgramSource* source) noexcept { sender.SetTrackProgramSource (source); }

    // NorvellPresetFilterManagerListener.
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;

private:
    void timerCallback (int timerId) override { OnTimer (timerId); }
    void SetTrackParameter (int id, float value);
    /** Filter-manager event 9: the new project is sent, its live states off. */
    void OnCurrentProjectReplaced();

    VXDUIEventParts parts;
    VXDPresetManager* presetManager;
    UIToUICmdSender& commandSender;
    NorvellMidiManager& midiManager;

    KernelCommandOutbox outbox;
    VXDGuiMessageRelay relay;
    std::unique_ptr<VXDUIEventThreadInbox> inbox;
    VXDKitSnapshotSource* kitSnapshots = nullptr;
    VXDSampleLayerEditor* sampleLayerEditor = nullptr;

    // The families of operations, each a handler of its own.
    VXDDisplayValues shown;
    VXDModuleRecordEditor records;
    VXDParameterWriter writer;
    VXDConnectionEditor connections;
    VXDDrumMachineCommands commands;
    VXDPadNotePlayer pads;
    VXDProjectRecordSender sender;
    VXDTrackSendHandshake handshake; // its loaders are the next member's
    VXDLoaderControl loaders;
    VXDBrowserWindowControl browser;

    int streamClient = -1;
    AudioExportTarget* exportTarget = nullptr;
    std::unique_ptr<VXDAudioExporter> audioExporter;
    std::unique_ptr<VXDSampleInstrumentEditor> sampleEditor;
    std::unique_ptr<VXDWheelHandler> wheelHandler;
};

} // namespace NORVELL_VEXEL
