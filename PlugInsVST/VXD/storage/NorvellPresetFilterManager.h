#pragma once

#include "NorvellPresetFilterManagerListener.h"
#include "NorvellPresetManager.h"
#include "NorvellPresetManagerListener.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetChunkInterface;
class NorvellProgressListener;

/** One editing context's view of the library: its current preset, criteria
    over preset attributes with the filtered and sorted list of presets they
    give, the library operations made through it (new presets, copies, moves,
    saves, header rewrites), the host chunk body and the bundle of presets it
    exports and imports. Its events (and the preset manager's, passed on)
    reach its listeners on the message thread.

    The criteria: values of one key are alternatives, different keys must all
    hold; keys the registry unites give one shared set of alternatives, which
    is ignored when it matches nothing. The filtered list holds the library's
    records it lists, so a rescan never leaves it pointing at a freed one.

    This is the generic manager, whose current preset is the library's own
    record; the drum machine's manager derives from it. Message thread only. */
class NorvellPresetFilterManager : public juce::MessageListener, public NorvellPresetManagerListener
{
public:
    using FilterSetting = std::pair<juce::String, juce::StringArray>;
    using PresetPtr = std::shared_ptr<NorvellPreset>;

    static constexpr int maxIdentifierBytes = 4096;
    static constexpr int maxFilterSettings = 1024;
    static constexpr int maxFilterValues = 65536;

    NorvellPresetFilterManager();
    ~NorvellPresetFilterManager() override;

    NorvellPresetFilterManager (const NorvellPresetFilterManager&) = delete;
    NorvellPresetFilterManager& operator= (const NorvellPresetFilterManager&) = delete;

    /** Binds the manager and makes the library's preferred preset current. */
    virtual void Initialise (NorvellPresetChunkInterface* chunk, NorvellPresetManager* manager, int kind);
    int GetKind() const noexcept { return kind; }
    NorvellPresetManager* GetPresetManager() const noexcept { return presetManager; }
    NorvellPresetChunkInterface* GetChunkInterface() const noexcept { return chunkInterface; }

    /** The preset into the User bank or the Factory bank of its library;
        false when it stays where it is. */
    virtual bool MoveToUser (NorvellPreset* preset);
    virtual bool MoveToFactory (NorvellPreset* preset);

    void AddListener (NorvellPresetFilterManagerListener* listener) { listeners.insert (listener); }
    void RemoveListener (NorvellPresetFilterManagerListener* listener) { listeners.erase (listener); }

    // Criteria and the filtered list.
    /** True without criteria; otherwise whether a listed preset has key = value. */
    bool HasResultsWithValue (const juce::String& key, const juce::String& value);
    /** add: one more (key, value); remove with an empty value: every value of
        the key; remove with a value: every such pair. No event. */
    void SetCriterion (const juce::String& key, const juce::String& value, bool add);
    bool HasCriterion (const juce::String& key, const juce::String& value) const;
    /** With notify, event 0. */
    void ClearCriteria (bool notify);
    virtual int GetResultCount();
    /** Each listed preset's name, "*" after the current one's while it is modified. */
    virtual void GetResultNames (juce::StringArray& names);
    /** The listed preset at `index`; null out of range. */
    virtual NorvellPreset* GetResult (int index);
    /** The library record of `id`, or the default preset. */
    NorvellPreset* FindPreset (const juce::String& id);
    /** The position of the first listed preset with the preset's id; -1 when none. */
    int IndexOfPreset (const NorvellPreset* preset);
    /** Order 1 or more ascending, 0 or less descending; event 3. */
    void SetSortKey (const juce::String& key, int order);
    void GetSortKey (juce::String& key, int& order) const;
    /** Rebuilds the list from the library. */
    virtual void ApplyFilter();
    /** By the sort key's values, lower-cased, then by name without regard to case. */
    virtual void SortResults();

    // The current preset.
    /** The old current preset's header is read again from its file and its
        modified flag cleared; then the preset is read into the instance and
        becomes current (event 9), and event 4 follows. A preset whose file
        cannot be read does not become current: false, with `error` (when
        given) saying why. */
    virtual bool MakeCurrentPreset (NorvellPreset* preset, juce::String* error = nullptr);
    /** The current preset, or the default preset when there is none. */
    NorvellPreset* GetCurrentPreset();
    /** Points at a preset without loading, copying or notifying. */
    virtual void SetCurrentPreset (NorvellPreset* preset);
    /** Reads the whole preset into the instance and makes it current (event
        9); false, with nothing changed, when its file cannot be read. */
    bool SetAndLoadCurrentPreset (NorvellPreset* preset);
    bool IsMultiValued (const juce::String& key) const;

    // Library operations.
    /** A new user preset of that name (made unique), saved and made current;
        null when it cannot be made. */
    NorvellPreset* CreatePreset (const juce::String& name);
    /** A new user preset under the new-preset name, made current; null when it cannot be made. */
    NorvellPreset* CreateNewPreset();
    /** Writes the preset's file; when it is the current preset, the
        library's other record of it takes over its tables. */
    bool SavePreset (NorvellPreset* preset, bool notify);
    /** Writes the preset's header into its file. */
    virtual bool RewriteHeader (NorvellPreset* preset);
    /** Sets the preset's modified flag (with notify, event 7 when it changed). */
    void SetModifiedFlag (NorvellPreset* preset, bool flag, bool notify);
    void AddPreset (PresetPtr preset, bool notify);
    void DeletePreset (NorvellPreset* preset, bool notify);
    juce::String GetUniqueName (const juce::String& name) const;
    juce::String GetKeyById (int number) const;
    void AddAllowedAttributeValue (const juce::String& key, const juce::String& value);
    /** The values the browser offers for a key. */
    void GetAttributeValues (const juce::String& key, juce::StringArray& values);
    NorvellPreset* GetDefaultPreset();
    bool UserPresetNameExists (const juce::String& name) const;
    /** What the views keep of how the list is browsed; nothing here reads it. */
    void SetBrowseFlag (uint8_t flag) noexcept { browseFlag = flag; }
    uint8_t GetBrowseFlag() const noexcept { return browseFlag; }

    // The host chunk body and the bundle of presets.
    /** The current preset's id, its preset file and the filter settings;
        false (nothing written) without a current preset. */
    virtual bool WriteHostChunk (juce::OutputStream& stream);
    /** A body WriteHostChunk wrote: the preset it names becomes current and
        reads the preset file, then the filter settings are taken. False, with
        `error` set, when it cannot be read. */
    virtual bool ReadHostChunk (juce::InputStream& stream, juce::String* error = nullptr);
    /** The bundle of the library's presets named by `ids` (those it has).
        False, with `error` set, when it holds none of them. */
    virtual bool ExportPresets (const std::set<juce::String>& ids, juce::OutputStream& stream, NorvellProgressListener* progress,
                                NorvellPresetChunkInterface* chunk, juce::String* error = nullptr);
    /** A bundle of this manager's kind into the library, in the user folder
        named `name`; true when it was read to its end (event 5 when a preset
        came in). A bundle that fails adds nothing. */
    bool ImportPresets (juce::InputStream& stream, const juce::String& name, NorvellProgressListener* progress,
                        juce::String* error = nullptr);

    // Filter settings of the browser's columns (they make the criteria).
    void SetFilterKey (int column, const juce::String& key);
    void SetFilterValues (int column, const juce::StringArray& values);
    const std::map<int, FilterSetting>& GetFilterSettings() const noexcept { return filterSettings; }
    /** Set while the list must be rebuilt (criteria, sort key or library changed). */
    bool IsDirty() const noexcept { return dirty; }

    // Preset manager events, posted again to this manager's listeners.
    void HandlePresetManagerEvent (int type, int a, int b, NorvellPreset* preset) override;
    void handleMessage (const juce::Message& message) override;

    /** The filter settings as the host chunk carries them. */
    static bool WriteFilterSettings (juce::OutputStream& stream, const std::map<int, FilterSetting>& settings);
    /** Settings written so, checked whole; false with `error` set. */
    static bool ReadFilterSettings (juce::InputStream& stream, std::map<int, FilterSetting>& settings, juce::String& error);

protected:
    void PostEvent (int type, int a, int b, NorvellPreset* preset);
    /** Points at a record owned elsewhere, holding it when it is a shared library record. */
    void HoldCurrent (NorvellPreset* preset);
    bool NeedsFilter() const noexcept { return dirty || ! listBuilt; }
    /** The ids the criteria select, as the library's index gives them. */
    std::set<juce::String> SelectIds();

    /** Takes read settings: their keys and values as the columns' (events 11 and 0). */
    void ApplyFilterSettings (const std::map<int, FilterSetting>& settings);

    /** The criteria's rule over any kind of item (presets, or instruments):
        `collect` (key, value, items) adds the items that have it. Nothing
        (an empty optional) when no key has a value. */
    template <typename Set, typename Collect>
    static std::optional<Set> SelectByCriteria (const Set& all, const std::multimap<juce::String, juce::String>& criteria,
                                                const NorvellPresetManager& manager, Collect&& collect)
    {
        Set running = all, united;
        bool any = false;
        juce::StringArray keys;
        manager.ListKeys (keys);
        for (const auto& key : keys)
        {
            const auto [first, last] = criteria.equal_range (key);
            if (first == last)
                continue;
            any = true;
            Set matches;
            for (auto it = first; it != last; ++it)
                collect (key, it->second, matches);
            if (manager.IsUnionKey (key))
            {
                united.insert (matches.begin(), matches.end());
            }
            else
            {
                Set kept;
                std::set_intersection (running.begin(), running.end(), matches.begin(), matches.end(), std::inserter (kept, kept.end()));
                running = std::move (kept);
            }
        }
        if (! any)
            return std::nullopt;
        if (united.empty())
            return running;
        Set both;
        std::set_intersection (united.begin(), united.end(), running.begin(), running.end(), std::inserter (both, both.end()));
        return both;
    }

    NorvellPresetChunkInterface* chunkInterface = nullptr;
    NorvellPresetManager* presetManager = nullptr;
    int kind = -1;
    NorvellPreset* currentPreset = nullptr;
    PresetPtr heldCurrent; // the library record the current preset is, held across rescans
    std::set<NorvellPresetFilterManagerListener*> listeners;
    std::multimap<juce::String, juce::String> criteria;
    bool hasCriteria = false;
    bool dirty = false;
    bool listBuilt = false; // the list is made at its first use
    std::set<juce::String> resultIds;
    std::vector<PresetPtr> results;
    juce::String sortKey;
    int sortOrder = 1;
    uint8_t browseFlag = 1;
    std::map<int, FilterSetting> filterSettings;
};

} // namespace NORVELL_VEXEL
