#pragma once

#include "NorvellPresetFilterManager.h"
#include "VXDCurrentProjectSource.h"
#include "VXDHostChunkBody.h"
#include "VXDInstrumentList.h"
#include "VXDPreviewCopy.h"
#include "VXDProjectExchange.h"
#include "VXDProjectSaves.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetManager;
class NorvellProgressListener;
class VXDPreset;
class VXDPresetChunkInterface;
class VXDPresetSaveHost;
class VXDStatusProgress;

/** The drum machine's filter manager: one editing context's view of the
    project library. Kind 0 holds the instance's current project (its own
    copy of a library record) and reads and writes the host state chunk;
    kind 1 serves the library browser.

    What the generic manager does not: the current project with its lock, a
    preview copy of the current project, saving of the current project with
    its samples, moves of whole project folders and new projects, the host
    chunk body (version 4: the project's identifier, the project's preset
    file, the browser's filter settings; older bodies hold a bare data part)
    and the exported project in place of the generic bundle. While a filter
    column's key is "Drum" the list holds single instruments, (project,
    track) pairs, filtered the same way and sorted by their instrument
    names; a manager of kind 2 lists every instrument of a known drum kind
    and generator instead, and one of kind 3 those of one drum kind (by
    default the chosen track's) first, then the other kinds.

    A host chunk body is read and checked whole before anything changes: a
    body that cannot be read leaves the current project as it was.

    The families of its operations are parts of their own: the instrument
    list (VXDInstrumentList), the saves (VXDProjectSaves), the preview copy
    (VXDPreviewCopy), the host chunk body's bytes (VXDHostChunkBody) and the
    user's export and import (VXDProjectExchange). */
class VXDPresetFilterManager : public NorvellPresetFilterManager, public VXDCurrentProjectSource
{
public:
    static constexpr int16_t hostChunkVersion = VXDHostChunkBody::version;
    static constexpr const char* projectFolderTag = VXDHostChunkBody::projectFolderTag;
    static constexpr int dispatchSliceMs = VXDProjectExchange::dispatchSliceMs;
    static constexpr const char* exportChooserTitle = VXDProjectExchange::exportChooserTitle;
    static constexpr const char* importChooserTitle = VXDProjectExchange::importChooserTitle;

    /** A host chunk body read and checked, nothing applied yet. */
    using ParsedHostChunk = VXDHostChunkBody::Parsed;

    VXDPresetFilterManager();
    ~VXDPresetFilterManager() override;

    VXDPresetFilterManager (const VXDPresetFilterManager&) = delete;
    VXDPresetFilterManager& operator= (const VXDPresetFilterManager&) = delete;

    /** Binds the manager: kind 0 the current project, 1 the browser's filter.
        With a preset, kind 0 keeps a copy of it as the current project. */
    void Init (VXDPresetChunkInterface* chunk, NorvellPresetManager* manager, int kind, NorvellPreset* preset);

    /** The project's whole folder into the User bank or the Factory bank,
        then the library is read again; false when it stays where it is. */
    bool MoveToUser (NorvellPreset* preset) override;
    bool MoveToFactory (NorvellPreset* preset) override;
    /** Sets or clears a factory library tag of the project, then the library is read again. */
    void SetLibraryTag (const juce::String& tag, NorvellPreset* preset, bool on);
    /** The current project becomes a new copy of the default project, read
        into the instance and without the factory tag; then the library gets a
        user copy of it named `name`, which is returned (null when none was made). */
    NorvellPreset* CreateNewProject (const juce::String& name);

    /** The library record whose id, else whose name, is `text` (the exact
        name before one that differs in case; a factory project before a user
        one); null when none is. */
    NorvellPreset* FindPresetByIdOrName (const juce::String& text);

    // The filtered list (the criteria are the generic manager's).
    /** View mode 4 lists only projects whose patterns hold steps. */
    void SetViewMode (int mode);
    /** Rebuilds the list from the library, under the lock. */
    void ApplyFilter() override;
    /** Of the instruments in instrument mode, else of the projects. */
    int GetResultCount() override;
    /** Each listed project's name, "*" after the current project's while it
        is modified; in instrument mode each instrument's name, with its
        project's in brackets when it does not start with it. */
    void GetResultNames (juce::StringArray& names) override;
    /** -1: the preview copy; else the listed project (of the listed
        instrument in instrument mode) at `index`; null out of range. */
    NorvellPreset* GetResult (int index) override;
    /** Whether the list holds instruments (a filter column's key is "Drum"). */
    bool IsInstrumentMode() const;
    /** In instrument mode the position of the project's track; otherwise IndexOfPreset. */
    int IndexOfInstrument (const NorvellPreset* preset, int track);
    /** In instrument mode the track (0 to 15) of the listed instrument; otherwise -1. */
    int GetResultTrack (int index);
    // What a kind-3 list starts from: the drum kind (below 1: the one of the
    // track's instrument in the current project) and the generator (1
    // "Analog", 2 "Physical Model", 3 "Sample"; below 1: any).
    void SetInstrumentTrack (int track);
    void SetDrumFilter (int drumKind);
    void SetGeneratorFilter (int generator);

    // The preview copy: the current project as it is now, saved in the
    // temporary folder, from which a browsed-over instrument is restored.
    /** Makes it when there is none; false when it cannot be written. */
    bool CreatePreviewCopy() { return previewCopy.Create (GetCurrentPreset(), chunkInterface); }
    /** Deletes its file and the copy. */
    void DeletePreviewCopy() { previewCopy.Delete(); }
    NorvellPreset* GetPreviewCopy() const noexcept { return previewCopy.Get(); }

    // Saving.
    /** Sets "SEQ_EMPTY" from the instance's patterns, then writes the
        preset's header into its file. */
    bool RewriteHeader (NorvellPreset* preset) override;
    /** A user project is saved where it is; a factory one as a user copy
        of the same name under <library>/User (a number after the name when
        the User bank has a folder of that name already). Both with their
        samples, on the save host's saver thread. False when nothing was started. */
    bool SaveProjectAsUser (NorvellPreset* preset, VXDPresetSaveHost* saveHost) { return saves.SaveProjectAsUser (preset, saveHost); }
    /** A user copy of the preset named `name` (made unique), in a folder of
        its own under User, saved as a new project from the instance. A save
        that cannot start leaves no copy behind. */
    bool SaveProjectAs (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost)
    {
        return saves.SaveProjectAs (preset, name, saveHost);
    }
    /** Saves the preset, its samples copied along as the save-samples setting
        says (never, always, or asked, the answer kept when the user asks not
        to be asked again); without samples in the project none are copied. */
    bool SaveWithSamplePrompt (VXDPresetSaveHost* saveHost, NorvellPreset* preset) { return saves.SaveWithSamplePrompt (saveHost, preset); }
    /** SaveWithSamplePrompt of the current project. */
    bool SaveCurrentProject (VXDPresetSaveHost* saveHost) { return saves.SaveWithSamplePrompt (saveHost, GetCurrentPreset()); }
    static constexpr const char* saveCopyTitle = VXDProjectSaves::saveCopyTitle;
    static constexpr const char* saveCopyMessage = VXDProjectSaves::saveCopyMessage;
    static constexpr const char* dontAskText = VXDProjectSaves::dontAskText;
    /** The saver thread for the preset (a new project when it is not the current one). */
    bool StartSave (VXDPresetSaveHost* saveHost, NorvellPreset* preset, bool copySamples)
    {
        return saves.StartSave (saveHost, preset, copySamples);
    }
    /** Copies a sample file into <project folder>/Audio/Drum<track+1>/Layer<layer+1>
        (a new file renamed over any old one); the copy, or no file when it
        failed (with `error`, when given, saying why). */
    juce::File CopySampleToPresetFolder (const NorvellPreset& preset, const juce::File& file, int track, int layer,
                                         juce::String* error = nullptr)
    {
        return saves.CopySampleToPresetFolder (preset, file, track, layer, error);
    }
    /** Where CopySampleToPresetFolder puts a copy; no file for a file or a track it takes none of. */
    static juce::File SampleCopyTarget (const NorvellPreset& preset, const juce::File& file, int track, int layer)
    {
        return VXDProjectSaves::SampleCopyTarget (preset, file, track, layer);
    }
    /** A save that could not finish: the project copied for that save alone
        (by SaveProjectAs) goes from the library with its files; any other
        preset is left alone. Any thread. */
    void DiscardSaveCopy (NorvellPreset* preset) { saves.DiscardSaveCopy (preset); }
    /** The save of `preset` finished: a copy made for it stays a project like any other. */
    void KeepSaveCopy (NorvellPreset* preset) { saves.KeepSaveCopy (preset); }
    /** Under the lock: kind 0 keeps a copy and loads the project's file into
        the instance; other kinds keep the pointer. Posts event 9, then 4.
        A project whose file cannot be read does not become current: false,
        with the current project and the instance as they were, nothing
        posted and `error` (when given) saying why. */
    bool MakeCurrentPreset (NorvellPreset* preset, juce::String* error = nullptr) override;
    /** Points at a project without loading, copying or notifying (under the lock). */
    void SetCurrentPreset (NorvellPreset* preset) override;

    // Host chunk body.
    /** Writes the body; false (nothing written) without a current project. */
    bool WriteHostChunk (juce::OutputStream& stream) override;
    /** Reads a body and makes it the instance's state; false with `error` set,
        and nothing changed, when it cannot be read. */
    bool ReadHostChunk (juce::InputStream& stream, juce::String* error = nullptr) override;
    /** Reads and checks a body without applying it; false with `error` set. */
    static bool ParseHostChunk (juce::InputStream& stream, ParsedHostChunk& parsed, juce::String& error)
    {
        return VXDHostChunkBody::Parse (stream, parsed, error);
    }

    // Exported projects.
    /** Writes the current project as an exported project file (the ids name
        what to export; this manager exports its current project). False,
        with `error` set, when it cannot. */
    bool ExportPresets (const std::set<juce::String>& ids, juce::OutputStream& stream, NorvellProgressListener* progress,
                        NorvellPresetChunkInterface* chunk, juce::String* error = nullptr) override;
    /** Reads one exported project file into the library, the projects named
        from `name`; true when it was read to its end marker, then with event
        5 when a project came in. An import that fails adds nothing. */
    bool ReadExportedProject (juce::InputStream& stream, const juce::String& name, NorvellProgressListener* progress,
                              juce::String* error = nullptr);
    /** Asks for the target file (default: the desktop and the project's
        shown name) and writes the export there on its own thread while the
        message thread goes on dispatching; true when it was written. */
    bool ExportProject() { return exchange.ExportProject (GetProjectChunks()); }
    /** Asks for an exported project file and imports it on its own thread
        while the message thread goes on dispatching; true when it came in. */
    bool ImportProject() { return exchange.ImportProject(); }
    /** Where the export and import threads report their progress (the
        status display); none by default. */
    void SetProgressSink (VXDStatusProgress* sink) noexcept { exchange.SetProgressSink (sink); }

    // VXDCurrentProjectSource.
    bool TryLock (bool acquire) override;
    const VXDProjectAttributes* GetCurrentProject() const override;

private:
    /** The instance's chunk interface, as Init was given it. */
    VXDPresetChunkInterface* GetProjectChunks() const noexcept;
    void ReplaceOwnedCurrent (std::unique_ptr<NorvellPreset> copy);
    void ApplyInstrumentFilter();
    /** The library folder of the preset manager; no file without one. */
    juce::File LibraryFolder();

    std::unique_ptr<NorvellPreset> ownedCurrent;  // kind 0: its own copy
    std::unique_ptr<NorvellPreset> chunkPreset;   // the record the last host chunk named
    VXDInstrumentList instruments;
    int viewMode = 0;
    VXDPreviewCopy previewCopy;
    VXDProjectSaves saves { *this };
    VXDProjectExchange exchange { *this };
    juce::CriticalSection lock;
};

} // namespace NORVELL_VEXEL
