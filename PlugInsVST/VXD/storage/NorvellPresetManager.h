#pragma once

#include "NorvellPreset.h"
#include "NorvellPresetManagerInterface.h"
#include "NorvellPresetManagerListener.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellFindFolder;
class NorvellPresetChunkInterface;

/** The library in memory: one record per preset file of the library folder,
    keyed by id, lookups that fall back to the default preset, the preferred
    preset list, and events posted to itself and delivered to the listeners
    on the message thread. Message thread only.

    Not here yet: the attribute registry and index behind the browsers'
    filters, creating, copying, deleting and saving presets from the
    library's side, and moves between the bank folders. Without the registry
    every key is single-valued and saved. */
class NorvellPresetManager : public juce::MessageListener, public NorvellPresetManagerInterface
{
public:
    NorvellPresetManager (int instanceNumber, NorvellFindFolder& folders);
    ~NorvellPresetManager() override;

    /** Walks the library folder for files with the manager's extension and
        reads their headers. Records from an earlier scan stay alive. */
    void ScanLibrary();
    void RescanLibrary();

    void AddListener (NorvellPresetManagerListener* listener) { listeners.insert (listener); }
    void RemoveListener (NorvellPresetManagerListener* listener) { listeners.erase (listener); }

    /** Puts a record into the library (replacing one of the same id). */
    virtual void AddPreset (std::unique_ptr<NorvellPreset> preset, bool notify);
    /** The library record of `id`, else the default preset; never null. */
    NorvellPreset* GetPresetById (const juce::String& id, NorvellPresetChunkInterface* chunk);
    /** The library record of `id`, or null. */
    NorvellPreset* FindInLibrary (const juce::String& id) const;
    virtual NorvellPreset* GetDefaultPreset (NorvellPresetChunkInterface* chunk) = 0;
    /** The preset named by entry 0 of the preferred list, else the default. */
    NorvellPreset* GetPreferedPreset (NorvellPresetChunkInterface* chunk);
    juce::String GetPreferedId (int index) const;

    juce::String UniqueName (const juce::String& name) const;
    juce::String UniqueId (const juce::String& id) const;
    int GetPresetCount() const noexcept { return (int) presets.size(); }

    const juce::String& GetExtension() const noexcept { return extension; }
    const juce::String& GetType() const noexcept { return type; }
    NorvellFindFolder& GetFolders() noexcept { return folders; }

    // NorvellPresetManagerInterface.
    void OnPresetModified (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::modified, preset); }
    void OnPresetRenamed (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::nameChanged, preset); }
    void OnPresetSaved (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::saved, preset); }
    void OnPresetEvent9 (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::event9, preset); }
    void OnModifiedFlagChanged (NorvellPreset* preset) override { PostEvent (NorvellPresetManagerListener::modifiedFlagChanged, preset); }
    bool IsMultiValued (const juce::String&) const override { return false; }
    bool IsSavedToXml (const juce::String&) const override { return true; }

    /** Delivers a posted event to every listener. */
    void handleMessage (const juce::Message& message) override;

protected:
    void Initialise (const juce::String& extension, const juce::String& type, const juce::String& newPresetName);
    virtual std::unique_ptr<NorvellPreset> CreatePresetFromFile (const juce::File& file) = 0;
    void PostEvent (int type, NorvellPreset* preset);
    /** Keeps a record alive until the manager goes (records handed out stay valid). */
    NorvellPreset* Keep (std::unique_ptr<NorvellPreset> preset);

private:
    void ReadPreferedPresets();

    const int instanceNumber;
    NorvellFindFolder& folders;
    juce::String extension;
    juce::String type;
    juce::String newPresetName { "Untitled" };
    std::set<NorvellPresetManagerListener*> listeners;
    std::map<juce::String, NorvellPreset*> presets;
    std::vector<std::unique_ptr<NorvellPreset>> records;
    juce::StringArray preferred;
};

} // namespace NORVELL_VEXEL
