/*
 * Tests the export of projects to one archive and their import back into a library, over real
 * files in a folder of the test's own. The fixture saves a small project, brings up the preset
 * managers and makes that project current; tests then change the live sample map, export into
 * memory and read the bytes or import them again. Archives that an export would not produce come
 * from ArchiveWriter, which writes the same frame by hand. Many checks compare listings of a
 * folder taken before and after a call, so setup files inside that folder have to be written
 * before the first listing.
 */
#include "StorageTestFolder.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/NorvellProgressListener.h"
#include "VXD/storage/VXDExportedProject.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDStatusProgress.h"

#include "platform/folders/RegistryKey.h"
#include "tests/support/ScriptedDialogService.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
using X = VXDExportedProject;

namespace
{
constexpr int snareTrack = 2;

// One object serves as both kinds of progress receiver. ShowProgress adds to both lists and
// SetProgress only to the fractions, so lists of equal length mean that every report came with a
// text.
struct RecordingProgress : NorvellProgressListener, VXDStatusProgress
{
    void SetProgress (double fraction) override { fractions.push_back (fraction); }
    void ShowProgress (const juce::String& text, double fraction) override
    {
        texts.add (text);
        fractions.push_back (fraction);
    }
    std::vector<double> fractions;
    juce::StringArray texts;
};

/** Every file under `root`, as paths relative to it. */
std::set<juce::String> FilesUnder (const juce::File& root)
{
    std::set<juce::String> files;
    // Folders are listed as well as files, at every depth, so an empty folder left behind also
    // changes the set.
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
        files.insert (entry.getFile().getRelativePathFrom (root));
    return files;
}

// Searches by length rather than as a C string, because an archive holds zero bytes that would end
// the search early.
bool Contains (const juce::MemoryBlock& bytes, const juce::String& text)
{
    const juce::String raw (juce::CharPointer_UTF8 (text.toRawUTF8()));
    const auto* data = static_cast<const char*> (bytes.getData());
    const std::string haystack (data, bytes.getSize());
    return haystack.find (raw.toStdString()) != std::string::npos;
}

class VXDExportedProjectTest : public ::testing::Test
{
protected:
    // The project is on disk before the preset manager is created, so FindPreset finds it without
    // a rescan. A test that saves another project later has to call RescanLibrary first.
    VXDExportedProjectTest()
    {
        library = folders.Get ("Library");
        platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName());
        projectFolder = library.getChildFile ("User").getChildFile ("MyKit");
        VXDPreset project (nullptr, library);
        project.SetId ("U_mykit");
        project.Rename ("MyKit");
        // The generator must be "Sample" for the track's entries to appear in an archive's samples
        // section; a test below switches it to "Analog" and finds the section empty.
        project.SetTrackAttribute (snareTrack, "Generator", "Sample", false);
        project.SetAttribute (X::authorImageKey, "MyKit.png", false);
        project.SaveAs (&chunks, projectFolder.getChildFile ("MyKit.dat"));
        projectFolder.getChildFile ("MyKit.png").replaceWithText ("png bytes");

        NorvellFindFolder::CreateInstance();
        VXDPresetManager::CreateInstance();
        manager = std::make_unique<VXDPresetFilterManager>();
        manager->Init (&chunks, VXDPresetManager::GetInstance(), 0, nullptr);
        manager->MakeCurrentPreset (manager->FindPreset ("U_mykit"));
    }

    // The filter manager was given the preset manager's pointer in Init, so it goes first; the two
    // shared instances follow in the reverse of their creation.
    ~VXDExportedProjectTest() override
    {
        manager.reset();
        VXDPresetManager::DeleteInstance();
        NorvellFindFolder::DeleteInstance();
    }

    // The live map, not a copy: writes change what the next export sees, and MakeCurrentPreset
    // changes its contents. The index is one above the project's track number, so track 2 is map 3
    // and appears as "Drum3" in sample paths.
    SamplePathMap& SnareMap() { return chunks.GetSamples().GetTrackSampleMap (snareTrack + 1); }

    /** Layer 0 a sample outside the project, layer 1 one beside it (stored
        relative), layer 2 a factory sample, layer 3 a file that is gone. */
    void GiveTheSnareSamples()
    {
        outsideSample = folders.Get ("Elsewhere").getChildFile ("snare.aif");
        outsideSample.getParentDirectory().createDirectory();
        outsideSample.replaceWithText ("snare sample bytes");
        projectFolder.getChildFile ("kick.wav").replaceWithText ("kick sample bytes");
        SamplePathMap& map = SnareMap();
        // After the path, the first flag marks a sample stored relative to the project and the
        // second a factory sample; the last is false only for the file that is gone. The paths
        // here are absolute even where the entry counts as relative.
        map[X::firstLayerInstance + 0] = { -1, outsideSample.getFullPathName(), false, false, true };
        map[X::firstLayerInstance + 1] = { -1, projectFolder.getChildFile ("kick.wav").getFullPathName(), true, false, true };
        map[X::firstLayerInstance + 2] = { -1, "/factory/clap.wav", false, true, true };
        map[X::firstLayerInstance + 3] = { -1, folders.Get ("gone.wav").getFullPathName(), false, false, false };
    }

    juce::MemoryBlock Export()
    {
        juce::MemoryOutputStream out;
        juce::String error;
        // An expectation, not an assertion, since the function returns a value: after a failure
        // the test goes on with whatever bytes were written.
        EXPECT_TRUE (manager->ExportPresets ({ "U_mykit" }, out, &progress, &chunks, &error)) << error;
        return out.getMemoryBlock();
    }

    bool Import (const juce::MemoryBlock& file, const juce::String& name, juce::String* error = nullptr)
    {
        // The stream reads the caller's block without copying it, which holds because the stream
        // ends with this call.
        juce::MemoryInputStream in (file, false);
        return manager->ReadExportedProject (in, name, nullptr, error);
    }

    /** The bytes of the saved project's preset file, for archives built by hand. */
    juce::MemoryBlock ProjectFileBytes()
    {
        // Read from disk, so samples that a test has put only into the live map are not part of
        // these bytes.
        juce::MemoryBlock bytes;
        projectFolder.getChildFile ("MyKit.dat").loadFileAsData (bytes);
        return bytes;
    }

    // The order of these members matters. The folders come before everything that takes a path
    // from them, and the handler before the chunk manager that is built on it; destruction runs
    // the other way, so the environment is restored after those objects are gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    ScopedTestFolders folders;
    juce::File library, projectFolder, outsideSample;
    VXDParameterHandler handler { 1, folders.Get ("plugin.prefs") };
    VXDPresetChunkManager chunks { handler };
    std::unique_ptr<VXDPresetFilterManager> manager;
    RecordingProgress progress;
};

/** An exported project written by hand: the frame, one project, then what
    `body` adds (sections), then the end text. */
struct ArchiveWriter
{
    // Writes the start text, the version, the project count, then the project's id, its size and
    // its bytes. Strings end in a zero byte and integers are four bytes, little-endian, which the
    // tests that patch or compare raw bytes rely on.
    ArchiveWriter (const juce::MemoryBlock& projectFile, const char* start = X::startMarker)
    {
        out.writeString (start);
        out.writeInt (1);
        out.writeInt (1);
        out.writeString ("U_crafted");
        out.writeInt ((int) projectFile.getSize());
        out.write (projectFile.getData(), projectFile.getSize());
    }

    // An entry is track, layer and size, followed by name and bytes only when the size is not
    // zero. An empty entry is therefore exactly twelve bytes, with no name to read.
    void Sample (int track, int layer, const juce::String& name, const juce::String& bytes)
    {
        out.writeInt (track);
        out.writeInt (layer);
        out.writeInt ((int) bytes.getNumBytesAsUTF8());
        if (bytes.isNotEmpty())
        {
            out.writeString (name);
            out.write (bytes.toRawUTF8(), bytes.getNumBytesAsUTF8());
        }
    }

    /** Track `track`'s six entries: `name` in layer 0, nothing in the others. */
    void SamplesSection (int track, const juce::String& name, bool markers = true)
    {
        // Without markers the entries follow the project directly, a form that the import also has
        // to accept.
        if (markers)
            out.writeString (X::samplesBeginMarker);
        Sample (track, 0, name, "crafted sample");
        for (int l = 1; l < X::layerCount; ++l)
            Sample (track, l, {}, {});
        if (markers)
            out.writeString (X::samplesEndMarker);
    }

    void AuthorImage (const juce::String& name)
    {
        out.writeString (X::authorImageTag);
        // The size comes before the name, and 5 is the length of "image" without a closing zero.
        out.writeInt (5);
        out.writeString (name);
        out.write ("image", 5);
    }

    // The end text can be replaced, to write a legacy archive or one that must be refused.
    juce::MemoryBlock Finish (const char* end = X::endMarker)
    {
        out.writeString (end);
        return out.getMemoryBlock();
    }

    juce::MemoryOutputStream out;
};
} // namespace

TEST_F (VXDExportedProjectTest, ExportThenImportRecreatesTheProjectUnderAFreshNameWithItsSamplesAndImage)
{
    GiveTheSnareSamples();
    // A copy taken before the export, because SnareMap returns the live map and would show any
    // change on both sides of the comparison.
    const SamplePathMap before = SnareMap();
    const juce::MemoryBlock file = Export();

    juce::MemoryInputStream peek (file, false);
    EXPECT_EQ (peek.readString(), X::startMarker);
    EXPECT_EQ (peek.readInt(), 1);
    EXPECT_EQ (peek.readInt(), 1);
    // Paths inside the archive use backslashes on every platform; the import turns them into
    // folders, as the check for Audio/Drum3/Layer1 below shows.
    EXPECT_TRUE (Contains (file, "Audio\\Drum3\\Layer1\\snare.aiff")) << "an outside AIFF goes beside the project as .aiff";
    EXPECT_TRUE (Contains (file, X::authorImageTag));
    ASSERT_FALSE (progress.fractions.empty());
    EXPECT_EQ (progress.fractions.back(), 1.0);

    // The export changes neither the instance's entries nor the user's files.
    const SamplePathMap& after = SnareMap();
    ASSERT_EQ (after.size(), before.size());
    for (const auto& [instance, entry] : before)
    {
        EXPECT_EQ (after.at (instance).path, entry.path);
        EXPECT_EQ (after.at (instance).relative, entry.relative);
    }
    EXPECT_TRUE (outsideSample.existsAsFile());
    EXPECT_FALSE (library.getChildFile ("EXPORT").exists()) << "the copy is made in a private folder";

    juce::String error;
    ASSERT_TRUE (Import (file, "MyKit", &error)) << error;
    EXPECT_TRUE (manager->IsDirty());
    const juce::File imported = library.getChildFile ("User").getChildFile ("MyKit_2");
    EXPECT_TRUE (imported.getChildFile ("MyKit_2.dat").existsAsFile());
    EXPECT_EQ (imported.getChildFile ("Audio/Drum3/Layer1/snare.aiff").loadFileAsString(), "snare sample bytes");
    EXPECT_EQ (imported.getChildFile ("kick.wav").loadFileAsString(), "kick sample bytes");
    EXPECT_EQ (imported.getChildFile ("MyKit.png").loadFileAsString(), "png bytes");
    // The seven are MyKit_2.dat, MyKit.png, kick.wav, snare.aiff and the folders Audio,
    // Audio/Drum3 and Audio/Drum3/Layer1. The factory sample of layer 2 and the missing file of
    // layer 3 add nothing.
    EXPECT_EQ (FilesUnder (imported).size(), 7u) << "the project, two samples, their three folders and the image";

    NorvellPreset* record = nullptr;
    // Looked up by name, because the id U_mykit is already in the library and the imported project
    // gets another that the test can't know.
    for (const auto& id : VXDPresetManager::GetInstance()->GetIds())
        if (auto* preset = VXDPresetManager::GetInstance()->FindInLibrary (id); preset != nullptr && preset->GetName() == "MyKit_2")
            record = preset;
    ASSERT_NE (record, nullptr);
    EXPECT_NE (record->GetId(), "U_mykit");
    // The image keeps its file name although the project itself was renamed to MyKit_2.
    EXPECT_EQ (record->GetAttribute (X::authorImageKey), "MyKit.png");

    // The imported project plays the samples beside it.
    manager->MakeCurrentPreset (record);
    const SamplePathMap& loaded = SnareMap();
    ASSERT_TRUE (loaded.count (X::firstLayerInstance));
    EXPECT_EQ (juce::File (loaded.at (X::firstLayerInstance).path), imported.getChildFile ("Audio/Drum3/Layer1/snare.aiff"));
    ASSERT_TRUE (loaded.count (X::firstLayerInstance + 1));
    EXPECT_EQ (juce::File (loaded.at (X::firstLayerInstance + 1).path), imported.getChildFile ("kick.wav"));
}

TEST_F (VXDExportedProjectTest, AnExportOfAFactoryProjectWritesNoFileButItsOwnAndNoPathOfThisMachine)
{
    // A factory project playing a factory sample beside it, one of the
    // user's from elsewhere, a file that is gone, a sample past the six
    // layers an export carries, and one on a track that is no Sample track.
    const juce::File factoryFolder = library.getChildFile ("Factory").getChildFile ("Kicks");
    const juce::File factorySample = factoryFolder.getChildFile ("Samples").getChildFile ("kick.wav");
    ASSERT_TRUE (factorySample.getParentDirectory().createDirectory() && factorySample.replaceWithText ("factory kick"));
    {
        VXDPreset kicks (nullptr, library);
        kicks.SetId ("F_kicks");
        kicks.Rename ("Kicks");
        // This attribute is what makes the project a factory one; the IsUser check below confirms
        // it after the rescan.
        kicks.SetAttribute ("Fact_User", "Factory", false);
        kicks.SetTrackAttribute (snareTrack, "Generator", "Sample", false);
        ASSERT_TRUE (kicks.SaveAs (&chunks, factoryFolder.getChildFile ("Kicks.dat")));
    }
    VXDPresetManager::GetInstance()->RescanLibrary();
    manager->MakeCurrentPreset (manager->FindPreset ("F_kicks"));
    ASSERT_FALSE (manager->GetCurrentPreset()->IsUser());
    // Has to follow MakeCurrentPreset, which loads the project's own samples into the live map.
    // The next line then replaces layer 2 with a factory sample that really exists.
    GiveTheSnareSamples();
    SamplePathMap& snare = SnareMap();
    snare[X::firstLayerInstance + 2] = { -1, factorySample.getFullPathName(), true, true, true };
    snare[X::firstLayerInstance + 9] = { -1, outsideSample.getFullPathName(), false, false, true };
    // Map 8 belongs to track 7, which is why the entry is looked up below as track 7 but its path
    // says "Drum8".
    chunks.GetSamples().GetTrackSampleMap (8)[X::firstLayerInstance] = { -1, outsideSample.getFullPathName(), false, false, true };

    const juce::File root = folders.Get ({});
    const juce::File temporary = NorvellFindFolder::GetInstance()->GetTempFolder();
    const auto filesBefore = FilesUnder (root);
    const auto temporaryBefore = FilesUnder (temporary);
    const juce::MemoryBlock file = Export();
    EXPECT_EQ (FilesUnder (root), filesBefore) << "no project is left in the library";
    EXPECT_EQ (FilesUnder (temporary), temporaryBefore);

    // The project in the file: its header and its data part hold no path of this machine.
    juce::MemoryInputStream in (file, false);
    // Skips the start text, the version and the project count to reach the id.
    in.readString();
    in.readInt();
    in.readInt();
    EXPECT_NE (in.readString(), "F_kicks") << "a new id";
    const int size = in.readInt();
    juce::MemoryBlock projectFile;
    ASSERT_EQ (in.readIntoMemoryBlock (projectFile, size), (size_t) size);
    juce::MemoryInputStream projectIn (projectFile, false);
    NorvellPreset::FileImage image;
    juce::String error;
    ASSERT_TRUE (NorvellPreset::ReadFileImage (projectIn, image, error)) << error;
    ASSERT_NE (image.header, nullptr);
    for (const juce::String& machinePath : { root.getFullPathName(), temporary.getFullPathName(), juce::String ("vexel-") })
    {
        EXPECT_FALSE (Contains (image.dataPart, machinePath)) << machinePath;
        EXPECT_FALSE (image.header->toString().contains (machinePath)) << machinePath;
    }
    VXDPresetChunkManager::ParsedDataPart parsed;
    ASSERT_TRUE (VXDPresetChunkManager::ParseDataPart (image.dataPart.getData(), image.dataPart.getSize(), parsed, error)) << error;
    // Keyed by track and layer instance, so that each entry can be checked whatever order the
    // slots were stored in.
    std::map<std::pair<int, int>, SamplePathList::StoredEntry> stored;
    for (const auto& slot : parsed.samplePaths)
        for (const auto& entry : slot.entries)
        {
            EXPECT_TRUE (entry.relative) << entry.path;
            stored[{ slot.track, entry.instance }] = entry;
        }
    auto storedAt = [&stored] (int track, int layer) { return stored[std::make_pair (track, X::firstLayerInstance + layer)]; };
    // Five entries on the snare track, for layers 0, 1, 2, 3 and 9, and one on track 7. The count
    // is checked before storedAt is used, because looking up a missing key there would add an
    // empty entry.
    EXPECT_EQ (stored.size(), 6u);
    // The factory sample is referred to, not carried: two steps up from User/<project> reach the
    // library, and from there the path leads into its Factory folder. It works on another machine
    // whose library has the same sample.
    EXPECT_EQ (storedAt (snareTrack, 2).path, "../../Factory/Kicks/Samples/kick.wav");
    EXPECT_TRUE (storedAt (snareTrack, 2).factory);
    EXPECT_EQ (storedAt (snareTrack, 3).path, "Audio/Drum3/Layer4/gone.wav") << "a missing file by its name";
    // Layer folders count from one, so index 9 gives "Layer10". The path is rewritten like the
    // others although the layer lies past those whose bytes are carried.
    EXPECT_EQ (storedAt (snareTrack, 9).path, "Audio/Drum3/Layer10/snare.aiff");
    EXPECT_EQ (storedAt (7, 0).path, "Audio/Drum8/Layer1/snare.aiff");

    // Imported, the one new project plays the library's factory sample and
    // the carried one; the missing one is looked for beside it.
    const auto libraryBefore = FilesUnder (library.getChildFile ("User"));
    // The name "Shared" is free in the library, so the import uses it without a number.
    ASSERT_TRUE (Import (file, "Shared", &error)) << error;
    const juce::File imported = library.getChildFile ("User").getChildFile ("Shared");
    for (const auto& added : FilesUnder (library.getChildFile ("User")))
        EXPECT_TRUE (libraryBefore.count (added) != 0 || added.startsWith ("Shared")) << added;
    NorvellPreset* record = nullptr;
    for (const auto& id : VXDPresetManager::GetInstance()->GetIds())
        if (auto* preset = VXDPresetManager::GetInstance()->FindInLibrary (id); preset != nullptr && preset->GetName() == "Shared")
            record = preset;
    ASSERT_NE (record, nullptr);
    manager->MakeCurrentPreset (record);
    const SamplePathMap& loaded = SnareMap();
    EXPECT_EQ (juce::File (loaded.at (X::firstLayerInstance + 2).path), factorySample);
    EXPECT_EQ (juce::File (loaded.at (X::firstLayerInstance).path), imported.getChildFile ("Audio/Drum3/Layer1/snare.aiff"));
    EXPECT_TRUE (juce::File (loaded.at (X::firstLayerInstance).path).existsAsFile());
    EXPECT_EQ (juce::File (loaded.at (X::firstLayerInstance + 3).path), imported.getChildFile ("Audio/Drum3/Layer4/gone.wav"));
}

TEST_F (VXDExportedProjectTest, TheSamplesSectionHoldsOnlySampleTracksAndEmptyEntriesCarryNoName)
{
    // No Sample track: the begin marker is followed by the end marker.
    auto* current = dynamic_cast<VXDPreset*> (manager->GetCurrentPreset());
    ASSERT_NE (current, nullptr);
    current->SetTrackAttribute (snareTrack, "Generator", "Analog", false);
    juce::MemoryBlock joined;
    // The extra byte is the zero that ends the begin marker. Finding both markers joined this way
    // proves that nothing stands between them.
    joined.append (X::samplesBeginMarker, strlen (X::samplesBeginMarker) + 1);
    joined.append (X::samplesEndMarker, strlen (X::samplesEndMarker));
    const juce::MemoryBlock none = Export();
    const std::string noneBytes (static_cast<const char*> (none.getData()), none.getSize());
    EXPECT_NE (noneBytes.find (std::string (static_cast<const char*> (joined.getData()), joined.getSize())), std::string::npos);

    // A Sample track with only factory entries: six triples (t, l, 0).
    current->SetTrackAttribute (snareTrack, "Generator", "Sample", false);
    for (int l = 0; l < X::layerCount; ++l)
        SnareMap()[X::firstLayerInstance + l] = { -1, "/factory/x.wav", false, true, true };
    const juce::MemoryBlock factory = Export();
    // The expected section, byte for byte: (2, 0, 0), (2, 1, 0) and so on up to (2, 5, 0), with no
    // name after any of them.
    juce::MemoryOutputStream triples;
    triples.writeString (X::samplesBeginMarker);
    for (int l = 0; l < X::layerCount; ++l)
    {
        triples.writeInt (snareTrack);
        triples.writeInt (l);
        triples.writeInt (0);
    }
    triples.writeString (X::samplesEndMarker);
    const std::string factoryBytes (static_cast<const char*> (factory.getData()), factory.getSize());
    EXPECT_NE (factoryBytes.find (std::string (static_cast<const char*> (triples.getData()), triples.getDataSize())), std::string::npos);
}

TEST_F (VXDExportedProjectTest, CraftedNamesNeverWriteOutsideTheNewProjectFolder)
{
    const juce::File absolute = folders.Get ("absolute.wav");
    // Covers steps upward with either separator, absolute paths, a drive letter, empty and "."
    // parts, a control character, and the name of the new project's own file, which a sample must
    // not replace.
    const juce::String escapes[] = {
        "../evil.wav",          "..\\..\\evil.wav",   "Audio/../../evil.wav", "Audio\\..\\..\\..\\evil.wav",
        absolute.getFullPathName(), "\\evil.wav",     "C:\\evil.wav",         "Audio//evil.wav",
        "./evil.wav",           "Audio/./evil.wav",  "..",                   "",
        "MyKit_2.dat",          "Audio/\x01.wav",
    };
    const juce::MemoryBlock projectFile = ProjectFileBytes();
    const auto everythingBefore = FilesUnder (folders.Get (""));
    for (const auto& name : escapes)
    {
        ArchiveWriter writer (projectFile);
        writer.SamplesSection (snareTrack, name);
        // An empty sample name is tried as it stands, while the image then gets a name with a
        // subfolder, so in each round both sections hold a name that has to be skipped.
        writer.AuthorImage (name.isEmpty() ? juce::String ("sub/evil.png") : name);
        const juce::MemoryBlock file = writer.Finish();

        juce::String error;
        // A refused name doesn't fail the import: its bytes still have to be consumed, or the
        // sections after it would be read from the wrong place.
        EXPECT_TRUE (Import (file, "MyKit", &error)) << "[" << name << "] skipped names are read past: " << error;
        const juce::File folder = library.getChildFile ("User").getChildFile ("MyKit_2");
        for (const auto& path : FilesUnder (folders.Get ("")))
            if (everythingBefore.count (path) == 0)
            {
                // The new folder is named separately because isAChildOf is false for the folder
                // itself.
                EXPECT_TRUE (juce::File (folders.Get ("").getChildFile (path)).isAChildOf (folder) || folders.Get ("").getChildFile (path) == folder)
                    << "[" << name << "] wrote " << path;
            }
        EXPECT_TRUE (folder.getChildFile ("MyKit_2.dat").existsAsFile());
        // Nothing else may be there, not even an empty "Audio" folder made for a name that was
        // then refused.
        EXPECT_EQ (FilesUnder (folder), std::set<juce::String> { "MyKit_2.dat" }) << "[" << name << "]";
        EXPECT_FALSE (absolute.exists());

        // The next case starts from the same library.
        NorvellPreset* record = VXDPresetManager::GetInstance()->FindInLibrary ("U_crafted");
        ASSERT_NE (record, nullptr) << name;
        VXDPresetManager::GetInstance()->DeletePreset (record, false);
        folder.deleteRecursively();
    }
}

TEST_F (VXDExportedProjectTest, SubfoldersAndLegacyFramesAreReadAndTheImageBecomesTheProjectsOwn)
{
    // Three older traits in one archive: another start text, no markers around the samples and
    // another end text.
    ArchiveWriter writer (ProjectFileBytes(), "DUB_EXPORT");
    writer.SamplesSection (snareTrack, "Audio\\Drum3\\Layer1\\hat.wav", false); // entries without markers
    writer.AuthorImage ("face.png");
    ASSERT_TRUE (Import (writer.Finish ("EDM_END"), "Crafted"));
    const juce::File folder = library.getChildFile ("User").getChildFile ("Crafted");
    EXPECT_EQ (folder.getChildFile ("Audio/Drum3/Layer1/hat.wav").loadFileAsString(), "crafted sample");
    EXPECT_EQ (folder.getChildFile ("face.png").loadFileAsString(), "image");
    NorvellPreset* record = VXDPresetManager::GetInstance()->FindInLibrary ("U_crafted");
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->GetAttribute (X::authorImageKey), "face.png");
    // Reads the header again from the file, so the second check can't pass on the attribute held
    // in memory alone.
    ASSERT_TRUE (record->ReadHeader());
    EXPECT_EQ (record->GetAttribute (X::authorImageKey), "face.png") << "the header on disk says so too";

    // Without an image section the end marker follows the samples.
    ArchiveWriter plain (ProjectFileBytes());
    plain.SamplesSection (snareTrack, "x.wav");
    // "Crafted" is taken by the first import, so this one goes to "Crafted_2".
    EXPECT_TRUE (Import (plain.Finish(), "Crafted"));
    EXPECT_TRUE (library.getChildFile ("User/Crafted_2/x.wav").existsAsFile());
}

TEST_F (VXDExportedProjectTest, AnImportThatFailsLeavesTheLibraryAsItWas)
{
    GiveTheSnareSamples();
    const juce::MemoryBlock good = Export();
    const juce::MemoryBlock projectFile = ProjectFileBytes();
    // Taken after the export, so that the listing also shows whether a failed import leaves a
    // partly written project folder behind.
    const auto libraryBefore = FilesUnder (library);
    const int countBefore = VXDPresetManager::GetInstance()->GetPresetCount();

    auto cut = [&good] (size_t size) { return juce::MemoryBlock (good.getData(), size); };
    // Takes the block by value, so the good archive stays as it was, and writes four little-endian
    // bytes as writeInt does.
    auto replaced = [] (juce::MemoryBlock bytes, size_t offset, int32_t value) {
        const auto le = juce::ByteOrder::swapIfBigEndian ((uint32_t) value);
        memcpy (static_cast<char*> (bytes.getData()) + offset, &le, 4);
        return bytes;
    };
    // The start text and its closing zero. The version stands at this offset, the count four bytes
    // on and the id at eight; the project size follows the id's own zero.
    const size_t afterStart = strlen (X::startMarker) + 1;
    ArchiveWriter wrongEnd (projectFile);
    wrongEnd.SamplesSection (snareTrack, "x.wav");
    ArchiveWriter notAProject (juce::MemoryBlock ("not a preset file", 17));
    notAProject.SamplesSection (snareTrack, "x.wav");
    // A project saved without a chunk manager has a header but no data part. It's written outside
    // the library, so it doesn't disturb the listing above.
    juce::MemoryBlock noDataPart;
    {
        VXDPreset headerOnly (nullptr, library);
        const juce::File file = folders.Get ("HeaderOnly.dat");
        headerOnly.SaveAs (nullptr, file);
        file.loadFileAsData (noDataPart);
    }
    ArchiveWriter headerOnly (noDataPart);
    headerOnly.SamplesSection (snareTrack, "x.wav");

    // Each case spoils one thing. "PFM_stark" is nine characters, a zero and a version of 1,
    // fourteen bytes in all; cutting three bytes from the good archive takes the closing zero and
    // the last two characters of its end text.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "another start text", juce::MemoryBlock ("PFM_stark\0\1\0\0\0", 14) },
        { "a newer version", replaced (good, afterStart, 2) },
        { "a negative count", replaced (good, afterStart + 4, -1) },
        { "a huge count", replaced (good, afterStart + 4, 1 << 30) },
        { "a project size past the end", replaced (good, afterStart + 8 + strlen (static_cast<const char*> (good.getData()) + afterStart + 8) + 1,
                                                   1 << 28) },
        { "cut in the project", cut (afterStart + 40) },
        { "cut in the samples", cut (good.getSize() - 200) },
        { "cut before the end text", cut (good.getSize() - strlen (X::endMarker) - 1) },
        { "cut in the end text", cut (good.getSize() - 3) },
        { "a wrong end text", wrongEnd.Finish ("PFM_ending") },
        { "a project that is no preset file", notAProject.Finish() },
        { "a project without a data part", headerOnly.Finish() },
    };
    for (const auto& [what, file] : cases)
    {
        juce::String error;
        EXPECT_FALSE (Import (file, "MyKit", &error)) << what;
        EXPECT_TRUE (error.isNotEmpty()) << what;
        EXPECT_EQ (FilesUnder (library), libraryBefore) << what;
        EXPECT_EQ (VXDPresetManager::GetInstance()->GetPresetCount(), countBefore) << what;
        EXPECT_FALSE (manager->IsDirty()) << what;
    }
    EXPECT_TRUE (Import (good, "MyKit")) << "the file they were made from imports";
}

TEST_F (VXDExportedProjectTest, AnImportNeverGoesIntoAFolderThatAlreadyExists)
{
    // A folder of that name without a project in it (the user's own files).
    const juce::File users = library.getChildFile ("User").getChildFile ("Taken");
    // create also makes the missing parent folders, and the file stays empty. The archive's sample
    // has the same name and 14 bytes, so a size of 0 afterwards shows that it was not written
    // here.
    users.getChildFile ("notes.txt").create();
    ArchiveWriter writer (ProjectFileBytes());
    writer.SamplesSection (snareTrack, "notes.txt");
    ASSERT_TRUE (Import (writer.Finish(), "Taken"));
    EXPECT_EQ (users.getChildFile ("notes.txt").getSize(), 0) << "the user's file is left alone";
    EXPECT_TRUE (library.getChildFile ("User/Taken_2/notes.txt").existsAsFile());
}

TEST_F (VXDExportedProjectTest, TheChoosersRunTheExportAndTheImportOnTheirOwnThreads)
{
    // Each chooser takes its answer from fileAnswers, so an answer is pushed before the call that
    // asks for it. Declared before useDialogs, the service outlives the scope that refers to it.
    ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs { dialogs };
    manager->SetProgressSink (&progress);

    // The chosen name is trimmed and always ends in ".vxk".
    dialogs.fileAnswers.push_back (folders.Get ("Out").getChildFile (" Shared Kit .txt"));
    folders.Get ("Out").createDirectory();
    ASSERT_TRUE (manager->ExportProject());
    ASSERT_EQ (dialogs.fileChoosers.size(), 1u);
    EXPECT_EQ (dialogs.fileChoosers[0].title, "Select the output file");
    EXPECT_EQ (dialogs.fileChoosers[0].patterns, "*.vxk");
    EXPECT_EQ (dialogs.fileChoosers[0].initialLocation.getFileName(), "MyKit.vxk");
    const juce::File written = folders.Get ("Out").getChildFile ("Shared Kit.vxk");
    // Checked as soon as ExportProject returns, so the call may not return before the file is
    // written.
    EXPECT_TRUE (written.existsAsFile());
    ASSERT_FALSE (progress.fractions.empty());
    EXPECT_EQ (progress.fractions.back(), 1.0);
    // Equal counts show that each fraction arrived together with a text.
    EXPECT_EQ (progress.texts.size(), (int) progress.fractions.size());
    for (const auto& text : progress.texts)
        EXPECT_EQ (text, "Exporting project...") << "the status display's text";
    // Emptied so that the first text seen below belongs to the import and not to the export.
    progress.texts.clear();
    progress.fractions.clear();

    dialogs.fileAnswers.push_back (written);
    ASSERT_TRUE (manager->ImportProject());
    EXPECT_EQ (dialogs.fileChoosers[1].title, "Select the project to import");
    EXPECT_EQ (dialogs.fileChoosers[1].patterns, "*.vxq;*.vxs;*.vxe;*.vxk");
    // The chosen file's name without its extension becomes the project's name.
    EXPECT_TRUE (library.getChildFile ("User/Shared Kit/Shared Kit.dat").existsAsFile());
    ASSERT_FALSE (progress.texts.isEmpty());
    EXPECT_EQ (progress.texts[0], "Importing project...");
    EXPECT_EQ (progress.fractions.back(), 1.0);

    // A dismissed chooser does nothing; a file that is no export imports nothing.
    EXPECT_FALSE (manager->ExportProject());
    EXPECT_FALSE (manager->ImportProject());
    dialogs.fileAnswers.push_back (folders.Get ("plugin.prefs"));
    EXPECT_FALSE (manager->ImportProject());
}
