#pragma once

#include "NorvellAttributeRegistry.h"
#include "NorvellPreferedPresetManager.h"
#include "NorvellPreset.h"
#include "NorvellPresetManagerInterface.h"
#include "NorvellPresetManagerListener.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellFindFolder;
class NorvellPresetChunkInterface;
class NorvellProgressListener;

/** The library in memory: one record per preset file of the library folder,
    keyed by id, lookups that fall back to the default preset, the attribute
    registry and the index of attribute values behind the browsers' filters,
    creating, copying, moving, deleting and saving presets, the preferred
    preset list, and events posted to itself and delivered to the listeners
    on the message thread. Message thread only.

    The library shares its records: a rescan or a delete only lets go of the
    library's hold, so a record that someone still holds (a filter manager, a
    pending event) lives on, and every other one is freed at once. */
class NorvellPresetManager : public juce::MessageListener, public NorvellPresetManagerInterface
{
public:
    using PresetPtr = std::shared_ptr<NorvellPreset>;
    using IdSet = std::set<juce::String>;
    static constexpr const char* emptyNameBase = "New Project";

    NorvellPresetManager (int instanceNumber, NorvellFindFolder& folders);
    ~NorvellPresetManager() override;

    /** Delivers a posted event to every listener. */
    void handleMessage (const juce::Message& message) override;

    // Creating presets; each gives null when the new file could not be written.
    /** A new user preset from the default one under a unique `name`, added with notice. */
    virtual PresetPtr CreateUserPreset (NorvellPresetChunkInterface* chunk, const juce::String& name);
    /** CreateUserPreset with the new preset name. */
    virtual PresetPtr CreateNewUserPreset (NorvellPresetChunkInterface* chunk);
    /** Writes `size` bytes of the stream as <folder>/<unique id><extension>,
        reads it as a record under a unique name and that id, and adds it. */
    virtual PresetPtr CreatePresetFromData (const juce::String& id, juce::InputStream& stream, juce::int64 size, const juce::File& folder);
    virtual bool MoveToUserBank (NorvellPreset* preset);
    virtual bool MoveToFactoryBank (NorvellPreset* preset);
    /** Puts a record into the library (replacing one of the same id); with notify event 5. */
    virtual void AddPreset (PresetPtr preset, bool notify, NorvellProgressListener* progress = nullptr);
    void AddListener (NorvellPresetManagerListener* listener) { listeners.insert (listener); }
    void RemoveListener (NorvellPresetManagerListener* listener) { listeners.erase (listener); }
    /** The keys present in the index. */
    virtual void GetIndexedKeys (juce::StringArray& keys);
    /** The values present in the index for a key, without duplicates (which
        ignore case while SetValuesIgnoreCase is on). */
    virtual void GetIndexedValues (const juce::String& key, juce::StringArray& values);
    /** The library record of `id`, else the default preset; never null. */
    NorvellPreset* GetPresetById (const juce::String& id, NorvellPresetChunkInterface* chunk);
    /** A user copy of `source` (named `name`, else a unique name from the
        source's), added to the library; with notify event 5. */
    virtual PresetPtr AddPresetCopy (NorvellPresetChunkInterface* chunk, const NorvellPreset& source, bool notify, const juce::String& name);
    virtual NorvellPreset* GetDefaultPreset (NorvellPresetChunkInterface* chunk) = 0;
    void SetValuesIgnoreCase (bool flag) noexcept { valuesIgnoreCase = flag; }
    void RebuildIndexIfDirty();
    virtual void RebuildIndex();
    /** The ids of presets whose `key` holds `value` (exact text). */
    virtual void CollectIds (const juce::String& key, const juce::String& value, IdSet& ids);
    juce::String GetKeyById (int number) const { return registry.GetKeyById (number); }
    /** A record of a preset file, its header read. */
    virtual PresetPtr CreatePresetFromFile (const juce::File& file);
    /** Writes `size` bytes of the stream as <folder>/<name><extension> (the
        folder made when missing) and adds the record under that name and a
        unique id, with notice. */
    virtual PresetPtr CreatePresetFromNamedData (const juce::String& id, const juce::String& name, juce::InputStream& stream,
                                                 juce::int64 size, const juce::File& folder, NorvellProgressListener* progress);

    /** Forgets every record and reads the library folder again: every file
        with the manager's extension (compared exactly), in any sub-folder. */
    void ScanLibrary();
    /** ScanLibrary, then event 5. */
    void RescanLibrary();
    /** Takes the record out of the library and deletes its file; with notify
        event 6. The record itself lives on for whoever holds it: the
        library's hold is returned. */
    PresetPtr DeletePreset (NorvellPreset* preset, bool notify);
    bool SavePreset (NorvellPresetChunkInterface* chunk, NorvellPreset* preset, bool notify);
    bool ReloadHeader (NorvellPreset* preset);
    bool LoadPresetData (NorvellPresetChunkInterface* chunk, NorvellPreset* preset);
    bool RewritePresetHeader (NorvellPreset* preset);
    /** Sets the flag; when it changed, with notify, event 7. */
    void SetModifiedFlag (NorvellPreset* preset, bool flag, bool notify);

    /** A name no library preset has: an empty name gives "New Project_1" on;
        a name ending in "_<number>" counts on from that number. */
    juce::String UniqueName (const juce::String& name) const;
    /** An id no library preset has: `id`, else `id`_2, `id`_3 and so on. */
    juce::String UniqueId (const juce::String& id) const;
    /** <library>/User/<name>, the name made a plain folder name; made when missing. */
    juce::File GetUserFolderFor (const juce::String& name);
    /** Whether a user preset of the library shows exactly this name. */
    bool UserPresetNameExists (const juce::String& name) const;
    /** The preset named by entry 0 of the preferred list, else the default. */
    NorvellPreset* GetPreferedPreset (NorvellPresetChunkInterface* chunk);
    juce::String GetPreferedId (int index) const { return preferred.GetPreferedId (index); }

    // The attribute registry.
    void ListKeys (juce::StringArray& keys) const { registry.ListKeys (keys); }
    void AddAllowedValue (const juce::String& key, const juce::String& value) { registry.AddAllowedValue (key, value); }
    bool IsUnionKey (const juce::String& key) const { return registry.IsUnionKey (key); }
    /** The values the browser offers for a key: from the index or from the allowed list. */
    void GetOfferedValues (const juce::String& key, juce::StringArray& values);
    const NorvellAttributeRegistry& GetRegistry() const noexcept { return registry; }

    /** The library record of `id`, or null. */
    NorvellPreset* FindInLibrary (const juce::String& id) const;
    int GetPresetCount() const noexcept { return (int) presets.size(); }
    const IdSet& GetIds() const noexcept { return ids; }
    bool IsIndexDirty() const noexcept { return indexDirty; }
    const juce::String& GetExtension() const noexcept { return extension; }
    const juce::String& GetType() const noexcept { return type; }
    const juce::String& GetNewPresetName() const noexcept { return newPresetName; }
    NorvellFindFolder& GetFolders() noexcept { return folders; }

    // NorvellPresetManagerInterface.
    void OnPresetModified (NorvellPreset* preset) override;
    void OnPresetRenamed (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::nameChanged, preset); }
    void OnPresetSaved (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::saved, preset); }
    void OnPresetEvent9 (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::event9, preset); }
    void OnModifiedFlagChanged (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::modifiedFlagChanged, preset); }
    bool IsMultiValued (const juce::String& key) const override { return registry.IsMultiValued (key); }
    bool IsSavedToXml (const juce::String& key) const override { return registry.IsSavedToXml (key); }

protected:
    /** Takes the registry and the names, then scans the library. */
    void Initialise (const NorvellAttributeRegistry& registry, const juce::String& extension, const juce::String& type,
                     const juce::String& newPresetName);
    NorvellAttributeRegistry& GetMutableRegistry() noexcept { return registry; }
    void PostEvent (int type, NorvellPreset* preset);
    void MarkIndexDirty() noexcept { indexDirty = true; }
    void MarkIndexClean() noexcept { indexDirty = false; }
    bool ValuesIgnoreCase() const noexcept { return valuesIgnoreCase; }
    /** Every preset file of the library folder, in the order of their paths;
        the leftovers of writes a killed process never finished are removed
        on the way. */
    void ForEachLibraryFile (const std::function<void (const juce::File&)>& visit);
    /** A record read from a file whose id another file of the library already
        has takes an id of its own (`UniqueId`), written into its header, so
        neither project hides the other. */
    void KeepApart (NorvellPreset& preset);
    /** Forgets every record (the library's hold only). */
    void ClearLibrary();
    /** Puts a record into the map (replacing one of the same id) and marks the index dirty. */
    void StoreRecord (const PresetPtr& preset);
    /** Records made here are told when the manager goes, so one that
        outlives it never calls back into it. */
    void Track (const PresetPtr& preset);
    const std::map<juce::String, PresetPtr>& GetPresets() const noexcept { return presets; }
    /** Writes `size` bytes of the stream as a new file; false (no file) when
        the stream ends first or the file exists. */
    static bool WriteNewFile (juce::InputStream& stream, juce::int64 size, const juce::File& target);

private:
    [[maybe_unused]] const int instanceNumber;
    NorvellAttributeRegistry registry;
    NorvellFindFolder& folders;
    juce::String extension;
    juce::String type;
    std::set<NorvellPresetManagerListener*> listeners;
    std::map<juce::String, PresetPtr> presets;
    IdSet ids;
    std::map<juce::String, std::multimap<juce::String, juce::String>> valueIndex;
    bool indexDirty = true;
    juce::String newPresetName { NorvellPreset::untitledName };
    bool valuesIgnoreCase = true;
    NorvellPreferedPresetManager preferred;
    std::vector<std::weak_ptr<NorvellPreset>> tracked;
};

} // namespace NORVELL_VEXEL
