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
using StreamFields::ReadText;

constexpr const char* seqEmptyKey = "SEQ_EMPTY";
constexpr int onlyWithStepsMode = 4;
} // namespace

VXDPresetFilterManager::VXDPresetFilterManager() = default;

VXDPresetFilterManager::~VXDPresetFilterManager()
{
    DeletePreviewCopy();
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
    if (presetManager == nullptr)
        return;
    presetManager->AddListener (this);
    presetManager->GetDefaultPreset (chunkInterface); // so that it exists
    if (preset != nullptr)
    {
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
    NorvellPreset* defaultProject = GetDefaultPreset();
    if (defaultProject == nullptr || presetManager == nullptr)
        return nullptr;
    {
        const juce::ScopedLock scope (lock);
        auto copy = defaultProject->Clone();
        if (! presetManager->LoadPresetData (chunkInterface, copy.get()))
            return nullptr;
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
    instrumentResults.clear();
    if (presetManager == nullptr || ! IsInstrumentMode())
    {
        NorvellPresetFilterManager::ApplyFilter();
        if (viewMode == onlyWithStepsMode)
            results.erase (std::remove_if (results.begin(), results.end(),
                                           [] (const auto& record) { return record->GetAttribute (seqEmptyKey).getIntValue() != 0; }),
                           results.end());
        return;
    }
    results.clear();
    dirty = false;
    listBuilt = true;
    ApplyInstrumentFilter();
}

bool VXDPresetFilterManager::IsInstrumentMode() const
{
    return std::any_of (filterSettings.begin(), filterSettings.end(),
                        [] (const auto& entry) { return entry.second.first == VXDProjectAttributes::drumKey; });
}

void VXDPresetFilterManager::SetInstrumentTrack (int track)
{
    instrumentTrack = juce::jlimit (0, VXDPreset::trackCount - 1, track);
    dirty = true;
}

void VXDPresetFilterManager::SetDrumFilter (int drumKind)
{
    drumFilter = drumKind;
    dirty = true;
}

void VXDPresetFilterManager::SetGeneratorFilter (int generator)
{
    generatorFilter = generator;
    dirty = true;
}

namespace
{
constexpr int firstDrumKind = 1, lastDrumKind = 18, percKind = 13, fxKind = 15;
const char* const generatorNames[] = { VXDProjectAttributes::analogGenerator, VXDProjectAttributes::physicalModelGenerator,
                                       VXDProjectAttributes::sampleGenerator };
bool IsKnownGenerator (const juce::String& name)
{
    return std::any_of (std::begin (generatorNames), std::end (generatorNames), [&name] (const char* known) { return name == known; });
}
} // namespace

void VXDPresetFilterManager::BuildTrackInstrumentList()
{
    for (const auto& id : presetManager->GetIds())
        if (auto* project = dynamic_cast<VXDPreset*> (presetManager->FindInLibrary (id)))
            for (int track = 0; track < VXDPreset::trackCount; ++track)
            {
                const int drum = VXDPresetAttributes::DrumIndexOfAttribute (project->GetTrackAttribute (track, VXDProjectAttributes::drumKey));
                if (drum >= firstDrumKind && drum <= lastDrumKind
                    && IsKnownGenerator (project->GetTrackAttribute (track, VXDProjectAttributes::generatorKey)))
                    if (auto held = project->Share())
                        instrumentResults.emplace_back (std::move (held), track);
            }
}

std::vector<std::pair<std::shared_ptr<NorvellPreset>, int>> VXDPresetFilterManager::CollectDrumKind (int drumKind, bool withGenerator)
{
    std::vector<std::pair<std::shared_ptr<NorvellPreset>, int>> found;
    const bool takesNext = drumKind == percKind || drumKind == fxKind;
    const juce::String generator = withGenerator && generatorFilter >= 1 && generatorFilter <= 3 ? generatorNames[generatorFilter - 1] : "";
    for (const auto& id : presetManager->GetIds())
        if (auto* project = dynamic_cast<VXDPreset*> (presetManager->FindInLibrary (id)))
            for (int track = 0; track < VXDPreset::trackCount; ++track)
            {
                const int drum = VXDPresetAttributes::DrumIndexOfAttribute (project->GetTrackAttribute (track, VXDProjectAttributes::drumKey));
                if (drum != drumKind && ! (takesNext && drum == drumKind + 1))
                    continue;
                if (generator.isNotEmpty() && project->GetTrackAttribute (track, VXDProjectAttributes::generatorKey) != generator)
                    continue;
                if (auto held = project->Share())
                    found.emplace_back (std::move (held), track);
            }
    SortInstruments (found, true); // these lists are always by ascending name
    return found;
}

void VXDPresetFilterManager::BuildDrumKindInstrumentList()
{
    int drum = drumFilter;
    if (drum < 1)
    {
        const auto* project = dynamic_cast<const VXDPreset*> (GetCurrentPreset());
        drum = project != nullptr ? VXDPresetAttributes::DrumIndexOfAttribute (project->GetTrackAttribute (instrumentTrack, VXDProjectAttributes::drumKey))
                                  : 0;
    }
    instrumentResults = CollectDrumKind (drum, true);
    if (drumFilter >= 1)
        return;
    // Then every other kind; the kinds that come with Perc and Fx are not listed twice.
    for (int other = firstDrumKind; other <= lastDrumKind; ++other)
    {
        if (other == drum || other == percKind + 1 || other == fxKind + 1)
            continue;
        auto more = CollectDrumKind (other, true);
        instrumentResults.insert (instrumentResults.end(), more.begin(), more.end());
    }
}

void VXDPresetFilterManager::ApplyInstrumentFilter()
{
    auto* projects = dynamic_cast<VXDPresetManager*> (presetManager);
    if (projects == nullptr)
        return;
    projects->RebuildIndexIfDirty();
    if (kind == 2)
    {
        BuildTrackInstrumentList();
        return;
    }
    if (kind == 3)
    {
        BuildDrumKindInstrumentList();
        return;
    }
    projects->RebuildIndex();
    using Instruments = VXDPresetManager::InstrumentSet;
    Instruments all;
    for (const auto& id : projects->GetIds())
        for (int track = 0; track < VXDPreset::trackCount; ++track)
            all.insert ({ id, track });

    // The projects' rule over (project, track) pairs.
    Instruments selected = all;
    if (hasCriteria)
        if (auto chosen = SelectByCriteria (all, criteria, *projects, [projects] (const juce::String& key, const juce::String& value, auto& found) {
                projects->CollectInstruments (key, value, found);
            }))
            selected = std::move (*chosen);
    for (const auto& [id, track] : selected)
        if (NorvellPreset* record = projects->FindInLibrary (id))
            if (auto held = record->Share())
                instrumentResults.emplace_back (std::move (held), track);
    SortInstruments (instrumentResults, sortOrder >= 1);
}

void VXDPresetFilterManager::SortInstruments (std::vector<std::pair<std::shared_ptr<NorvellPreset>, int>>& instruments, bool ascending)
{
    auto value = [] (const NorvellPreset& preset, int track) {
        const auto* project = dynamic_cast<const VXDPreset*> (&preset);
        return project != nullptr ? project->GetTrackAttribute (track, VXDPresetAttributes::drumNameKey).toLowerCase().trimStart()
                                  : juce::String();
    };
    std::sort (instruments.begin(), instruments.end(), [&] (const auto& a, const auto& b) {
        const juce::String va = value (*a.first, a.second), vb = value (*b.first, b.second);
        if (va == vb)
        {
            const int byName = a.first->GetName().compareIgnoreCase (b.first->GetName());
            return byName != 0 ? byName < 0 : a.second < b.second;
        }
        return ascending ? va < vb : vb < va;
    });
}

int VXDPresetFilterManager::IndexOfInstrument (const NorvellPreset* preset, int track)
{
    if (! IsInstrumentMode())
        return IndexOfPreset (preset);
    if (preset == nullptr || track < 0)
        return -1;
    if (NeedsFilter())
        ApplyFilter();
    for (size_t i = 0; i < instrumentResults.size(); ++i)
        if (instrumentResults[i].first->GetId() == preset->GetId() && instrumentResults[i].second == track)
            return (int) i;
    return -1;
}

int VXDPresetFilterManager::GetResultTrack (int index)
{
    if (! IsInstrumentMode())
        return -1;
    if (NeedsFilter())
        ApplyFilter();
    return index >= 0 && index < (int) instrumentResults.size() ? instrumentResults[(size_t) index].second : -1;
}

int VXDPresetFilterManager::GetResultCount()
{
    if (! IsInstrumentMode())
        return NorvellPresetFilterManager::GetResultCount();
    if (NeedsFilter())
        ApplyFilter();
    return (int) instrumentResults.size();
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
    names.clear();
    NorvellPreset* defaultProject = GetDefaultPreset();
    for (const auto& [record, track] : instrumentResults)
    {
        const auto* project = dynamic_cast<const VXDPreset*> (record.get());
        if (project == nullptr || record.get() == defaultProject)
            continue;
        const juce::String instrument = VXDPresetAttributes::GetTrackInstrumentName (*project, track);
        names.add (instrument.startsWith (project->GetName()) ? instrument : instrument + " (" + project->GetName() + ")");
    }
}

NorvellPreset* VXDPresetFilterManager::GetResult (int index)
{
    if (index == -1)
        return previewCopy.get();
    if (! IsInstrumentMode())
        return NorvellPresetFilterManager::GetResult (index);
    if (NeedsFilter())
        ApplyFilter();
    return index >= 0 && index < (int) instrumentResults.size() ? instrumentResults[(size_t) index].first.get() : nullptr;
}

//==============================================================================
bool VXDPresetFilterManager::CreatePreviewCopy()
{
    if (previewCopy != nullptr)
        return true;
    NorvellPreset* current = GetCurrentPreset();
    // Only the process's own temporary folder takes it.
    if (current == nullptr || NorvellFindFolder::GetInstance() == nullptr)
        return false;
    const juce::File temporary = NorvellFindFolder::GetInstance()->GetTempFolder();
    // The copy holds the instance as it is now, not the project's last saved file.
    auto copy = current->MakeUserCopy (temporary, current->GetName() + "_preview");
    if (copy == nullptr || ! copy->SaveAs (chunkInterface, copy->GetFile()))
    {
        if (copy != nullptr)
            copy->DeleteFile();
        return false;
    }
    copy->ForgetOwner(); // not a library record: the library hears nothing of it
    previewCopy = std::move (copy);
    return true;
}

void VXDPresetFilterManager::DeletePreviewCopy()
{
    if (previewCopy == nullptr)
        return;
    const juce::File folder = previewCopy->GetFolder();
    previewCopy->DeleteFile();
    // The copy's own folder in the temporary folder goes with it once empty.
    if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        folder.deleteFile();
    previewCopy.reset();
}

//==============================================================================
bool VXDPresetFilterManager::RewriteHeader (NorvellPreset* preset)
{
    if (preset == nullptr)
        return false;
    if (auto* chunks = dynamic_cast<VXDPresetChunkManager*> (chunkInterface))
        preset->SetAttribute (seqEmptyKey, chunks->GetPatternReader().GetPatternStore().IsEmpty() ? "1" : "0", true);
    return NorvellPresetFilterManager::RewriteHeader (preset);
}

bool VXDPresetFilterManager::SaveWithSamplePrompt (VXDPresetSaveHost* saveHost, NorvellPreset* preset)
{
    if (saveHost == nullptr || preset == nullptr)
        return false;
    constexpr int never = 0, always = 1, ask = 2;
    bool hasSamples = false;
    if (auto* chunks = dynamic_cast<VXDPresetChunkManager*> (chunkInterface))
        for (int track = 1; track <= VXDPreset::trackCount && ! hasSamples; ++track)
            hasSamples = ! chunks->GetSamples().GetTrackSampleMap (track).empty();
    bool copySamples = false;
    const int setting = (int) saveHost->GetSetting (ParameterIds::saveSamplesSetting);
    if (hasSamples && setting == always)
    {
        copySamples = true;
    }
    else if (hasSamples && setting == ask)
    {
        juce::ToggleButton dontAsk (dontAskText);
        dontAsk.setSize (100, 20);
        platform::MessageBoxRequest request;
        request.title = saveCopyTitle;
        request.message = saveCopyMessage;
        request.buttons = { { "Yes", 1 }, { "No", 0 } };
        request.extraComponent = &dontAsk;
        copySamples = platform::DialogService::Get().ShowMessageBox (request) == 1;
        if (dontAsk.getToggleState())
            saveHost->StoreSetting (ParameterIds::saveSamplesSetting, copySamples ? (float) always : (float) never);
    }
    return saveHost->SavePreset (preset, copySamples, preset != GetCurrentPreset());
}

bool VXDPresetFilterManager::SaveCurrentProject (VXDPresetSaveHost* saveHost)
{
    return SaveWithSamplePrompt (saveHost, GetCurrentPreset());
}

bool VXDPresetFilterManager::StartSave (VXDPresetSaveHost* saveHost, NorvellPreset* preset, bool copySamples)
{
    return saveHost != nullptr && preset != nullptr && saveHost->SavePreset (preset, copySamples, preset != GetCurrentPreset());
}

bool VXDPresetFilterManager::SaveProjectAsUser (NorvellPreset* preset, VXDPresetSaveHost* saveHost)
{
    if (preset == nullptr || saveHost == nullptr)
        return false;
    if (preset->IsUser())
        return StartSave (saveHost, preset, true);
    if (presetManager == nullptr)
        return false;
    // A factory project is never written over: a user copy of it is saved,
    // under its own name unless the User bank already has a folder of that
    // name (then a number goes after it).
    const juce::File user = presetManager->GetFolders().GetLibraryFolder().getChildFile (NorvellPreset::userValue);
    const juce::String name = user.getNonexistentChildFile (PresetFileName::Plain (preset->GetName()), {}, false).getFileName();
    return SaveAsNewUserProject (preset, name, saveHost);
}

bool VXDPresetFilterManager::SaveProjectAs (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost)
{
    return presetManager != nullptr && SaveAsNewUserProject (preset, presetManager->UniqueName (name), saveHost);
}

bool VXDPresetFilterManager::SaveAsNewUserProject (NorvellPreset* preset, const juce::String& name, VXDPresetSaveHost* saveHost)
{
    if (preset == nullptr || saveHost == nullptr || presetManager == nullptr)
        return false;
    const auto copy = presetManager->AddPresetCopy (chunkInterface, *preset, false, name);
    if (copy == nullptr)
    {
        platform::MessageThreadDialogs::Warn ("Error", "The project \"" + name + "\" cannot be saved: its copy cannot be written in the library.");
        return false;
    }
    {
        const juce::ScopedLock scope (lock);
        saveCopy = copy;
    }
    if (StartSave (saveHost, copy.get(), true))
        return true;
    // Refused (a load is under way): the copy made for it goes again.
    DiscardSaveCopy (copy.get());
    return false;
}

void VXDPresetFilterManager::DiscardSaveCopy (NorvellPreset* preset)
{
    std::shared_ptr<NorvellPreset> copy;
    {
        const juce::ScopedLock scope (lock);
        if (preset == nullptr || preset != saveCopy.get())
            return;
        copy = std::move (saveCopy);
    }
    // The files go at once, with the folder made for them when nothing else
    // is left there; the library (message thread only) forgets the record.
    const juce::File folder = copy->GetFolder();
    const juce::String image = copy->GetAttribute (VXDPresetAttributes::authorImageKey);
    copy->DeleteFile();
    if (image.isNotEmpty() && PresetFileName::IsPlain (image))
        folder.getChildFile (image).deleteFile();
    if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        folder.deleteFile();
    auto forget = [manager = presetManager, copy] {
        if (manager != nullptr)
            manager->DeletePreset (copy.get(), false);
    };
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || messages->isThisTheMessageThread())
        forget();
    else
        juce::MessageManager::callAsync (std::move (forget));
}

void VXDPresetFilterManager::KeepSaveCopy (NorvellPreset* preset)
{
    const juce::ScopedLock scope (lock);
    if (preset != nullptr && preset == saveCopy.get())
        saveCopy.reset();
}

juce::File VXDPresetFilterManager::SampleCopyTarget (const NorvellPreset& preset, const juce::File& file, int track, int layer)
{
    if (track < 0 || layer < 0 || ! PresetFileName::IsPlain (file.getFileName()))
        return {};
    return preset.GetFolder()
        .getChildFile ("Audio")
        .getChildFile ("Drum" + juce::String (track + 1))
        .getChildFile ("Layer" + juce::String (layer + 1))
        .getChildFile (file.getFileName());
}

juce::File VXDPresetFilterManager::CopySampleToPresetFolder (const NorvellPreset& preset, const juce::File& file, int track, int layer,
                                                             juce::String* error)
{
    const juce::File target = SampleCopyTarget (preset, file, track, layer);
    if (target == juce::File() || ! file.existsAsFile())
    {
        if (error != nullptr)
            *error = "\"" + file.getFullPathName() + "\" is no sample file to copy";
        return {};
    }
    if (target == file)
        return target;
    // Every byte checked, synced and renamed into place: a full disk leaves no cut copy.
    if (! platform::AtomicFileWriter::Copy (file, target, error))
        return {};
    return target;
}

void VXDPresetFilterManager::ReplaceOwnedCurrent (std::unique_ptr<NorvellPreset> copy)
{
    const juce::ScopedLock scope (lock);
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
            HoldCurrent (preset);
        }
    }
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
    const juce::ScopedLock hold (lock);
    juce::String reason = "there is no current project";
    auto* manager = dynamic_cast<VXDPresetChunkManager*> (chunk);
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
    if (imported > 0)
    {
        PostEvent (NorvellPresetFilterManagerListener::projectsImported, 0, 0, nullptr);
        dirty = true;
    }
    return true;
}

void VXDPresetFilterManager::RunWhileDispatching (juce::Thread& thread)
{
    thread.startThread();
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    while (thread.isThreadRunning())
    {
        if (messages != nullptr && messages->isThisTheMessageThread())
            messages->runDispatchLoopUntil (dispatchSliceMs);
        else
            thread.waitForThreadToExit (dispatchSliceMs);
    }
}

bool VXDPresetFilterManager::ExportProject()
{
    NorvellPreset* current = GetCurrentPreset();
    if (current == nullptr)
        return false;
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::saveFile;
    request.title = exportChooserTitle;
    request.patterns = VXDExportedProject::exportFilter;
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userDesktopDirectory)
                                  .getChildFile (PresetFileName::Plain (current->GetDisplayName()) + VXDExportedProject::exportExtension);
    const auto chosen = platform::DialogService::Get().ChooseFile (request);
    if (! chosen.has_value() || *chosen == juce::File())
        return false;
    const juce::File target = chosen->getParentDirectory().getChildFile (chosen->getFileNameWithoutExtension().trim()
                                                                         + VXDExportedProject::exportExtension);
    exporter.reset();
    auto* thread = new VXDPresetExporter (*this, GetProjectChunks(), target, true, progressSink);
    exporter.reset (thread);
    RunWhileDispatching (*thread);
    return thread->Succeeded();
}

bool VXDPresetFilterManager::ImportProject()
{
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::openFile;
    request.title = importChooserTitle;
    request.patterns = VXDExportedProject::importFilter;
    const auto chosen = platform::DialogService::Get().ChooseFile (request);
    if (! chosen.has_value() || *chosen == juce::File())
        return false;
    importer.reset();
    auto* thread = new VXDPresetImporter (*this, { *chosen }, progressSink);
    importer.reset (thread);
    RunWhileDispatching (*thread);
    return thread->GetImportedCount() > 0;
}

//==============================================================================
bool VXDPresetFilterManager::WriteHostChunk (juce::OutputStream& stream)
{
    NorvellPreset* current = currentPreset;
    if (current == nullptr)
        return false;
    stream.writeString (current->GetId());
    stream.writeShort (hostChunkVersion);
    if (! current->WriteToStream (chunkInterface, stream) || ! WriteFilterSettings (stream, filterSettings))
        return false;
    // Where in the library the project lay: its relative sample paths are
    // found there again once its file has left the library. Readers of the
    // body before it stop at the settings and never see it; a project outside
    // the library (the default one, a temporary copy) has nowhere to be found again.
    const juce::File library = LibraryFolder();
    if (library != juce::File() && current->GetFolder().isAChildOf (library))
    {
        stream.writeString (projectFolderTag);
        stream.writeString (current->GetFolder().getRelativePathFrom (library).replaceCharacter ('\\', '/'));
    }
    return true;
}

bool VXDPresetFilterManager::ParseHostChunk (juce::InputStream& stream, ParsedHostChunk& parsed, juce::String& error)
{
    parsed = ParsedHostChunk();
    auto fail = [&error] (const juce::String& reason) {
        error = reason;
        return false;
    };

    if (! ReadText (stream, parsed.identifier, maxIdentifierBytes))
        return fail ("the project identifier cannot be read");

    const juce::int64 versionPosition = stream.getPosition();
    char versionBytes[2];
    if (stream.read (versionBytes, 2) != 2)
        return fail ("the body ends before its version");
    parsed.version = (int16_t) juce::ByteOrder::littleEndianShort (versionBytes);

    VXDPresetChunkManager::ParsedDataPart& dataPart = parsed.parsedDataPart;
    juce::String reason;
    if (parsed.version < hostChunkVersion)
    {
        // An older body is the identifier and a bare data part.
        stream.setPosition (versionPosition);
        stream.readIntoMemoryBlock (parsed.dataPart, (juce::int64) VXDPresetChunkManager::maxDataPartBytes);
        if (! VXDPresetChunkManager::ParseDataPart (parsed.dataPart.getData(), parsed.dataPart.getSize(), dataPart, reason))
            return fail (reason);
        return true;
    }

    NorvellPreset::FileImage image;
    if (! NorvellPreset::ReadFileImage (stream, image, reason))
        return fail (reason);
    if (image.header == nullptr || ! image.hasDataPart)
        return fail ("the embedded project has no header or no data part");
    if (! VXDPresetChunkManager::ParseDataPart (image.dataPart.getData(), image.dataPart.getSize(), dataPart, reason))
        return fail (reason);
    parsed.header = std::move (image.header);
    parsed.dataPart = std::move (image.dataPart);
    parsed.compressedDataPart = std::move (image.compressedDataPart);
    if (! ReadFilterSettings (stream, parsed.filterSettings, error))
        return false;

    // The project's folder within the library, in bodies written with it.
    juce::String tag, projectFolder;
    if (ReadText (stream, tag, maxIdentifierBytes) && tag == projectFolderTag && ReadText (stream, projectFolder, maxIdentifierBytes))
        parsed.projectFolder = projectFolder;
    return true;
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
            chunks->ApplyDataPart (parsed.parsedDataPart, preset);
            read = true;
        }
        else if (chunkInterface != nullptr)
        {
            juce::MemoryInputStream data (parsed.dataPart, false);
            read = chunkInterface->ReadDataPart (&data, preset);
        }
        if (ZlibPieceCache* pieces = read ? chunkInterface->GetPieceCache() : nullptr)
            pieces->Offer (std::move (parsed.compressedDataPart));
        return read;
    };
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
    // library, and the record standing in for it lies elsewhere. Only a
    // folder inside the library is taken.
    const juce::File library = LibraryFolder();
    const juce::File folder = library != juce::File() && parsed.projectFolder.isNotEmpty() && ! juce::File::isAbsolutePath (parsed.projectFolder)
                                  ? library.getChildFile (parsed.projectFolder)
                                  : juce::File();
    if (folder != juce::File() && folder.isAChildOf (library) && PresetFileName::IsInside (folder, library) && folder.isDirectory()
        && folder != named->GetFolder())
        named->SetFile (folder.getChildFile (named->GetFileName()));
    if (! readDataPart (named.get()))
        return fail ("the data part cannot be read");
    named->SetModified (false);
    chunkPreset = std::move (named);
    ReplaceOwnedCurrent (chunkPreset->Clone());
    ApplyFilterSettings (parsed.filterSettings);
    PostEvent (NorvellPresetFilterManagerListener::currentProjectReplaced, 0, 0, currentPreset);
    return true;
}

} // namespace NORVELL_VEXEL
