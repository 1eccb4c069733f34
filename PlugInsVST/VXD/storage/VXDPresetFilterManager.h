#pragma once

#include "NorvellPresetFilterManager.h"
#include "VXDCurrentProjectSource.h"
#include "VXDPresetChunkManager.h"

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
    body that cannot be read leaves the current project as it was. */
class VXDPresetFilterManager : public NorvellPresetFilterManager, public VXDCurrentProjectSource
{
public:
    static constexpr int16_t hostChunkVersion = 4;
    /** After the filter settings of a body: this text, then the project's
        folder as a text, relative to the library folder (written only for a
        project of the library). */
    static constexpr const char* projectFolderTag = "PresetFolder";
    static constexpr int dispatchSliceMs = 20;
    static constexpr const char* exportChooserTitle = "Select the output file";
    static constexpr const char* importChooserTitle = "Select the project to import";

    /** A host chunk body read and checked, nothing applied yet. */
    struct ParsedHostChunk
    {
        juce::String identifier;
        int16_t version = 0;
        std::unique_ptr<juce::XmlElement> header; // version 4 and later
        InflatedBytes dataPart;
        VXDPresetChunkManager::ParsedDataPart parsedDataPart; // points into dataPart
        std::vector<uint8_t> compressedDataPart;              // as the body carried it
        std::map<int, FilterSetting> filterSettings;
        juce::String projectFolder;               // where in the library the project lay, when the body says
    };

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
    bool CreatePreviewCopy();
    /** Deletes its file and the copy. */
    void DeletePreviewCopy();
    NorvellPreset* GetPreviewCopy() const noexcept { return previewCopy.get(); }

    // Saving.
    /** Sets "SEQ_EMPTY" from the instance's patterns, then writes the
        preset's header into its file. */
    bool RewriteHeader (NorvellPreset* preset) override;
    /** A user project is saved where it is; a factory one as a user copy
        of the same name under <library>/User (a number after the name when
        the User bank has a folder of that name already). Both with their
        samples, on the save host's saver thread. False when nothing was started. */
    bool SaveProjectAsUser (NorvellPreset* preset, VXDPresetSaveHost* saveHost);
    /** A user copy of the preset named `name` (made unique), in a folder of
        its own under User, saved as a new project from the instance. A save
        that cannot start leaves no copy behind. */
    bool SaveProjectAs (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost);
    /** Saves the preset, its samples copied along as the save-samples setting
        says (never, always, or asked, the answer kept when the user asks not
        to be asked again); without samples in the project none are copied. */
    bool SaveWithSamplePrompt (VXDPresetSaveHost* saveHost, NorvellPreset* preset);
    /** SaveWithSamplePrompt of the current project. */
    bool SaveCurrentProject (VXDPresetSaveHost* saveHost);
    static constexpr const char* saveCopyTitle = "Save a copy?";
    static constexpr const char* saveCopyMessage = "Do you want to save a copy of the audio samples with the project?";
    static constexpr const char* dontAskText = "Don't ask me again";
    /** The saver thread for the preset (a new project when it is not the current one). */
    bool StartSave (VXDPresetSaveHost* saveHost, NorvellPreset* preset, bool copySamples);
    /** Copies a sample file into <project folder>/Audio/Drum<track+1>/Layer<layer+1>
        (a new file renamed over any old one); the copy, or no file when it
        failed (with `error`, when given, saying why). */
    juce::File CopySampleToPresetFolder (const NorvellPreset& preset, const juce::File& file, int track, int layer,
                                         juce::String* error = nullptr);
    /** Where CopySampleToPresetFolder puts a copy; no file for a file or a track it takes none of. */
    static juce::File SampleCopyTarget (const NorvellPreset& preset, const juce::File& file, int track, int layer);
    /** A save that could not finish: the project copied for that save alone
        (by SaveProjectAs) goes from the library with its files; any other
        preset is left alone. Any thread. */
    void DiscardSaveCopy (NorvellPreset* preset);
    /** The save of `preset` finished: a copy made for it stays a project like any other. */
    void KeepSaveCopy (NorvellPreset* preset);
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
    static bool ParseHostChunk (juce::InputStream& stream, ParsedHostChunk& parsed, juce::String& error);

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
    bool ExportProject();
    /** Asks for an exported project file and imports it on its own thread
        while the message thread goes on dispatching; true when it came in. */
    bool ImportProject();
    /** Where the export and import threads report their progress (the
        status display); none by default. */
    void SetProgressSink (VXDStatusProgress* sink) noexcept { progressSink = sink; }

    // VXDCurrentProjectSource.
    bool TryLock (bool acquire) override;
    const VXDProjectAttributes* GetCurrentProject() const override;

private:
    /** The preset's user copy named `name` exactly, saved as a new project
        from the instance; a save that cannot start leaves no copy behind. */
    bool SaveAsNewUserProject (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost);
    /** The instance's chunk interface, as Init was given it. */
    VXDPresetChunkInterface* GetProjectChunks() const noexcept;
    /** Runs the thread to its end while the message thread dispatches in short slices. */
    static void RunWhileDispatching (juce::Thread& thread);
    void ReplaceOwnedCurrent (std::unique_ptr<NorvellPreset> copy);
    void ApplyInstrumentFilter();
    void BuildTrackInstrumentList();
    void BuildDrumKindInstrumentList();
    /** The library's instruments of the drum kind (with the next one for Perc
        and Fx) and of the generator filter, sorted by instrument name. */
    std::vector<std::pair<std::shared_ptr<NorvellPreset>, int>> CollectDrumKind (int drumKind, bool withGeneratorFilter);
    /** The library folder of the preset manager; no file without one. */
    juce::File LibraryFolder();
    /** By instrument name ("Drum_name"), then project name, then track. */
    static void SortInstruments (std::vector<std::pair<std::shared_ptr<NorvellPreset>, int>>& instruments, bool ascending);

    std::unique_ptr<NorvellPreset> ownedCurrent;  // kind 0: its own copy
    std::unique_ptr<NorvellPreset> chunkPreset;   // the record the last host chunk named
    std::shared_ptr<NorvellPreset> saveCopy;      // the copy a save under way was made for
    std::vector<std::pair<std::shared_ptr<NorvellPreset>, int>> instrumentResults;
    int viewMode = 0;
    int instrumentTrack = 0;
    int drumFilter = 0;
    int generatorFilter = -1;
    std::shared_ptr<NorvellPreset> previewCopy;
    VXDStatusProgress* progressSink = nullptr;
    std::unique_ptr<juce::Thread> exporter, importer;
    juce::CriticalSection lock;
};

} // namespace NORVELL_VEXEL
