#pragma once

#include "NorvellPresetFilterManagerListener.h"
#include "NorvellPresetManagerListener.h"

#include "VXDCurrentProjectSource.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <set>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetManager;
class NorvellProgressListener;
class VXDPreset;
class VXDPresetChunkInterface;

/** One editing context's view of the project library. Kind 0 holds the
    instance's current project (its own copy of a library record) and reads
    and writes the host state chunk; kind 1 serves the library browser.

    What is here so far: the current project with its lock, preset lookup,
    the host chunk body (version 4: the project's identifier, the project's
    preset file, the browser's filter settings; older bodies hold a bare data
    part) and the filter settings as the chunk carries them. Not here yet:
    the criteria and result lists of the browsers, sorting, instrument lists,
    data loads from other projects, instrument copies, saving, and the
    threads and dialogs of export and import (the file formats are here).

    A host chunk body is read and checked whole before anything changes: a
    body that cannot be read leaves the current project as it was. */
class VXDPresetFilterManager : public juce::MessageListener,
                               public NorvellPresetManagerListener,
                               public VXDCurrentProjectSource
{
public:
    static constexpr int16_t hostChunkVersion = 4;
    static constexpr int maxIdentifierBytes = 4096;
    static constexpr int maxFilterSettings = 1024;
    static constexpr int maxFilterValues = 65536;
    static constexpr int dispatchSliceMs = 20;
    static constexpr const char* exportChooserTitle = "Select the output file";
    static constexpr const char* importChooserTitle = "Select the project to import";

    using FilterSetting = std::pair<juce::String, juce::StringArray>;

    /** A host chunk body read and checked, nothing applied yet. */
    struct ParsedHostChunk
    {
        juce::String identifier;
        int16_t version = 0;
        std::unique_ptr<juce::XmlElement> header; // version 4 and later
        juce::MemoryBlock dataPart;               // inflated
        std::map<int, FilterSetting> filterSettings;
    };

    VXDPresetFilterManager();
    ~VXDPresetFilterManager() override;

    VXDPresetFilterManager (const VXDPresetFilterManager&) = delete;
    VXDPresetFilterManager& operator= (const VXDPresetFilterManager&) = delete;

    /** Binds the manager: kind 0 the current project, 1 the browser's filter.
        With a preset, kind 0 keeps a copy of it as the current project. */
    void Init (VXDPresetChunkInterface* chunk, NorvellPresetManager* manager, int kind, NorvellPreset* preset);
    int GetKind() const noexcept { return kind; }

    void AddListener (NorvellPresetFilterManagerListener* listener) { listeners.insert (listener); }
    void RemoveListener (NorvellPresetFilterManagerListener* listener) { listeners.erase (listener); }

    /** The library record of `id`, or the default project. */
    NorvellPreset* FindPreset (const juce::String& id);
    /** The current project, or the default project when none is set. */
    NorvellPreset* GetCurrentPreset();
    /** Under the lock: kind 0 keeps a copy and loads the project's file into
        the instance; other kinds keep the pointer. Posts event 9, then 4. */
    void MakeCurrentPreset (NorvellPreset* preset);
    /** Points at a project without loading, copying or notifying. */
    void SetCurrentPreset (NorvellPreset* preset);

    // Host chunk body.
    /** Writes the body; false (nothing written) without a current project. */
    bool WriteHostChunk (juce::OutputStream& stream);
    /** Reads a body and makes it the instance's state; false with `error` set,
        and nothing changed, when it cannot be read. */
    bool ReadHostChunk (juce::InputStream& stream, juce::String* error = nullptr);
    /** Reads and checks a body without applying it; false with `error` set. */
    static bool ParseHostChunk (juce::InputStream& stream, ParsedHostChunk& parsed, juce::String& error);

    // Exported projects.
    /** Writes the current project as an exported project file (the ids name
        what to export; this manager exports its current project). False,
        with `error` set, when it cannot. */
    bool ExportPresets (const std::set<juce::String>& ids, juce::OutputStream& stream, NorvellProgressListener* progress,
                        VXDPresetChunkInterface* chunk, juce::String* error = nullptr);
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
        status display's GUI message); none by default. */
    void SetProgressSink (NorvellProgressListener* sink) noexcept { progressSink = sink; }
    /** Set when an import changed the library. */
    bool IsDirty() const noexcept { return dirty; }

    // Filter settings of the browser's columns.
    void SetFilterKey (int column, const juce::String& key);
    void SetFilterValues (int column, const juce::StringArray& values);
    const std::map<int, FilterSetting>& GetFilterSettings() const noexcept { return filterSettings; }

    // VXDCurrentProjectSource.
    bool TryLock (bool acquire) override;
    const VXDProjectAttributes* GetCurrentProject() const override;

    // Preset manager events, posted again to this manager's listeners.
    void HandlePresetManagerEvent (int type, int a, int b, NorvellPreset* preset) override;
    void handleMessage (const juce::Message& message) override;

private:
    void PostEvent (int type, int a, int b, NorvellPreset* preset);
    /** Runs the thread to its end while the message thread dispatches in short slices. */
    static void RunWhileDispatching (juce::Thread& thread);
    void ReplaceOwnedCurrent (std::unique_ptr<NorvellPreset> copy);
    /** Points at a record owned elsewhere, holding it when it is a shared library record. */
    void HoldCurrent (NorvellPreset* preset);

    VXDPresetChunkInterface* chunkInterface = nullptr;
    NorvellPresetManager* presetManager = nullptr;
    int kind = -1;
    NorvellPreset* currentPreset = nullptr;
    std::unique_ptr<NorvellPreset> ownedCurrent;  // kind 0: its own copy
    std::shared_ptr<NorvellPreset> heldCurrent;   // other kinds: the library record, held across rescans
    std::unique_ptr<NorvellPreset> chunkPreset;   // the record the last host chunk named
    std::map<int, FilterSetting> filterSettings;
    std::set<NorvellPresetFilterManagerListener*> listeners;
    bool dirty = false;
    NorvellProgressListener* progressSink = nullptr;
    std::unique_ptr<juce::Thread> exporter, importer;
    juce::CriticalSection lock;
};

} // namespace NORVELL_VEXEL
