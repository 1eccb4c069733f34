/*
 * Reads preset files into shared records held in a map by id, and answers the browsers' lookups
 * from an index built over that map. A scan goes file by file: make the record, read its header,
 * give it an id of its own if needed, store it, and build the index once at the end. Later changes
 * mostly just mark the index dirty, and the next lookup rebuilds it. New presets are written to
 * disk first, then read back through the same path as scanned files. Changes are announced by
 * messages posted to the manager itself, so listeners hear of them after the calling method has
 * returned.
 */
#include "NorvellPresetManager.h"

#include "NorvellProgressListener.h"
#include "PresetFileName.h"

#include "VXD/formats/NorvellFindFolder.h"

#include "platform/files/PendingFile.h"
#include "platform/folders/AtomicFileWriter.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
/** Copies of preset files from streams are read in pieces of this size. */
constexpr int copyBufferBytes = 16384;

// Carries one event through the message queue. The raw pointer is what listeners receive, while
// the shared pointer beside it keeps that record from being freed if a rescan or delete drops it
// before delivery. Events about the library as a whole carry null in both.
struct PresetEventMessage : public juce::Message
{
    PresetEventMessage (int eventType, NorvellPreset* eventPreset)
        : type (eventType), preset (eventPreset), keep (eventPreset != nullptr ? eventPreset->Share() : nullptr)
    {
    }
    const int type;
    NorvellPreset* const preset;
    // A shared record stays alive until its event has been delivered.
    const std::shared_ptr<NorvellPreset> keep;
};
} // namespace

NorvellPresetManager::NorvellPresetManager (int number, NorvellFindFolder& folderFinder)
    : instanceNumber (number),
      folders (folderFinder),
      preferred (NorvellPreferedPresetManager::FileFor (folderFinder.GetLibraryFolder(), number))
{
}

// Walks `tracked` rather than `presets`, because a record dropped by a rescan or delete may still
// be held elsewhere with a pointer back to this manager. Locking the weak pointer skips the
// records that are already gone.
NorvellPresetManager::~NorvellPresetManager()
{
    for (const auto& weak : tracked)
        if (const auto record = weak.lock())
            record->ForgetOwner();
}

// The fields must be set before the scan: the extension decides which files are read, the type is
// handed to each new record, and the registry supplies the keys for the index.
void NorvellPresetManager::Initialise (const NorvellAttributeRegistry& attributeRegistry, const juce::String& presetExtension,
                                       const juce::String& presetType, const juce::String& name)
{
    registry = attributeRegistry;
    extension = presetExtension;
    type = presetType;
    newPresetName = name;
    ScanLibrary();
}

// The sweep waits until the list reaches twice the library size plus 16, so its cost is spread
// over many additions. With 100 presets it runs once 216 entries are listed. Only expired entries
// go; a live record that has left the library stays listed, since the destructor must still reach
// it.
void NorvellPresetManager::Track (const PresetPtr& preset)
{
    // Records no one holds any more are dropped from the list as it grows.
    if (tracked.size() >= 2 * presets.size() + 16)
        tracked.erase (std::remove_if (tracked.begin(), tracked.end(), [] (const auto& weak) { return weak.expired(); }),
                       tracked.end());
    tracked.push_back (preset);
}

//==============================================================================
void NorvellPresetManager::ForEachLibraryFile (const std::function<void (const juce::File&)>& visit)
{
    const juce::File library = folders.GetLibraryFolder();
    if (! library.isDirectory())
        return;
    // Gathered first, so that what a visit writes does not disturb the walk,
    // and in the order of their paths, so a scan gives the same ids every time.
    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (library, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::noCycles))
    {
        const juce::File file = entry.getFile();
        long owner = 0;
        if (platform::PendingFile::IsPendingName (file.getFileName().toStdString(), owner))
            platform::PendingFile::RemoveLeftovers (file.getParentDirectory().getFullPathName().toStdString(), false);
        else if (file.getFileExtension() == extension) // exact and case-sensitive
            files.add (file);
    }
    // When two files carry the same id, the one whose path sorts first keeps it and the later one
    // is given a new id.
    files.sort();
    for (const auto& file : files)
        visit (file);
}

// Has to run before the record is stored, because storing under a taken id would replace the
// earlier record. If "A" is taken, the second file becomes "A_2", and the header is rewritten
// after the id is set so that the next scan reads two different ids. An empty id is left as it is.
void NorvellPresetManager::KeepApart (NorvellPreset& preset)
{
    if (preset.GetId().isEmpty() || presets.count (preset.GetId()) == 0)
        return;
    preset.SetId (UniqueId (preset.GetId()));
    preset.RewriteHeader();
}

// `tracked` is left alone on purpose: records that others still hold must be told when the manager
// is destroyed.
void NorvellPresetManager::ClearLibrary()
{
    ids.clear();
    presets.clear();
    indexDirty = true;
}

// The map key is a copy of the id at this moment. Changing a record's id afterwards does not move
// its entry, so callers set the id before they store.
void NorvellPresetManager::StoreRecord (const PresetPtr& preset)
{
    Track (preset);
    ids.insert (preset->GetId());
    presets[preset->GetId()] = preset;
    indexDirty = true;
}

// Files whose header does not give a valid record are skipped. Records are added without notice,
// so a scan posts no event for each file, and the index is built once after the last one.
void NorvellPresetManager::ScanLibrary()
{
    ClearLibrary();
    ForEachLibraryFile ([this] (const juce::File& file) {
        auto preset = CreatePresetFromFile (file);
        if (preset == nullptr || ! preset->IsValid())
            return;
        KeepApart (*preset);
        AddPreset (std::move (preset), false);
    });
    RebuildIndex();
}

void NorvellPresetManager::RescanLibrary()
{
    ScanLibrary();
    PostEvent (NorvellPresetManagerListener::libraryChanged, nullptr);
}

// The result of reading the header is not passed on, so the returned record may be invalid; the
// scan asks `IsValid` for that reason. The record is not part of the library until it is stored.
NorvellPresetManager::PresetPtr NorvellPresetManager::CreatePresetFromFile (const juce::File& file)
{
    auto preset = std::make_shared<NorvellPreset> (this, type, file);
    preset->ReadHeader();
    return preset;
}

void NorvellPresetManager::AddPreset (PresetPtr preset, bool notify, NorvellProgressListener*)
{
    if (preset == nullptr)
        return;
    StoreRecord (preset);
    if (notify)
        PostEvent (NorvellPresetManagerListener::libraryChanged, nullptr);
}

NorvellPresetManager::PresetPtr NorvellPresetManager::DeletePreset (NorvellPreset* preset, bool notify)
{
    if (preset == nullptr)
        return nullptr;
    // Takes a share before the map lets go, since the library's hold may be the last one and the
    // record is still needed below to delete its file.
    PresetPtr held = preset->Share();
    // Compares the pointer as well as the id. After a rescan a caller may still hold an older
    // record whose id now belongs to a new one, and that new entry must stay in the map.
    if (const auto it = presets.find (preset->GetId()); it != presets.end() && it->second.get() == preset)
    {
        held = it->second;
        presets.erase (it);
        ids.erase (preset->GetId());
    }
    preset->DeleteFile();
    indexDirty = true;
    if (notify)
        PostEvent (NorvellPresetManagerListener::deleted, nullptr);
    return held;
}

// The pointer is borrowed: it stays good only while the library or someone else holds the record,
// so it should not be kept across a rescan or a delete.
NorvellPreset* NorvellPresetManager::FindInLibrary (const juce::String& id) const
{
    const auto it = presets.find (id);
    return it != presets.end() ? it->second.get() : nullptr;
}

NorvellPreset* NorvellPresetManager::GetPresetById (const juce::String& id, NorvellPresetChunkInterface* chunk)
{
    if (auto* record = FindInLibrary (id))
        return record;
    return GetDefaultPreset (chunk);
}

NorvellPreset* NorvellPresetManager::GetPreferedPreset (NorvellPresetChunkInterface* chunk)
{
    return GetPresetById (GetPreferedId (0), chunk);
}

//==============================================================================
NorvellPresetManager::PresetPtr NorvellPresetManager::CreateUserPreset (NorvellPresetChunkInterface* chunk, const juce::String& name)
{
    const juce::String unique = UniqueName (name);
    NorvellPreset* source = GetDefaultPreset (chunk);
    if (source == nullptr)
        return nullptr;
    PresetPtr copy = source->MakeUserCopy (folders.GetLibraryFolder().getChildFile (NorvellPreset::userValue), unique);
    if (copy == nullptr)
        return nullptr;
    copy->RewriteHeader();
    AddPreset (copy, true);
    return copy;
}

NorvellPresetManager::PresetPtr NorvellPresetManager::CreateNewUserPreset (NorvellPresetChunkInterface* chunk)
{
    return CreateUserPreset (chunk, newPresetName);
}

// A given name is used exactly as passed, even if another preset already has it; only an empty one
// leads to a unique name made from the source's. The copy is stored directly rather than through
// the virtual `AddPreset`, so an override of that method does not run here.
NorvellPresetManager::PresetPtr NorvellPresetManager::AddPresetCopy (NorvellPresetChunkInterface*, const NorvellPreset& source,
                                                                     bool notify, const juce::String& name)
{
    const juce::String copyName = name.isEmpty() ? UniqueName (source.GetName()) : name;
    PresetPtr copy = source.MakeUserCopy (folders.GetLibraryFolder().getChildFile (NorvellPreset::userValue), copyName);
    if (copy == nullptr)
        return nullptr;
    StoreRecord (copy);
    if (notify)
        PostEvent (NorvellPresetManagerListener::libraryChanged, nullptr);
    return copy;
}

// Collects the whole content in memory before touching the disk, so a stream that ends early
// leaves no file behind. A negative size, one above the preset limit or an existing target is
// refused before anything is read. For 40000 bytes the pieces are 16384, 16384 and 7232.
bool NorvellPresetManager::WriteNewFile (juce::InputStream& stream, juce::int64 size, const juce::File& target)
{
    if (size < 0 || size > NorvellPreset::maxFileBytes || target.exists())
        return false;
    juce::MemoryBlock bytes;
    for (juce::int64 done = 0; done < size;)
    {
        const int piece = (int) std::min<juce::int64> (copyBufferBytes, size - done);
        // Growing the block keeps the bytes read so far but may move them, which is why the write
        // position is worked out afresh from `getData` on each pass.
        bytes.ensureSize ((size_t) (done + piece));
        const int read = stream.read (static_cast<char*> (bytes.getData()) + done, piece);
        if (read != piece)
            return false;
        done += piece;
    }
    return platform::AtomicFileWriter::Replace (target, bytes.getData(), (size_t) size);
}

NorvellPresetManager::PresetPtr NorvellPresetManager::CreatePresetFromData (const juce::String& id, juce::InputStream& stream,
                                                                            juce::int64 size, const juce::File& folder)
{
    // The id is settled first because the file name is built from it. If "Bass" is taken, both the
    // record and the file name start from "Bass_2".
    const juce::String uniqueId = UniqueId (id);
    const juce::File file = folder.getChildFile (PresetFileName::Plain (uniqueId) + extension);
    if (! WriteNewFile (stream, size, file))
        return nullptr;
    PresetPtr record = CreatePresetFromFile (file);
    if (record == nullptr)
        return nullptr;
    // Name and id are set before the header is rewritten, so the file agrees with the record, and
    // before the record is added, because the map is keyed by the id it has then.
    record->Rename (UniqueName (record->GetName()));
    record->SetId (uniqueId);
    record->RewriteHeader();
    AddPreset (record, true);
    return record;
}

// Unlike `CreatePresetFromData`, the file is named after the preset's name, which is kept as
// given. A file already there under that name therefore makes the call fail instead of leading to
// a numbered name. Only the id is made unique.
NorvellPresetManager::PresetPtr NorvellPresetManager::CreatePresetFromNamedData (const juce::String& id, const juce::String& name,
                                                                                 juce::InputStream& stream, juce::int64 size,
                                                                                 const juce::File& folder,
                                                                                 NorvellProgressListener* progress)
{
    const juce::String uniqueId = UniqueId (id);
    const juce::File file = folder.getChildFile (PresetFileName::Plain (name) + extension);
    if (! folder.createDirectory() || ! WriteNewFile (stream, size, file))
        return nullptr;
    PresetPtr record = CreatePresetFromFile (file);
    if (record == nullptr)
        return nullptr;
    record->Rename (name);
    record->SetId (uniqueId);
    record->RewriteHeader();
    AddPreset (record, true, progress);
    return record;
}

// The index is marked dirty whatever the outcome; a move that fails costs no more than one extra
// rebuild at the next lookup.
bool NorvellPresetManager::MoveToUserBank (NorvellPreset* preset)
{
    indexDirty = true;
    return preset != nullptr && preset->MoveToUser();
}

bool NorvellPresetManager::MoveToFactoryBank (NorvellPreset* preset)
{
    indexDirty = true;
    return preset != nullptr && preset->MoveToFactory();
}

bool NorvellPresetManager::SavePreset (NorvellPresetChunkInterface* chunk, NorvellPreset* preset, bool notify)
{
    return preset != nullptr && preset->Save (chunk, notify);
}

bool NorvellPresetManager::ReloadHeader (NorvellPreset* preset)
{
    return preset != nullptr && preset->ReadHeader();
}

bool NorvellPresetManager::LoadPresetData (NorvellPresetChunkInterface* chunk, NorvellPreset* preset)
{
    return preset != nullptr && preset->ReadFile (chunk);
}

bool NorvellPresetManager::RewritePresetHeader (NorvellPreset* preset)
{
    return preset != nullptr && preset->RewriteHeader();
}

// Setting the flag to the value it already has does nothing and posts nothing. The event posted
// here carries a null preset, while `OnModifiedFlagChanged` passes the record, so listeners have
// to accept both.
void NorvellPresetManager::SetModifiedFlag (NorvellPreset* preset, bool flag, bool notify)
{
    if (preset == nullptr || preset->IsModified() == flag)
        return;
    preset->SetModified (flag);
    if (notify)
        PostEvent (NorvellPresetManagerListener::modifiedFlagChanged, nullptr);
}

//==============================================================================
void NorvellPresetManager::OnPresetModified (NorvellPreset* preset)
{
    // An edit may have changed an indexed attribute. Marking is enough, since a run of edits then
    // costs a single rebuild at the next lookup.
    indexDirty = true;
    PostEvent (NorvellPresetManagerListener::modified, preset);
}

void NorvellPresetManager::RebuildIndexIfDirty()
{
    if (indexDirty)
        RebuildIndex();
}

// Starts from nothing and maps each key to pairs of value and preset id. A preset with "Warm" and
// "Dark" under one multi-valued key adds two pairs. Empty values are left out, so a key that no
// preset fills does not appear in the index at all.
void NorvellPresetManager::RebuildIndex()
{
    valueIndex.clear();
    juce::StringArray keys;
    registry.ListKeys (keys);
    for (const auto& [id, preset] : presets)
        for (const auto& key : keys)
        {
            if (registry.IsMultiValued (key))
            {
                juce::StringArray values;
                preset->GetValues (key, values);
                for (const auto& value : values)
                    if (value.isNotEmpty())
                        valueIndex[key].emplace (value, id);
            }
            else if (const juce::String value = preset->GetAttribute (key); value.isNotEmpty())
                valueIndex[key].emplace (value, id);
        }
    indexDirty = false;
}

void NorvellPresetManager::GetIndexedKeys (juce::StringArray& keys)
{
    RebuildIndexIfDirty();
    for (const auto& entry : valueIndex)
        keys.add (entry.first);
}

// Appends to the caller's array without clearing it first.
void NorvellPresetManager::GetIndexedValues (const juce::String& key, juce::StringArray& values)
{
    RebuildIndexIfDirty();
    if (const auto it = valueIndex.find (key); it != valueIndex.end())
        for (const auto& entry : it->second)
            values.add (entry.first);
    // Presets that share a value each add it, so repeats are normal here. While case is ignored,
    // "Pad" and "pad" become one entry, and the first in the list stays. The pass covers the whole
    // array, including what the caller had in it before.
    values.removeDuplicates (valuesIgnoreCase);
}

// Adds to `found` without clearing it, so calls for several values build up their union. A preset
// that matches more than once is held once, as the result is a set.
void NorvellPresetManager::CollectIds (const juce::String& key, const juce::String& value, IdSet& found)
{
    RebuildIndexIfDirty();
    if (const auto it = valueIndex.find (key); it != valueIndex.end())
        for (auto [first, last] = it->second.equal_range (value); first != last; ++first)
            found.insert (first->second);
}

void NorvellPresetManager::GetOfferedValues (const juce::String& key, juce::StringArray& values)
{
    if (registry.ValuesFromIndex (key))
        GetIndexedValues (key, values);
    else
        registry.GetAllowedValues (key, values);
}

//==============================================================================
juce::String NorvellPresetManager::UniqueName (const juce::String& name) const
{
    auto taken = [this] (const juce::String& candidate) {
        for (const auto& [id, preset] : presets)
            if (preset->GetName() == candidate)
                return true;
        return false;
    };

    // A plain name is tried as it stands, then numbered from 2: "Pad", "Pad_2", "Pad_3".
    juce::String base = name;
    int counter = 1;
    juce::String candidate = name;
    if (name.isEmpty())
    {
        // Here the first candidate already has its number, so the sequence is "New Project_1",
        // "New Project_2" and so on.
        base = emptyNameBase;
        candidate = base + "_1";
    }
    else if (const int underscore = name.lastIndexOfChar ('_'); underscore >= 0)
    {
        const juce::String digits = name.substring (underscore + 1);
        // Up to nine digits: a number that fits, so counting on cannot overflow.
        if (digits.isNotEmpty() && digits.length() <= 9 && digits.containsOnly ("0123456789") && digits.getIntValue() != 0)
        {
            // The number is cut off and the bare name is tried first. "Lead_7" gives "Lead" if
            // that is free, else "Lead_8", then "Lead_9". A suffix that fails the test above stays
            // part of the base, so a taken "Lead_0" leads to "Lead_0_2".
            base = name.substring (0, underscore);
            counter = digits.getIntValue();
            candidate = base;
        }
    }
    while (taken (candidate))
        candidate = base + "_" + juce::String (++counter);
    return candidate;
}

// Does not look for a number already in the id, unlike `UniqueName`: a taken "A_2" becomes
// "A_2_2", not "A_3".
juce::String NorvellPresetManager::UniqueId (const juce::String& id) const
{
    juce::String candidate = id;
    for (int counter = 1; presets.count (candidate) != 0;)
        candidate = id + "_" + juce::String (++counter);
    return candidate;
}

juce::File NorvellPresetManager::GetUserFolderFor (const juce::String& name)
{
    const juce::File folder = folders.GetLibraryFolder().getChildFile (NorvellPreset::userValue).getChildFile (PresetFileName::Plain (name));
    folder.createDirectory();
    return folder;
}

// Compares the display name, whereas `UniqueName` goes by `GetName`.
bool NorvellPresetManager::UserPresetNameExists (const juce::String& name) const
{
    for (const auto& [id, preset] : presets)
        if (preset->IsUser() && preset->GetDisplayName() == name)
            return true;
    return false;
}

//==============================================================================
void NorvellPresetManager::PostEvent (int eventType, NorvellPreset* preset)
{
    // The message queue takes ownership of the message. Listeners run later, so they see the
    // library as it is at delivery, which may already differ from its state when the event was
    // posted.
    postMessage (new PresetEventMessage (eventType, preset));
}

void NorvellPresetManager::handleMessage (const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const PresetEventMessage*> (&message))
    {
        // A listener may remove itself while it handles the event.
        const std::vector<NorvellPresetManagerListener*> receivers (listeners.begin(), listeners.end());
        // The walk uses a copy because removing a listener would invalidate an iterator into the
        // set. Checking the set again before each call skips a listener that an earlier one
        // removed, whose pointer in the copy may no longer be valid. One added during delivery
        // first hears the next event.
        for (auto* listener : receivers)
            if (listeners.count (listener) != 0)
                listener->HandlePresetManagerEvent (event->type, 0, 0, event->preset);
    }
}

} // namespace NORVELL_VEXEL
