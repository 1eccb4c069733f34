/*
 * Keeps a lazily built, sorted list of preset records beside the current preset, and passes
 * library work on to a preset manager. Setters and library operations mark the list dirty; list
 * queries rebuild it through ApplyFilter when needed, which selects ids, turns them into held
 * records and sorts them. Browser columns are turned into criteria, and those drive the selection.
 * Events from here and from the preset manager go through PostEvent as queued messages, so
 * listeners hear them after the calling code has moved on. Initialise has to bind a manager first;
 * without one the list stays empty and most operations return false or null.
 */
#include "NorvellPresetFilterManager.h"

#include "NorvellPreset.h"
#include "NorvellPresetBundle.h"
#include "NorvellPresetChunkInterface.h"
#include "StreamFields.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
// Carries one event through the message queue. Delivery happens later, so everything the listener
// receives is stored here rather than read from the manager at that time.
struct FilterEventMessage : public juce::Message
{
    FilterEventMessage (int t, int x, int y, NorvellPreset* p)
        : type (t), a (x), b (y), preset (p), keep (p != nullptr ? p->Share() : nullptr)
    {
    }
    const int type, a, b;
    // The pointer handed to listeners. When Share gives nothing for this preset, keep is empty and
    // the preset's owner has to keep it alive until delivery.
    NorvellPreset* const preset;
    // A shared library record stays alive until its event has been delivered.
    const std::shared_ptr<NorvellPreset> keep;
};

using StreamFields::ReadInt32;
using StreamFields::ReadText;
} // namespace

NorvellPresetFilterManager::NorvellPresetFilterManager() = default;

// The manager is held by plain pointer and is used here, so it must outlive this object or be
// unbound first by calling Initialise with a null manager.
NorvellPresetFilterManager::~NorvellPresetFilterManager()
{
    if (presetManager != nullptr)
        presetManager->RemoveListener (this);
}

void NorvellPresetFilterManager::Initialise (NorvellPresetChunkInterface* chunk, NorvellPresetManager* manager, int managerKind)
{
    // Initialise may be called again. Leaving the old manager first stops its events from still
    // arriving here after the switch.
    if (presetManager != nullptr)
        presetManager->RemoveListener (this);
    // These three are set before MakeCurrentPreset runs, because loading uses chunkInterface and
    // presetManager, and the dataLoaded event carries kind.
    chunkInterface = chunk;
    presetManager = manager;
    kind = managerKind;
    if (presetManager == nullptr)
        return;
    presetManager->AddListener (this);
    MakeCurrentPreset (presetManager->GetPreferedPreset (chunkInterface));
}

bool NorvellPresetFilterManager::MoveToUser (NorvellPreset* preset)
{
    dirty = true;
    return presetManager != nullptr && presetManager->MoveToUserBank (preset);
}

bool NorvellPresetFilterManager::MoveToFactory (NorvellPreset* preset)
{
    // Marked before the move is tried, so the list is rebuilt at its next use whether or not the
    // preset moved.
    dirty = true;
    return presetManager != nullptr && presetManager->MoveToFactoryBank (preset);
}

void NorvellPresetFilterManager::HoldCurrent (NorvellPreset* preset)
{
    currentPreset = preset;
    // Replacing heldCurrent drops the reference to the preset being left. For a preset that is not
    // shared this stays null, and currentPreset is then only a plain pointer whose owner must keep
    // it alive.
    heldCurrent = preset != nullptr ? preset->Share() : nullptr;
}

NorvellPreset* NorvellPresetFilterManager::FindPreset (const juce::String& id)
{
    return presetManager != nullptr ? presetManager->GetPresetById (id, chunkInterface) : nullptr;
}

//==============================================================================
void NorvellPresetFilterManager::SetCriterion (const juce::String& key, const juce::String& value, bool add)
{
    if (add)
    {
        // The multimap keeps duplicates, so adding the same pair twice stores it twice; one
        // removal with that value erases both.
        criteria.emplace (key, value);
    }
    else
    {
        auto [first, last] = criteria.equal_range (key);
        // Erasing from a multimap invalidates only the erased element, so last stays valid
        // throughout. The iterator returned by erase is the next one to test; incrementing the
        // erased one would be undefined.
        while (first != last)
            first = value.isEmpty() || first->second == value ? criteria.erase (first) : std::next (first);
    }
    // Set after a removal too, even when no pair is left. An empty criteria map with this flag set
    // still counts as filtering, and then SelectIds also selects the default preset.
    hasCriteria = true;
    dirty = true;
}

bool NorvellPresetFilterManager::HasCriterion (const juce::String& key, const juce::String& value) const
{
    for (auto [first, last] = criteria.equal_range (key); first != last; ++first)
        if (first->second == value)
            return true;
    return false;
}

void NorvellPresetFilterManager::ClearCriteria (bool notify)
{
    criteria.clear();
    hasCriteria = false;
    dirty = true;
    if (notify)
        PostEvent (NorvellPresetFilterManagerListener::criteriaChanged, 0, 0, nullptr);
}

bool NorvellPresetFilterManager::HasResultsWithValue (const juce::String& key, const juce::String& value)
{
    // Must come before resultIds is used: ApplyFilter refreshes that set only while criteria are
    // on, so without them it may hold ids from an earlier filter.
    if (! hasCriteria)
        return true;
    if (NeedsFilter())
        ApplyFilter();
    NorvellPresetManager::IdSet matching;
    if (presetManager != nullptr)
        presetManager->CollectIds (key, value, matching);
    // CollectIds searches the whole library, so its matches count only if the current criteria
    // also selected them.
    return std::any_of (matching.begin(), matching.end(), [this] (const juce::String& id) { return resultIds.count (id) != 0; });
}

void NorvellPresetFilterManager::SetSortKey (const juce::String& key, int order)
{
    sortKey = key;
    sortOrder = order;
    dirty = true;
    PostEvent (NorvellPresetFilterManagerListener::sortKeySet, order, 0, nullptr);
}

void NorvellPresetFilterManager::GetSortKey (juce::String& key, int& order) const
{
    key = sortKey;
    order = sortOrder;
}

// Dereferences presetManager without a check; ApplyFilter calls it only after testing the pointer
// and refreshing the index.
std::set<juce::String> NorvellPresetFilterManager::SelectIds()
{
    const std::set<juce::String>& all = presetManager->GetIds();
    // Only keys listed by the manager take part. For ids 1 to 4, an ordinary key matching 1 and 2
    // narrows the running set to those; union keys matching 2 and 3 then leave just 2. Had the
    // union keys matched nothing, the result would be 1 and 2.
    auto selected = SelectByCriteria (all, criteria, *presetManager, [this] (const juce::String& key, const juce::String& value, auto& ids) {
        presetManager->CollectIds (key, value, ids);
    });
    if (selected.has_value())
        return *selected;
    // Criteria without a value select everything there is, the default preset too.
    std::set<juce::String> everything = all;
    if (NorvellPreset* defaultPreset = presetManager->GetDefaultPreset (chunkInterface))
        everything.insert (defaultPreset->GetId());
    return everything;
}

void NorvellPresetFilterManager::ApplyFilter()
{
    results.clear();
    // Cleared together with setting listBuilt, even when there is no manager, so an empty list
    // counts as built and queries do not rebuild it each time.
    dirty = false;
    listBuilt = true;
    if (presetManager == nullptr)
        return;
    // The index has to be current before any ids are read from it, both for the criteria and for
    // the plain listing.
    presetManager->RebuildIndexIfDirty();
    NorvellPreset* defaultPreset = presetManager->GetDefaultPreset (chunkInterface);
    if (hasCriteria)
        resultIds = SelectIds();
    // Without criteria the default preset is not listed; criteria may list it.
    for (const auto& id : hasCriteria ? resultIds : presetManager->GetIds())
    {
        // The default preset is matched by id first and used directly, so listing it does not
        // depend on FindInLibrary knowing it. An id that yields no record is skipped.
        NorvellPreset* record = defaultPreset != nullptr && id == defaultPreset->GetId() ? defaultPreset : presetManager->FindInLibrary (id);
        if (record == nullptr || (! hasCriteria && record == defaultPreset))
            continue;
        // Only records that can be shared are listed, so each entry in results is a non-null
        // owning pointer that the sort and the queries can dereference.
        if (auto held = record->Share())
            results.push_back (std::move (held));
    }
    SortResults();
}

void NorvellPresetFilterManager::SortResults()
{
    const juce::String key = sortKey;
    // Order affects the attribute values only. With order 0, "drum" comes before "bass", but two
    // presets that both have "bass" still run from A to Z by name.
    const bool ascending = sortOrder >= 1;
    std::sort (results.begin(), results.end(), [&key, ascending] (const auto& a, const auto& b) {
        // An empty sort key gives every record the same empty value, so the comparison falls
        // through to the name and the sort order has no effect.
        const juce::String va = key.isEmpty() ? juce::String() : a->GetAttribute (key).toLowerCase();
        const juce::String vb = key.isEmpty() ? juce::String() : b->GetAttribute (key).toLowerCase();
        if (va == vb)
            return a->GetName().compareIgnoreCase (b->GetName()) < 0;
        return ascending ? va < vb : vb < va;
    });
}

int NorvellPresetFilterManager::GetResultCount()
{
    if (NeedsFilter())
        ApplyFilter();
    return (int) results.size();
}

void NorvellPresetFilterManager::GetResultNames (juce::StringArray& names)
{
    if (NeedsFilter())
        ApplyFilter();
    names.clear();
    for (const auto& record : results)
    {
        // Compared by id because the current preset may be a different object from the listed
        // record. The modified flag is read from the current one, which is the one being edited.
        const bool modifiedCurrent = currentPreset != nullptr && currentPreset->GetId() == record->GetId() && currentPreset->IsModified();
        names.add (modifiedCurrent ? record->GetName() + "*" : record->GetName());
    }
}

NorvellPreset* NorvellPresetFilterManager::GetResult (int index)
{
    if (NeedsFilter())
        ApplyFilter();
    // The list owns the returned record only until its next rebuild, so a caller keeping it longer
    // needs its own reference from Share. A negative index or one equal to the size gives null.
    return index >= 0 && index < (int) results.size() ? results[(size_t) index].get() : nullptr;
}

int NorvellPresetFilterManager::IndexOfPreset (const NorvellPreset* preset)
{
    if (preset == nullptr)
        return -1;
    if (NeedsFilter())
        ApplyFilter();
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i]->GetId() == preset->GetId())
            return (int) i;
    return -1;
}

//==============================================================================
NorvellPreset* NorvellPresetFilterManager::GetCurrentPreset()
{
    if (currentPreset != nullptr)
        return currentPreset;
    return presetManager != nullptr ? presetManager->GetDefaultPreset (chunkInterface) : nullptr;
}

void NorvellPresetFilterManager::SetCurrentPreset (NorvellPreset* preset)
{
    HoldCurrent (preset);
}

bool NorvellPresetFilterManager::SetAndLoadCurrentPreset (NorvellPreset* preset)
{
    // Loading comes before HoldCurrent, so a failed load leaves currentPreset and its hold as they
    // were and posts no event.
    if (preset == nullptr || presetManager == nullptr || ! presetManager->LoadPresetData (chunkInterface, preset))
        return false;
    HoldCurrent (preset);
    PostEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, currentPreset);
    return true;
}

bool NorvellPresetFilterManager::MakeCurrentPreset (NorvellPreset* preset, juce::String* error)
{
    if (preset == nullptr)
    {
        if (error != nullptr)
            *error = "there is no such preset";
        return false;
    }
    // The preset being left forgets its unsaved changes: its file's header is what it is again.
    if (currentPreset != nullptr && presetManager != nullptr && currentPreset != preset)
    {
        // Skipped when the same preset is chosen again. The modified flag is cleared without
        // notification, so this step asks for no event.
        presetManager->ReloadHeader (currentPreset);
        presetManager->SetModifiedFlag (currentPreset, false, false);
    }
    if (! SetAndLoadCurrentPreset (preset))
    {
        if (error != nullptr)
            *error = "its file cannot be read";
        return false;
    }
    // Posted after the currentProjectReplaced event from SetAndLoadCurrentPreset, so listeners
    // receive the two in that order.
    PostEvent (NorvellPresetFilterManagerListener::dataLoaded, kind, 0, currentPreset);
    return true;
}

bool NorvellPresetFilterManager::IsMultiValued (const juce::String& key) const
{
    return presetManager != nullptr && presetManager->IsMultiValued (key);
}

//==============================================================================
NorvellPreset* NorvellPresetFilterManager::CreatePreset (const juce::String& name)
{
    if (presetManager == nullptr)
        return nullptr;
    const auto created = presetManager->CreateUserPreset (chunkInterface, name);
    // Saved before it is made current, because MakeCurrentPreset loads the preset's data through
    // the manager. A failed save gives null and leaves the current preset alone.
    if (created == nullptr || ! SavePreset (created.get(), false))
        return nullptr;
    MakeCurrentPreset (created.get());
    return created.get();
}

NorvellPreset* NorvellPresetFilterManager::CreateNewPreset()
{
    if (presetManager == nullptr)
        return nullptr;
    // Unlike CreatePreset, no save is made here; the record goes straight from the manager to
    // MakeCurrentPreset.
    const auto created = presetManager->CreateNewUserPreset (chunkInterface);
    if (created == nullptr)
        return nullptr;
    MakeCurrentPreset (created.get());
    return created.get();
}

bool NorvellPresetFilterManager::SavePreset (NorvellPreset* preset, bool notify)
{
    if (preset == nullptr)
        return false;
    const bool saved = presetManager != nullptr ? presetManager->SavePreset (chunkInterface, preset, notify) : preset->Save (chunkInterface, notify);
    dirty = true;
    // The current preset can be a separate object with the same id as a library record. That
    // record then takes the saved state, while the pointer test keeps a preset from being updated
    // from itself.
    if (saved && preset == currentPreset && presetManager != nullptr)
        if (NorvellPreset* record = presetManager->FindInLibrary (preset->GetId()); record != nullptr && record != preset)
            record->UpdateFrom (*preset);
    return saved;
}

bool NorvellPresetFilterManager::RewriteHeader (NorvellPreset* preset)
{
    if (preset == nullptr)
        return false;
    return presetManager != nullptr ? presetManager->RewritePresetHeader (preset) : preset->RewriteHeader();
}

void NorvellPresetFilterManager::SetModifiedFlag (NorvellPreset* preset, bool flag, bool notify)
{
    if (presetManager != nullptr)
        presetManager->SetModifiedFlag (preset, flag, notify);
    dirty = true;
}

void NorvellPresetFilterManager::AddPreset (PresetPtr preset, bool notify)
{
    if (presetManager != nullptr && preset != nullptr)
        presetManager->AddPreset (std::move (preset), notify);
    dirty = true;
}

void NorvellPresetFilterManager::DeletePreset (NorvellPreset* preset, bool notify)
{
    if (presetManager != nullptr && preset != nullptr)
        presetManager->DeletePreset (preset, notify);
    dirty = true;
}

juce::String NorvellPresetFilterManager::GetUniqueName (const juce::String& name) const
{
    return presetManager != nullptr ? presetManager->UniqueName (name) : name;
}

juce::String NorvellPresetFilterManager::GetKeyById (int number) const
{
    return presetManager != nullptr ? presetManager->GetKeyById (number) : juce::String();
}

void NorvellPresetFilterManager::AddAllowedAttributeValue (const juce::String& key, const juce::String& value)
{
    if (presetManager != nullptr)
        presetManager->AddAllowedValue (key, value);
}

void NorvellPresetFilterManager::GetAttributeValues (const juce::String& key, juce::StringArray& values)
{
    if (presetManager != nullptr)
        presetManager->GetOfferedValues (key, values);
}

NorvellPreset* NorvellPresetFilterManager::GetDefaultPreset()
{
    return presetManager != nullptr ? presetManager->GetDefaultPreset (chunkInterface) : nullptr;
}

bool NorvellPresetFilterManager::UserPresetNameExists (const juce::String& name) const
{
    return presetManager != nullptr && presetManager->UserPresetNameExists (name);
}

//==============================================================================
bool NorvellPresetFilterManager::WriteFilterSettings (juce::OutputStream& stream, const std::map<int, FilterSetting>& settings)
{
    // Layout: the column count, then for each column its number, key, value count and values. One
    // column 0 with key "Type" and value "Bass" takes 4 + 4 + 5 + 4 + 5 = 22 bytes, strings being
    // zero-terminated. After the first failed write, the short-circuit tests stop all further
    // writing.
    bool written = stream.writeInt ((int) settings.size());
    for (const auto& [column, setting] : settings)
    {
        written = written && stream.writeInt (column) && stream.writeString (setting.first) && stream.writeInt (setting.second.size());
        for (const auto& value : setting.second)
            written = written && stream.writeString (value);
    }
    return written;
}

bool NorvellPresetFilterManager::ReadFilterSettings (juce::InputStream& stream, std::map<int, FilterSetting>& settings,
                                                     juce::String& error)
{
    settings.clear();
    int32_t count = 0;
    // The count is checked before the loop so that a damaged number cannot drive it: 0 to 1024
    // pass, while -1 and 1025 are refused.
    if (! ReadInt32 (stream, count) || count < 0 || count > maxFilterSettings)
    {
        error = "the filter settings are damaged";
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        int32_t column = 0, valueCount = 0;
        juce::String key;
        // Reads in the order WriteFilterSettings writes. The value count is tested last, once it
        // has been read, and may be 0 for a column that has a key but no values.
        if (! ReadInt32 (stream, column) || ! ReadText (stream, key, maxIdentifierBytes) || ! ReadInt32 (stream, valueCount)
            || valueCount < 0 || valueCount > maxFilterValues)
        {
            error = "the filter settings are damaged";
            return false;
        }
        FilterSetting setting { key, {} };
        for (int v = 0; v < valueCount; ++v)
        {
            juce::String value;
            if (! ReadText (stream, value, maxIdentifierBytes))
            {
                error = "the filter settings are damaged";
                return false;
            }
            setting.second.add (value);
        }
        // If a column number occurs twice, the later entry replaces the earlier one. After a
        // failure the map may already hold the columns read so far, so callers must use it only on
        // success.
        settings[column] = std::move (setting);
    }
    return true;
}

void NorvellPresetFilterManager::ApplyFilterSettings (const std::map<int, FilterSetting>& settings)
{
    filterSettings.clear();
    criteria.clear();
    hasCriteria = false;
    for (const auto& [column, setting] : settings)
    {
        SetFilterKey (column, setting.first);
        // A column without values is not passed on, since SetFilterValues with an empty array
        // would switch criteria on for a column that has a key.
        if (! setting.second.isEmpty())
            SetFilterValues (column, setting.second);
    }
}

bool NorvellPresetFilterManager::WriteHostChunk (juce::OutputStream& stream)
{
    // Uses currentPreset itself, not GetCurrentPreset, so the default preset is never written in
    // its place.
    NorvellPreset* current = currentPreset;
    if (current == nullptr)
        return false;
    // The order of id, preset and filter settings must match ReadHostChunk. The first failed part
    // stops the rest, so the stream may then hold an incomplete body.
    return stream.writeString (current->GetId()) && current->WriteToStream (chunkInterface, stream)
           && WriteFilterSettings (stream, filterSettings);
}

bool NorvellPresetFilterManager::ReadHostChunk (juce::InputStream& stream, juce::String* error)
{
    auto fail = [error] (const juce::String& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    juce::String id;
    if (! ReadText (stream, id, maxIdentifierBytes))
        return fail ("the preset identifier cannot be read");
    // The body holds only an id for the record, so the library must already have that preset, or
    // it must be the default one, before its data can be read.
    NorvellPreset* record = FindPreset (id);
    if (record == nullptr)
        return fail ("the body names no preset");
    MakeCurrentPreset (record);
    juce::String reason;
    if (currentPreset == nullptr || ! currentPreset->ReadFromStream (chunkInterface, stream, &reason))
        return fail (reason.isNotEmpty() ? reason : juce::String ("the preset file cannot be read"));
    // Read into a local map first, so damaged settings leave filterSettings and the criteria
    // untouched.
    std::map<int, FilterSetting> settings;
    if (! ReadFilterSettings (stream, settings, reason))
        return fail (reason);
    ApplyFilterSettings (settings);
    // MakeCurrentPreset already announced the data it loaded from the library; this second event
    // covers the data from the stream that has since replaced it.
    PostEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, currentPreset);
    return true;
}

bool NorvellPresetFilterManager::ExportPresets (const std::set<juce::String>& ids, juce::OutputStream& stream,
                                                NorvellProgressListener* progress, NorvellPresetChunkInterface* chunk, juce::String* error)
{
    juce::ignoreUnused (chunk);
    std::vector<const NorvellPreset*> presets;
    // Ids the library does not have are skipped, so a partly known set still exports. With no
    // manager nothing is collected and the reason set below is reported.
    for (const auto& id : ids)
        if (const NorvellPreset* record = presetManager != nullptr ? presetManager->FindInLibrary (id) : nullptr)
            presets.push_back (record);
    juce::String reason = "the library has none of the presets";
    if (! presets.empty() && NorvellPresetBundle::Write (stream, kind, presets, progress, reason))
        return true;
    if (error != nullptr)
        *error = reason;
    return false;
}

bool NorvellPresetFilterManager::ImportPresets (juce::InputStream& stream, const juce::String& name, NorvellProgressListener* progress,
                                                juce::String* error)
{
    juce::String reason = "there is no library";
    int imported = 0;
    // The null test comes first because Read receives the manager by reference. If it is null, the
    // preset reason text stands.
    if (presetManager == nullptr || ! NorvellPresetBundle::Read (stream, kind, name, *presetManager, progress, imported, reason))
    {
        if (error != nullptr)
            *error = reason;
        return false;
    }
    // A bundle read successfully without bringing in a preset still returns true, but posts no
    // event and does not force a rebuild.
    if (imported > 0)
    {
        PostEvent (NorvellPresetFilterManagerListener::projectsImported, 0, 0, nullptr);
        dirty = true;
    }
    return true;
}

//==============================================================================
void NorvellPresetFilterManager::SetFilterKey (int column, const juce::String& key)
{
    // Creates the column if it is new and keeps any values it already has. The criteria are remade
    // only by SetFilterValues, so the key is set first, as ApplyFilterSettings does.
    filterSettings[column].first = key;
    dirty = true; // the key may change what the list holds
    PostEvent (NorvellPresetFilterManagerListener::filterKeySet, column, 0, nullptr);
}

void NorvellPresetFilterManager::SetFilterValues (int column, const juce::StringArray& values)
{
    filterSettings[column].second = values;
    // The columns' settings make the criteria, in column order.
    ClearCriteria (false);
    // All columns are walked again because several may share a key. Those with an empty key add
    // nothing.
    for (const auto& [id, setting] : filterSettings)
    {
        if (setting.first.isEmpty())
            continue;
        // This removes every value of the key, including those added by an earlier column with the
        // same key. It also sets hasCriteria, so a key without values selects everything, the
        // default preset included.
        if (setting.second.isEmpty())
            SetCriterion (setting.first, {}, false);
        for (const auto& value : setting.second)
            SetCriterion (setting.first, value, true);
    }
    PostEvent (NorvellPresetFilterManagerListener::criteriaChanged, column, 0, nullptr);
}

//==============================================================================
void NorvellPresetFilterManager::HandlePresetManagerEvent (int type, int a, int b, NorvellPreset* preset)
{
    if (type == NorvellPresetManagerListener::modified)
        dirty = true;
    // Rebuilt at once instead of being marked dirty, so the list already matches the library when
    // listeners receive the event posted below.
    if (type == NorvellPresetManagerListener::libraryChanged)
        ApplyFilter();
    // The event number is passed on unchanged, so the manager's and this class's listener event
    // types have to share one numbering without clashes.
    PostEvent (type, a, b, preset);
}

void NorvellPresetFilterManager::PostEvent (int type, int a, int b, NorvellPreset* preset)
{
    // The message queue takes ownership of the new message. JUCE drops it if this object is
    // deleted before delivery.
    postMessage (new FilterEventMessage (type, a, b, preset));
}

void NorvellPresetFilterManager::handleMessage (const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const FilterEventMessage*> (&message))
    {
        // Listeners may add or remove themselves or others during a callback, which could
        // invalidate iterators into the set. The loop therefore runs over a copy and checks that
        // each listener is still registered before calling it.
        const std::vector<NorvellPresetFilterManagerListener*> receivers (listeners.begin(), listeners.end());
        for (auto* listener : receivers)
            if (listeners.count (listener) != 0)
                listener->HandleFilterManagerEvent (event->type, event->a, event->b, event->preset);
    }
}

} // namespace NORVELL_VEXEL
