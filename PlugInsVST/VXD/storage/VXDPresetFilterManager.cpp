/*
 * Keeps the list of projects or single instruments that match the current filters, together with
 * the current project, and moves projects in and out of the instance, export streams and the
 * host's saved state. Filter setters only mark the list dirty; the getters rebuild it when they
 * are next asked. Filter settings decide whether a query is answered by the base class's project
 * list or by `instruments`. Reads that replace the current project finish reading first, then swap
 * the preset, then post events. `lock` guards the swaps, the list rebuild and an export.
 */
#include "VXDPresetFilterManager.h"

#include "NorvellPresetManager.h"
#include "VXDPreset.h"
#include "VXDPresetAttributes.h"
#include "VXDPresetChunkInterface.h"
#include "VXDPresetChunkManager.h"
#include "VXDExportedProject.h"
#include "PresetFileName.h"
#include "StreamFields.h"
#include "VXDPresetExporter.h"
#include "VXDPresetImporter.h"
#include "VXDPresetManager.h"
#include "VXDPresetSaveHost.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/parameters/ParameterId.h"
#include "VXDProjectSamples.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/MessageThreadDialogs.h"
#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/PropertiesXml.h"
#include "platform/folders/RegularFileInputStream.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
constexpr const char* seqEmptyKey = "SEQ_EMPTY";
// The view mode in which ApplyFilter drops projects whose SEQ_EMPTY attribute is a number other
// than 0. RewriteHeader stores "1" for an empty pattern store and "0" otherwise, so a "0" project
// stays listed, as does one whose value is not a number.
constexpr int onlyWithStepsMode = 4;
} // namespace

VXDPresetFilterManager::VXDPresetFilterManager() = default;

VXDPresetFilterManager::~VXDPresetFilterManager()
{
    previewCopy.Delete();
}

VXDPresetChunkInterface* VXDPresetFilterManager::GetProjectChunks() const noexcept
{
    // Init takes nothing but the instance's project chunk interface.
    return static_cast<VXDPresetChunkInterface*> (chunkInterface);
}

void VXDPresetFilterManager::Init (VXDPresetChunkInterface* chunk, NorvellPresetManager* manager, int managerKind, NorvellPreset* preset)
{
    chunkInterface = chunk;
    presetManager = manager;
    kind = managerKind;
    // Without a preset manager nothing more is set up, and a `preset` passed along with it is
    // ignored.
    if (presetManager == nullptr)
        return;
    presetManager->AddListener (this);
    presetManager->GetDefaultPreset (chunkInterface); // so that it exists
    if (preset != nullptr)
    {
        // Kind 0 works on its own clone, so later changes to the current project do not touch the
        // caller's preset. The other kinds refer to the preset they were given.
        if (kind == 0)
            ReplaceOwnedCurrent (preset->Clone());
        else
            HoldCurrent (preset);
    }
}

//==============================================================================
bool VXDPresetFilterManager::MoveToUser (NorvellPreset* preset)
{
    auto* project = dynamic_cast<VXDPreset*> (preset);
    const bool moved = project != nullptr && project->MoveFolderToUser();
    // The library is scanned again only after a folder has really moved; a preset that is not a
    // VXDPreset returns false and changes nothing.
    if (moved && presetManager != nullptr)
        presetManager->RescanLibrary();
    return moved;
}

bool VXDPresetFilterManager::MoveToFactory (NorvellPreset* preset)
{
    auto* project = dynamic_cast<VXDPreset*> (preset);
    const bool moved = project != nullptr && project->MoveFolderToFactory();
    if (moved && presetManager != nullptr)
        presetManager->RescanLibrary();
    return moved;
}

void VXDPresetFilterManager::SetLibraryTag (const juce::String& tag, NorvellPreset* preset, bool on)
{
    auto* project = dynamic_cast<VXDPreset*> (preset);
    if (project == nullptr)
        return;
    project->SetByGenreVersion (tag, on);
    if (presetManager != nullptr)
        presetManager->RescanLibrary();
}

NorvellPreset* VXDPresetFilterManager::CreateNewProject (const juce::String& name)
{
    // The new project starts as a clone of the default one. Its data is loaded into the instance
    // first, and only then does the clone become current, so a failed load keeps the previous
    // current project. The library copy is added last, from the current preset, and it is that
    // copy which is returned, not currentPreset.
    NorvellPreset* defaultProject = GetDefaultPreset();
    if (defaultProject == nullptr || presetManager == nullptr)
        return nullptr;
    {
        const juce::ScopedLock scope (lock);
        auto copy = defaultProject->Clone();
        if (! presetManager->LoadPresetData (chunkInterface, copy.get()))
            return nullptr;
        // The clone would otherwise carry over a factory tag set on the default project.
        if (auto* project = dynamic_cast<VXDPreset*> (copy.get()))
            project->SetByGenreVersion (VXDPresetAttributes::factoryTag, false);
        ReplaceOwnedCurrent (std::move (copy));
    }
    // The instance holds another project now: its tracks are sent again.
    PostEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, currentPreset);
    const auto created = presetManager->AddPresetCopy (chunkInterface, *currentPreset, false, name);
    return dynamic_cast<VXDPreset*> (created.get()) != nullptr ? created.get() : nullptr;
}

NorvellPreset* VXDPresetFilterManager::FindPresetByIdOrName (const juce::String& text)
{
    if (presetManager == nullptr || text.isEmpty())
        return nullptr;
    // An id match wins over every name. After that, with a factory "kick" and a user "Kick" in the
    // library, the text "Kick" returns the user project, because exact spelling counts before
    // factory origin.
    if (NorvellPreset* byId = presetManager->FindInLibrary (text))
        return byId;
    // The exact name before one that differs in case; of two, a factory project before a user one.
    NorvellPreset *exact = nullptr, *likeIt = nullptr;
    for (const auto& id : presetManager->GetIds())
    {
        NorvellPreset* record = presetManager->FindInLibrary (id);
        if (record == nullptr || ! record->GetName().equalsIgnoreCase (text))
            continue;
        NorvellPreset*& slot = record->GetName() == text ? exact : likeIt;
        // A filled slot gives way only when it holds a user project and the new one is not a user
        // project. Among equals the first in GetIds() order stays.
        if (slot == nullptr || (slot->IsUser() && ! record->IsUser()))
            slot = record;
    }
    return exact != nullptr ? exact : likeIt;
}

//==============================================================================
void VXDPresetFilterManager::SetViewMode (int mode)
{
    viewMode = mode;
    dirty = true;
}

void VXDPresetFilterManager::ApplyFilter()
{
    const juce::ScopedLock scope (lock);
    // Cleared on both paths, so no instrument rows from an earlier filter remain once the list
    // shows projects again.
    instruments.Clear();
    if (presetManager == nullptr || ! IsInstrumentMode())
    {
        NorvellPresetFilterManager::ApplyFilter();
        if (viewMode == onlyWithStepsMode)
            results.erase (std::remove_if (results.begin(), results.end(),
                                           [] (const auto& record) { return record->GetAttribute (seqEmptyKey).getIntValue() != 0; }),
                           results.end());
        return;
    }
    // The base ApplyFilter does not run on this path, so its results are emptied and its state
    // flags are set here.
    results.clear();
    dirty = false;
    listBuilt = true;
    ApplyInstrumentFilter();
}

bool VXDPresetFilterManager::IsInstrumentMode() const
{
    // The mode is not stored anywhere: it follows from whether a filter setting uses the drum key,
    // so changing the settings can switch every getter below between projects and instruments.
    return std::any_of (filterSettings.begin(), filterSettings.end(),
                        [] (const auto& entry) { return entry.second.first == VXDProjectAttributes::drumKey; });
}

void VXDPresetFilterManager::SetInstrumentTrack (int track)
{
    instruments.SetInstrumentTrack (track);
    dirty = true;
}

void VXDPresetFilterManager::SetDrumFilter (int drumKind)
{
    instruments.SetDrumFilter (drumKind);
    dirty = true;
}

void VXDPresetFilterManager::SetGeneratorFilter (int generator)
{
    instruments.SetGeneratorFilter (generator);
    dirty = true;
}

void VXDPresetFilterManager::ApplyInstrumentFilter()
{
    auto* projects = dynamic_cast<VXDPresetManager*> (presetManager);
    if (projects == nullptr)
        return;
    // The index has to be current before any of the three lists is built. Kind 2 lists the known
    // instruments, kind 3 builds its list around the current preset, and the other kinds filter
    // (project, track) pairs by the criteria.
    projects->RebuildIndexIfDirty();
    if (kind == 2)
    {
        instruments.BuildKnownInstruments (*projects);
        return;
    }
    if (kind == 3)
    {
        instruments.BuildDrumKindList (*projects, GetCurrentPreset());
        return;
    }
    projects->RebuildIndex();
    using Instruments = VXDPresetManager::InstrumentSet;
    Instruments all;
    // Every project contributes one pair per track, so 3 projects give 3 times trackCount
    // candidates before the criteria narrow them.
    for (const auto& id : projects->GetIds())
        for (int track = 0; track < VXDPreset::trackCount; ++track)
            all.insert ({ id, track });

    // The projects' rule over (project, track) pairs.
    Instruments selected = all;
    // If there are no criteria, or SelectByCriteria returns no set, `selected` keeps all pairs.
    // The lambda supplies the matches for one key and value from the index.
    if (hasCriteria)
        if (auto chosen = SelectByCriteria (all, criteria, *projects, [projects] (const juce::String& key, const juce::String& value, auto& found) {
                projects->CollectInstruments (key, value, found);
            }))
            selected = std::move (*chosen);
    instruments.BuildSelected (selected, *projects, sortOrder >= 1);
}

int VXDPresetFilterManager::IndexOfInstrument (const NorvellPreset* preset, int track)
{
    // Outside instrument mode the track is ignored and the project's own row is returned.
    if (! IsInstrumentMode())
        return IndexOfPreset (preset);
    if (preset == nullptr || track < 0)
        return -1;
    if (NeedsFilter())
        ApplyFilter();
    return instruments.IndexOf (*preset, track);
}

int VXDPresetFilterManager::GetResultTrack (int index)
{
    // Rows stand for whole projects here, so there is no track to give.
    if (! IsInstrumentMode())
        return -1;
    if (NeedsFilter())
        ApplyFilter();
    return instruments.GetTrack (index);
}

int VXDPresetFilterManager::GetResultCount()
{
    if (! IsInstrumentMode())
        return NorvellPresetFilterManager::GetResultCount();
    if (NeedsFilter())
        ApplyFilter();
    return instruments.GetCount();
}

void VXDPresetFilterManager::GetResultNames (juce::StringArray& names)
{
    if (! IsInstrumentMode())
    {
        NorvellPresetFilterManager::GetResultNames (names);
        return;
    }
    if (NeedsFilter())
        ApplyFilter();
    instruments.GetNames (names, GetDefaultPreset());
}

NorvellPreset* VXDPresetFilterManager::GetResult (int index)
{
    // Index -1 is reserved for the preview copy in both modes and is answered without rebuilding
    // the list.
    if (index == -1)
        return previewCopy.Get();
    if (! IsInstrumentMode())
        return NorvellPresetFilterManager::GetResult (index);
    if (NeedsFilter())
        ApplyFilter();
    return instruments.GetPreset (index);
}

//==============================================================================
bool VXDPresetFilterManager::RewriteHeader (NorvellPreset* preset)
{
    if (preset == nullptr)
        return false;
    // The attribute is taken from the patterns now in the instance, not from `preset`, so the
    // instance must hold this project's data when its header is rewritten.
    if (auto* chunks = dynamic_cast<VXDPresetChunkManager*> (chunkInterface))
        preset->SetAttribute (seqEmptyKey, chunks->GetPatternReader().GetPatternStore().IsEmpty() ? "1" : "0", true);
    return NorvellPresetFilterManager::RewriteHeader (preset);
}

void VXDPresetFilterManager::ReplaceOwnedCurrent (std::unique_ptr<NorvellPreset> copy)
{
    // MakeCurrentPreset and CreateNewProject call this with the lock already held; that works
    // because a JUCE CriticalSection can be entered again by the same thread.
    const juce::ScopedLock scope (lock);
    // currentPreset is pointed at the new copy before the move destroys the old one, so it does
    // not refer to a deleted preset in between. It also has to be read before `copy` is emptied by
    // the move.
    currentPreset = copy.get();
    ownedCurrent = std::move (copy); // the previous copy goes here
}

bool VXDPresetFilterManager::MakeCurrentPreset (NorvellPreset* preset, juce::String* error)
{
    if (preset == nullptr)
    {
        if (error != nullptr)
            *error = "there is no such project";
        return false;
    }
    {
        const juce::ScopedLock scope (lock);
        if (kind == 0)
        {
            // The project's file is read into the instance. A missing or
            // damaged file leaves the instance's data as it is, and the
            // project is not made current: a save would write the data of
            // the project still playing over the one that failed to read.
            auto copy = preset->Clone();
            if (! copy->ReadFile (chunkInterface, error))
                return false;
            ReplaceOwnedCurrent (std::move (copy));
        }
        else
        {
            // Only the reference changes for the other kinds; no file is read into the instance.
            HoldCurrent (preset);
        }
    }
    // Both events are posted after the scope above has released the lock, and only on success.
    PostEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, currentPreset);
    PostEvent (NorvellPresetFilterManagerListener::dataLoaded, kind, 0, currentPreset);
    return true;
}

void VXDPresetFilterManager::SetCurrentPreset (NorvellPreset* preset)
{
    const juce::ScopedLock scope (lock);
    HoldCurrent (preset);
}

bool VXDPresetFilterManager::TryLock (bool acquire)
{
    // One call with true that returned true must be matched by one with false, on the same thread,
    // since the lock belongs to the thread that entered it.
    if (! acquire)
    {
        lock.exit();
        return true;
    }
    return lock.tryEnter();
}

const VXDProjectAttributes* VXDPresetFilterManager::GetCurrentProject() const
{
    return dynamic_cast<const VXDPreset*> (currentPreset);
}

//==============================================================================
bool VXDPresetFilterManager::ExportPresets (const std::set<juce::String>& ids, juce::OutputStream& stream,
                                            NorvellProgressListener* progress, NorvellPresetChunkInterface* chunk, juce::String* error)
{
    juce::ignoreUnused (ids);
    // Held for the whole export, which may run on the exporter's thread: the current project
    // cannot be swapped while it is being written, and callers that need the lock wait until the
    // export ends.
    const juce::ScopedLock hold (lock);
    juce::String reason = "there is no current project";
    auto* manager = dynamic_cast<VXDPresetChunkManager*> (chunk);
    // The null test comes first, so Write is not reached without a current project and `reason`
    // keeps its initial text. `error` is touched only on failure.
    const bool written = currentPreset != nullptr
                         && VXDExportedProject::Write (stream, *currentPreset, dynamic_cast<VXDPresetChunkInterface*> (chunk),
                                                       manager != nullptr ? &manager->GetSamples() : nullptr, progress, reason);
    if (! written && error != nullptr)
        *error = reason;
    return written;
}

bool VXDPresetFilterManager::ReadExportedProject (juce::InputStream& stream, const juce::String& name,
                                                  NorvellProgressListener* progress, juce::String* error)
{
    juce::String reason = "there is no library";
    int imported = 0;
    const bool read = presetManager != nullptr && VXDExportedProject::Read (stream, name, *presetManager, progress, imported, reason);
    if (! read)
    {
        if (error != nullptr)
            *error = reason;
        return false;
    }
    // A stream can be read successfully and still import nothing. In that case the list stays as
    // it is and no event goes out.
    if (imported > 0)
    {
        PostEvent (NorvellPresetFilterManagerListener::projectsImported, 0, 0, nullptr);
        dirty = true;
    }
    return true;
}

//==============================================================================
bool VXDPresetFilterManager::WriteHostChunk (juce::OutputStream& stream)
{
    NorvellPreset* current = currentPreset;
    if (current == nullptr)
        return false;
    return VXDHostChunkBody::Write (stream, *current, chunkInterface, filterSettings, LibraryFolder());
}

juce::File VXDPresetFilterManager::LibraryFolder()
{
    return presetManager != nullptr ? presetManager->GetFolders().GetLibraryFolder() : juce::File();
}

bool VXDPresetFilterManager::ReadHostChunk (juce::InputStream& stream, juce::String* error)
{
    auto fail = [error] (const juce::String& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };

    // Read and check the whole body first, then apply it.
    ParsedHostChunk parsed;
    juce::String reason;
    if (! ParseHostChunk (stream, parsed, reason))
        return fail (reason);

    // The identifier must lead to a project record in order to have something to clone; the record
    // itself is not altered by the restore.
    NorvellPreset* record = FindPreset (parsed.identifier);
    if (dynamic_cast<VXDPreset*> (record) == nullptr)
        return fail ("the body names no project");
    auto named = record->Clone();

    // The data part was read and checked whole above: our own chunk manager
    // takes it as it was read, any other reads it again.
    const auto readDataPart = [this, &parsed] (NorvellPreset* preset) {
        bool read = false;
        if (auto* chunks = dynamic_cast<VXDPresetChunkManager*> (chunkInterface))
        {
            // The parsed part points into bytes that `parsed` owns, so `parsed` has to outlive
            // this call.
            chunks->ApplyDataPart (parsed.parsedDataPart, preset);
            read = true;
        }
        else if (chunkInterface != nullptr)
        {
            juce::MemoryInputStream data (parsed.dataPart, false);
            read = chunkInterface->ReadDataPart (&data, preset);
        }
        // `read` is true only when chunkInterface is not null, which guards the call on it. The
        // compressed bytes are moved out to the cache, so this lambda can serve just one read per
        // parsed body.
        if (ZlibPieceCache* pieces = read ? chunkInterface->GetPieceCache() : nullptr)
            pieces->Offer (std::move (parsed.compressedDataPart));
        return read;
    };
    // A body of an earlier version restores the instance's data and chunkPreset only. The header,
    // the current project and the filter settings stay as they were, and no event is posted.
    if (parsed.version < hostChunkVersion)
    {
        if (! readDataPart (named.get()))
            return fail ("the data part cannot be read");
        chunkPreset = std::move (named);
        return true;
    }

    named->ApplyHeader (*parsed.header);
    // The sample paths resolve against the folder the project lay in when the
    // state was saved, while it is there: the project may have left the
    // library, and the record standing in for it lies elsewhere.
    const juce::File folder = VXDHostChunkBody::ProjectFolder (parsed, LibraryFolder(), named->GetFolder());
    // The file must be set before readDataPart runs, because the sample paths are resolved during
    // that read. Only the folder changes; the file name is kept.
    if (folder != juce::File())
        named->SetFile (folder.getChildFile (named->GetFileName()));
    if (! readDataPart (named.get()))
        return fail ("the data part cannot be read");
    // The restored state is the starting point, so the project counts as unmodified until the next
    // edit.
    named->SetModified (false);
    chunkPreset = std::move (named);
    // Current gets a clone of its own, so edits to it leave chunkPreset as the state that was
    // restored. The filter settings and the event follow once the new project is in place.
    ReplaceOwnedCurrent (chunkPreset->Clone());
    ApplyFilterSettings (parsed.filterSettings);
    PostEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, currentPreset);
    return true;
}

} // namespace NORVELL_VEXEL
