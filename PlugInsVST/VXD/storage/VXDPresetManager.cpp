/*
 * Manages the plug-in's project library: it makes records from files, answers filter queries from
 * an index of attribute values, finds author images and builds the default project. The index maps
 * key to value to (project id, track), so a hit leads back to a record by id, not by pointer.
 * Queries first rebuild the index when it is dirty, so callers need not do so. The compressed
 * pieces handed in at start are used only when the default project is first written.
 */
#include "VXDPresetManager.h"

#include "NorvellPresetChunkInterface.h"
#include "NorvellProgressListener.h"
#include "PresetFileName.h"
#include "VXDPreset.h"
#include "VXDPresetAttributes.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "platform/dialogs/MessageThreadDialogs.h"
#include "platform/folders/RegularFileInputStream.h"

namespace NORVELL_VEXEL
{
VXDPresetManager* VXDPresetManager::instance = nullptr;

namespace
{
constexpr const char* assignedParameterNames[] = { "Pitch", "Attack", "Decay", "Freq Shift", "Shift Rate", "Shift Range" };
constexpr int assignedParameterCount = 6;
constexpr double progressStart = 0.2;
constexpr double progressSpan = 0.3;
constexpr int maxTemporaryNameAttempts = 1000;

// A function-local static is built at first use, so the list exists before any manager does.
std::vector<ZlibPieceCache::KnownPiece>& DefaultProjectPieces()
{
    static std::vector<ZlibPieceCache::KnownPiece> pieces;
    return pieces;
}

/** An image file's picture; none for a file that is missing, no regular
    file, too large or no image the toolkit reads. */
juce::Image LoadImageFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // An empty file counts as no picture, as does one that ReadWhole refuses under the limit of 16
    // << 20 = 16777216 bytes.
    if (! platform::RegularFileInputStream::ReadWhole (file, (size_t) VXDPresetManager::maxAuthorImageBytes, bytes) || bytes.getSize() == 0)
        return {};
    return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
}
} // namespace

VXDPresetManager* VXDPresetManager::CreateInstance()
{
    // Callers are not counted: every later call returns the same object, and a single
    // DeleteInstance ends it for all of them.
    if (instance == nullptr)
        instance = new VXDPresetManager (*NorvellFindFolder::GetInstance());
    return instance;
}

void VXDPresetManager::DeleteInstance()
{
    delete instance;
    // Cleared so that GetInstance returns null afterwards and a later CreateInstance builds a new
    // manager.
    instance = nullptr;
}

VXDPresetManager::VXDPresetManager (NorvellFindFolder& folderFinder)
    : NorvellPresetManager (0, folderFinder)
{
    NorvellAttributeRegistry projectKeys;
    VXDPresetAttributes::RegisterProjectKeys (projectKeys);
    Initialise (projectKeys, VXDPreset::presetExtension, VXDPreset::projectType, newProjectName);
    // After the first scan: the key enters the index at its next rebuild.
    VXDPresetAttributes::RegisterBankFolderKey (GetMutableRegistry());
}

VXDPresetManager::~VXDPresetManager()
{
    if (defaultProject != nullptr)
    {
        // The default project's file is temporary and goes with the manager. The record was built
        // with this manager as its owner, so that link is cut before the manager is gone.
        defaultProject->GetFile().deleteFile();
        defaultProject->ForgetOwner();
    }
}

NorvellPresetManager::PresetPtr VXDPresetManager::CreatePresetFromFile (const juce::File& file)
{
    // Only the header is read, and the record is not yet part of the library; the caller adds it,
    // as RetagLibrary does.
    auto preset = std::make_shared<VXDPreset> (this, file, true);
    preset->ReadHeader();
    return preset;
}

void VXDPresetManager::AddPreset (PresetPtr preset, bool notify, NorvellProgressListener* progress)
{
    // With 16 tracks the reports climb from 0.2 + 0.3 / 16 = 0.21875 to 0.5, all before the base
    // class adds the record.
    if (progress != nullptr)
        for (int k = 1; k <= VXDPreset::trackCount; ++k)
            progress->SetProgress (progressStart + progressSpan * k / VXDPreset::trackCount);
    NorvellPresetManager::AddPreset (std::move (preset), notify, progress);
}

//==============================================================================
juce::Image VXDPresetManager::GetPresetAuthorImage (NorvellPreset* preset, bool reload)
{
    // A dynamic_cast of null gives null, so a null preset and one of another type both end here
    // with no image and no message.
    auto* project = dynamic_cast<VXDPreset*> (preset);
    if (project == nullptr)
        return {};
    if (const juce::Image own = FindOwnAuthorImage (preset, reload); own.isValid())
        return own;
    const juce::File fallback = GetFolders().GetResourcesFolder().getChildFile ("Project").getChildFile ("DefaultProject.png");
    if (const juce::Image image = LoadImageFile (fallback); image.isValid())
    {
        // Kept in the record, so the next call without `reload` returns it without reading the
        // disk or showing the message.
        project->SetAuthorImage (image);
        return image;
    }
    platform::MessageBoxRequest box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Error";
    box.message = missingResourcesMessage;
    box.buttons = { { "OK", 1 } };
    platform::MessageThreadDialogs::Notify (box);
    return {};
}

juce::Image VXDPresetManager::FindOwnAuthorImage (NorvellPreset* preset, bool reload)
{
    auto* project = dynamic_cast<VXDPreset*> (preset);
    if (project == nullptr)
        return {};
    // With `reload` the kept picture is dropped and the search goes on to the disk; without it a
    // valid kept picture ends the search here.
    if (reload)
        project->SetAuthorImage ({});
    else if (project->GetAuthorImage().isValid())
        return project->GetAuthorImage();

    // The name the project keeps is only ever a file of its own folder.
    const juce::File folder = project->GetFolder();
    const juce::String named = project->GetAttribute (VXDPresetAttributes::authorImageKey);
    // getChildFile would follow ".." or an absolute path out of the folder, so the name is tested
    // before it is used as a path.
    if (named.isNotEmpty() && PresetFileName::IsPlain (named) && folder.getChildFile (named).existsAsFile())
    {
        if (const juce::Image image = LoadImageFile (folder.getChildFile (named)); image.isValid())
        {
            project->SetAuthorImage (image);
            return image;
        }
        // Reached only when the named file exists but gives no picture. The name is cleared in the
        // file's header too, so later searches go straight to the names built below. A name whose
        // file is missing stays as it is.
        project->NorvellPreset::SetAttribute (VXDPresetAttributes::authorImageKey, {}, true);
        project->RewriteHeader();
    }
    // The .png is tried before the .jpg. A hit is written into the header as the project's image
    // name, so the next search from disk takes the named branch above.
    for (const char* extension : { ".png", ".jpg" })
    {
        const juce::File file = folder.getChildFile (PresetFileName::Plain (project->GetName()) + extension);
        if (const juce::Image image = LoadImageFile (file); image.isValid())
        {
            project->SetAuthorImage (image);
            project->NorvellPreset::SetAttribute (VXDPresetAttributes::authorImageKey, file.getFileName(), false);
            project->RewriteHeader();
            return image;
        }
    }
    return {};
}

//==============================================================================
void VXDPresetManager::RebuildIndex()
{
    // The index is built anew from all records. A project-wide value is entered once per track, so
    // one bank name makes 16 entries for its project, while a value held by a single track makes
    // one.
    trackIndex.clear();
    juce::StringArray keys;
    ListKeys (keys);
    for (const auto& [id, record] : GetPresets())
    {
        auto* project = dynamic_cast<VXDPreset*> (record.get());
        if (project == nullptr)
            continue;
        for (const auto& key : keys)
        {
            // The subscript creates an entry even when no project holds the key; the sweep after
            // the loop takes those empty ones out.
            auto& entries = trackIndex[key];
            // `&id = id` gives the lambda a reference of its own, since C++17 does not let a
            // structured binding be captured directly.
            auto enterAllTracks = [&entries, &id = id] (const juce::String& value) {
                for (int t = 0; t < VXDPreset::trackCount; ++t)
                    entries.emplace (value, Instrument (id, t));
            };

            if (IsMultiValued (key))
            {
                juce::StringArray values;
                project->GetValues (key, values);
                for (const auto& value : values)
                    if (value.isNotEmpty())
                        enterAllTracks (value);
                // For a multi-valued key the tracks' values add to the project's. A value held at
                // both levels is entered twice for that track, which does no harm: the collectors
                // fill sets and GetIndexedValues removes duplicates.
                for (int t = 0; t < VXDPreset::trackCount; ++t)
                {
                    juce::StringArray trackValues;
                    project->GetTrackValues (t, key, trackValues);
                    for (const auto& value : trackValues)
                        if (value.isNotEmpty())
                            entries.emplace (value, Instrument (id, t));
                }
                continue;
            }

            juce::String value = project->GetAttribute (key);
            // The bank name is stored in the record as well as indexed, so a user project can be
            // found by bank from the first rebuild on.
            if (key == VXDPresetAttributes::bankKey && project->IsUser() && value.isEmpty())
            {
                value = VXDPresetAttributes::defaultBankName;
                project->NorvellPreset::SetAttribute (key, value, true);
            }
            // Only the local copy is emptied: the record keeps its tag, but a user project is not
            // listed under it.
            if (key == VXDPresetAttributes::libraryTagKey && project->IsUser())
                value.clear();

            if (value.isNotEmpty())
            {
                if (key == VXDPresetAttributes::styleKey || key == VXDPresetAttributes::bankKey || key == VXDPresetAttributes::libraryTagKey)
                    AddAllowedValue (key, value);
                enterAllTracks (value);
                // For a single-valued key the project's value wins; the tracks' own values are
                // read only when the project has none.
                continue;
            }
            for (int t = 0; t < VXDPreset::trackCount; ++t)
            {
                const juce::String trackValue = project->GetTrackAttribute (t, key);
                if (trackValue.isEmpty())
                    continue;
                entries.emplace (trackValue, Instrument (id, t));
                if (key == VXDProjectAttributes::drumKey)
                    AddAllowedValue (key, trackValue);
            }
        }
    }
    // Keys no project holds stay out of the index.
    for (auto it = trackIndex.begin(); it != trackIndex.end();)
        it = it->second.empty() ? trackIndex.erase (it) : std::next (it);
    // Comes last, once the index is complete and the loop's own attribute changes are done.
    MarkIndexClean();
}

void VXDPresetManager::GetIndexedKeys (juce::StringArray& keys)
{
    RebuildIndexIfDirty();
    for (const auto& entry : trackIndex)
        if (entry.first != VXDProjectAttributes::drumKey)
            keys.add (entry.first);
}

void VXDPresetManager::GetIndexedValues (const juce::String& key, juce::StringArray& values)
{
    RebuildIndexIfDirty();
    // A project-wide value appears 16 times per project here, and again for each further project
    // that holds it; the duplicate removal reduces this to one.
    if (const auto it = trackIndex.find (key); it != trackIndex.end())
        for (const auto& entry : it->second)
            values.add (entry.first);
    values.removeDuplicates (ValuesIgnoreCase());
}

void VXDPresetManager::CollectIds (const juce::String& key, const juce::String& value, IdSet& found)
{
    RebuildIndexIfDirty();
    // equal_range takes exact matches of the value. `found` is added to, not cleared, and being a
    // set it keeps one id even where all 16 tracks match.
    if (const auto it = trackIndex.find (key); it != trackIndex.end())
        for (auto [first, last] = it->second.equal_range (value); first != last; ++first)
            found.insert (first->second.first);
}

void VXDPresetManager::CollectInstruments (const juce::String& key, const juce::String& value, InstrumentSet& instruments)
{
    RebuildIndexIfDirty();
    if (const auto it = trackIndex.find (key); it != trackIndex.end())
        for (auto [first, last] = it->second.equal_range (value); first != last; ++first)
            instruments.insert (first->second);
}

//==============================================================================
void VXDPresetManager::RetagLibrary()
{
    // The library is emptied first, since each record is made afresh from its file and added
    // again.
    ClearLibrary();
    ForEachLibraryFile ([this] (const juce::File& file) {
        auto record = CreatePresetFromFile (file);
        auto* project = dynamic_cast<VXDPreset*> (record.get());
        if (project == nullptr)
            return;
        project->RemoveAttribute (VXDPresetAttributes::bankKey, {}, true);
        project->RemoveAttribute (VXDPresetAttributes::libraryTagKey, {}, true);
        project->SetByGenreVersion (VXDPresetAttributes::factoryTag, true);
        // Done before the header is written, so that anything it changes in the record reaches the
        // file too.
        KeepApart (*project);
        project->RewriteHeader();
        AddPreset (record, true);
    });
}

juce::String VXDPresetManager::DefaultDrumName (int track)
{
    // Tracks count from 0 but the drum type names are asked for from 1, so track 0 takes name 1
    // and track 15 name 16.
    return VXDPresetAttributes::GetDrumTypeName (track + 1);
}

void VXDPresetManager::SetDefaultProjectPieces (std::span<const ZlibPieceCache::KnownPiece> pieces)
{
    DefaultProjectPieces().assign (pieces.begin(), pieces.end());
}

NorvellPreset* VXDPresetManager::GetDefaultPreset (NorvellPresetChunkInterface* chunk)
{
    if (defaultProject != nullptr)
        return defaultProject.get();

    auto project = std::make_shared<VXDPreset> (this, GetFolders().GetLibraryFolder());
    for (int t = 0; t < VXDPreset::trackCount; ++t)
    {
        project->SetTrackAttribute (t, VXDProjectAttributes::generatorKey, VXDProjectAttributes::sampleGenerator, false);
        project->SetTrackAttribute (t, VXDProjectAttributes::drumKey, DefaultDrumName (t), false);
        // The parameter's position is appended to the key: the key ending in 0 holds "Pitch", the
        // one ending in 5 "Shift Range".
        for (int k = 0; k < assignedParameterCount; ++k)
            project->SetTrackAttribute (t, VXDProjectAttributes::assignParameterKey + juce::String (k), assignedParameterNames[k], false);
    }
    project->NorvellPreset::SetAttribute (NorvellPreset::factoryUserKey, NorvellPreset::factoryValue, false);
    project->SetId (defaultProjectId);
    project->Rename (defaultProjectId);

    // The temporary folder is this process's own: no other process shares the file.
    const juce::File folder = GetFolders().GetTempFolder();
    folder.createDirectory();
    juce::File file;
    // Stops at the first name not in use; the limit of 1000 attempts keeps the loop finite.
    for (int attempt = 0; attempt < maxTemporaryNameAttempts; ++attempt)
    {
        file = folder.getChildFile ("temp_" + juce::String (juce::Random::getSystemRandom().nextInt()) + defaultFileExtension);
        if (! file.exists())
            break;
    }
    // The data part is whatever the requesting instance holds now. At start
    // this is the built-in default project, whose compression the build made.
    ZlibPieceCache ownPieces;
    // The chunk interface's own cache is preferred; without a chunk or a cache the local one
    // serves, and it outlives the SaveAs call. The known pieces must go in before SaveAs, which is
    // given the cache for its compression.
    ZlibPieceCache* pieces = chunk != nullptr && chunk->GetPieceCache() != nullptr ? chunk->GetPieceCache() : &ownPieces;
    pieces->AddKnown (DefaultProjectPieces());
    project->SaveAs (chunk, file, pieces);
    project->RewriteHeader();
    // Stored only after the file is written. From here on each request returns this record,
    // whatever chunk it passes, and the destructor deletes the file.
    defaultProject = std::move (project);
    return defaultProject.get();
}

} // namespace NORVELL_VEXEL
