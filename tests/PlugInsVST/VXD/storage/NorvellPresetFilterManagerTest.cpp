// The generic filter manager over a library of the test's own: the library's
// preferred preset as its first current one, its current preset the
// library's own record, the library operations made through it, its host
// chunk body and the bundles of presets it exports and imports; and the drum
// machine's own operations on whole project folders and new projects.

#include "LibraryFilterManagerFixture.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPresetBundle.h"
#include "VXD/storage/NorvellPresetFilterManager.h"
#include "VXD/storage/VXDPresetAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** The events a filter manager posts, once delivered. */
struct EventLog : NorvellPresetFilterManagerListener
{
    // Keeps the type and the first number only, so an expected entry such as { 4, libraryKind }
    // says nothing about the second number or the preset passed along.
    void HandleFilterManagerEvent (int type, int a, int, NorvellPreset*) override { events.emplace_back (type, a); }
    std::vector<std::pair<int, int>> events;
};

/** Every file under `root`, as paths relative to it. */
std::set<juce::String> FilesUnder (const juce::File& root)
{
    std::set<juce::String> files;
    // Folders are collected as well as files, so an operation that leaves even an empty folder
    // behind changes the set.
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
        files.insert (entry.getFile().getRelativePathFrom (root));
    return files;
}

// The kind the generic manager is initialised with. It comes back as the number in its type 4
// event and is written after the start text of a bundle.
constexpr int libraryKind = 1;

/** Two user projects, each with a channel level of its own saved in its data
    part, the second one the library's preferred preset. */
class NorvellPresetFilterManagerTest : public LibraryFilterManagerFixture
{
protected:
    NorvellPresetFilterManagerTest()
    {
        // The level goes into the handler before SaveAs, because the data part is written from the
        // live values through the chunks: One is saved holding 0.25 and Two holding 0.75.
        for (const auto& [id, name, level] : { std::tuple ("U_one", "One", 0.25f), std::tuple ("U_two", "Two", 0.75f) })
        {
            handler.SetValue (P::channelVolume, level);
            VXDPreset project (nullptr, library);
            project.SetId (id);
            project.Rename (name);
            project.SetAttribute ("Style", "Dub", false);
            project.SaveAs (&chunks, library.getChildFile ("User").getChildFile (name).getChildFile (juce::String (name) + ".dat"));
        }
        // The preference file is an int followed by the preset id as zero-terminated text. It is
        // in place before the managers start, so the generic one can find U_two as its first
        // current preset.
        juce::MemoryOutputStream preferred;
        preferred.writeInt (0);
        preferred.writeString ("U_two");
        library.getChildFile ("prefered_preset_0.prefs").replaceWithData (preferred.getData(), preferred.getDataSize());
        // 0.5 is the level of neither project, so a later 0.25 or 0.75 has to come from loaded
        // data. The last test expects 0.5 again once the default project is loaded.
        handler.SetValue (P::channelVolume, 0.5f);
        StartManager();
        generic = std::make_unique<NorvellPresetFilterManager>();
        // Listening starts before Initialise, so the log can already hold start-up events. Tests
        // that compare events deliver what is pending and clear the log first.
        generic->AddListener (&log);
        generic->Initialise (&chunks, VXDPresetManager::GetInstance(), libraryKind);
    }

    // The generic manager goes first, while the log it reports to and the chunks it was
    // initialised with still exist.
    ~NorvellPresetFilterManagerTest() override { generic.reset(); }

    /** Delivers every event posted so far, and those their delivery posts in turn. */
    static void Deliver()
    {
        // Posted messages run in order, so once the marker has run, what was posted before it has
        // run too. Three rounds cover an event, one posted while it is handled, and one posted in
        // turn by that.
        for (int round = 0; round < 3; ++round)
        {
            bool reached = false;
            // The flag is captured by reference, which holds because the loop below does not leave
            // this scope until the call has run.
            juce::MessageManager::callAsync ([&reached] { reached = true; });
            while (! reached)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }
    static NorvellPresetManager& Library() { return *VXDPresetManager::GetInstance(); }

    EventLog log;
    std::unique_ptr<NorvellPresetFilterManager> generic;
};
} // namespace

TEST_F (NorvellPresetFilterManagerTest, ThePreferredPresetIsCurrentFirstAndACurrentPresetIsTheLibrarysOwnRecord)
{
    EXPECT_EQ (generic->GetKind(), libraryKind);
    EXPECT_EQ (generic->GetCurrentPreset(), Library().FindInLibrary ("U_two")) << "the record itself, not a copy";
    EXPECT_EQ (handler.GetValue (P::channelVolume), 0.75f) << "its data part is the instance's";

    // The preset left behind forgets what was not saved of it.
    NorvellPreset* two = generic->GetCurrentPreset();
    // The record is shared with the library, so an edit that survived the switch below would show
    // up wherever the library is read. The saved value to return to is "Dub".
    two->SetAttribute ("Style", "Changed", true);
    ASSERT_TRUE (two->IsModified());
    Deliver();
    log.events.clear();
    generic->MakeCurrentPreset (Library().FindInLibrary ("U_one"));
    EXPECT_EQ (generic->GetCurrentPreset(), Library().FindInLibrary ("U_one"));
    EXPECT_EQ (handler.GetValue (P::channelVolume), 0.25f);
    EXPECT_FALSE (two->IsModified());
    EXPECT_EQ (two->GetAttribute ("Style"), "Dub");
    Deliver();
    // The vectors are compared whole, so the order of the two events and the absence of others are
    // part of the check.
    EXPECT_EQ (log.events, (std::vector<std::pair<int, int>> { { 9, 0 }, { 4, libraryKind } }));

    // A preset whose file cannot be read is not made current.
    NorvellPreset* one = generic->GetCurrentPreset();
    // Only the file is damaged; the record in the library stays. Both ways of making it current
    // have to notice this when they read, and leave One and its level of 0.25 in place.
    two->GetFile().replaceWithText ("not a preset file");
    EXPECT_FALSE (generic->SetAndLoadCurrentPreset (two));
    generic->MakeCurrentPreset (two);
    EXPECT_EQ (generic->GetCurrentPreset(), one);
    EXPECT_EQ (handler.GetValue (P::channelVolume), 0.25f);
    EXPECT_FALSE (generic->SetAndLoadCurrentPreset (nullptr));
}

TEST_F (NorvellPresetFilterManagerTest, LibraryOperationsGoThroughThePresetManager)
{
    // New presets: saved, current, under a unique name.
    NorvellPreset* groove = generic->CreatePreset ("Groove");
    ASSERT_NE (groove, nullptr);
    EXPECT_TRUE (groove->IsUser());
    EXPECT_TRUE (groove->GetFile().existsAsFile());
    EXPECT_EQ (generic->GetCurrentPreset(), groove);
    // The name asked for is taken, so the preset is made under the next free one and the call
    // still succeeds.
    NorvellPreset* again = generic->CreatePreset ("Groove");
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->GetName(), "Groove_2");
    NorvellPreset* fresh = generic->CreateNewPreset();
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->GetName(), "New_Proj");
    EXPECT_EQ (generic->GetCurrentPreset(), fresh);
    EXPECT_TRUE (generic->UserPresetNameExists ("Groove_2"));
    EXPECT_FALSE (generic->UserPresetNameExists ("Groove_3"));

    // What the registry answers.
    EXPECT_EQ (generic->GetUniqueName ("Groove"), "Groove_3");
    EXPECT_EQ (generic->GetKeyById (1), "VexelByGenreVersion");
    EXPECT_TRUE (generic->IsMultiValued ("Characteristics"));
    EXPECT_FALSE (generic->IsMultiValued ("Style"));
    // The value joins those already offered for the key: "Dark" is still among them afterwards.
    generic->AddAllowedAttributeValue ("Characteristics", "Wet");
    juce::StringArray offered;
    generic->GetAttributeValues ("Characteristics", offered);
    EXPECT_TRUE (offered.contains ("Wet") && offered.contains ("Dark"));
    EXPECT_EQ (generic->GetDefaultPreset()->GetId(), VXDPresetManager::defaultProjectId);

    // Flags, deletes and the browse flag (the index gave the user presets a
    // bank, so they are modified now).
    Deliver();
    // The flag is first lowered without a notice, so that raising it is a real change. Nothing is
    // delivered between this call and the clearing of the log, so an event posted here would still
    // turn up below; the single type 7 event shows that there was none.
    generic->SetModifiedFlag (groove, false, false);
    log.events.clear();
    generic->SetModifiedFlag (groove, true, true);
    EXPECT_TRUE (groove->IsModified());
    EXPECT_TRUE (generic->IsDirty());
    Deliver();
    EXPECT_EQ (log.events, (std::vector<std::pair<int, int>> { { 7, 0 } }));
    // This is the file of the second preset, "Groove_2", noted before the delete so that its
    // removal from disk can be checked.
    const juce::File grooveFile = again->GetFile();
    generic->DeletePreset (again, true);
    EXPECT_FALSE (grooveFile.exists());
    EXPECT_EQ (Library().FindInLibrary (again->GetId()), nullptr);
    EXPECT_EQ (generic->GetBrowseFlag(), 1);
    generic->SetBrowseFlag (0);
    EXPECT_EQ (generic->GetBrowseFlag(), 0);

    // Moves between the banks, and back.
    NorvellPreset* one = Library().FindInLibrary ("U_one");
    // The path is noted now because the move changes what the record answers. Moving back has to
    // restore exactly this path, not a new unique one.
    const juce::File userFile = one->GetFile();
    // The same record is used through both moves here. After a move by the drum machine's manager,
    // in the last test, the record is looked up again because the library has been read anew.
    ASSERT_TRUE (generic->MoveToFactory (one));
    EXPECT_FALSE (userFile.exists());
    EXPECT_EQ (one->GetAttribute ("Fact_User"), "Factory");
    EXPECT_TRUE (one->GetFile().isAChildOf (library.getChildFile ("Factory")));
    EXPECT_FALSE (generic->MoveToFactory (one)) << "already there";
    ASSERT_TRUE (generic->MoveToUser (one));
    EXPECT_EQ (one->GetFile(), userFile);
}

TEST_F (NorvellPresetFilterManagerTest, AHostChunkBodyRestoresThePresetItNamesAndTheFilterSettings)
{
    generic->SetFilterKey (2, "Style");
    generic->SetFilterValues (2, { "Dub" });
    // This level is set after U_two was saved and is in no preset file, so finding 0.125 after the
    // restore shows that it travelled in the body.
    handler.SetValue (P::channelVolume + 3, 0.125f);
    juce::MemoryOutputStream body;
    ASSERT_TRUE (generic->WriteHostChunk (body));

    auto other = std::make_unique<NorvellPresetFilterManager>();
    other->Initialise (&chunks, &Library(), libraryKind);
    // The second manager is moved away from what the body holds. The order counts: making U_one
    // current loads that project's data, so the level is zeroed only afterwards.
    other->MakeCurrentPreset (Library().FindInLibrary ("U_one"));
    handler.SetValue (P::channelVolume + 3, 0.0f);
    // The stream reads the body's memory without copying it, so the body has to outlive it.
    juce::MemoryInputStream in (body.getData(), body.getDataSize(), false);
    juce::String error;
    ASSERT_TRUE (other->ReadHostChunk (in, &error)) << error;
    EXPECT_EQ (other->GetCurrentPreset()->GetId(), "U_two");
    EXPECT_EQ (handler.GetValue (P::channelVolume + 3), 0.125f) << "the body's data part, not the file's";
    ASSERT_EQ (other->GetFilterSettings().size(), 1u);
    EXPECT_EQ (other->GetFilterSettings().at (2), (NorvellPresetFilterManager::FilterSetting { "Style", { "Dub" } }));
    EXPECT_TRUE (other->HasCriterion ("Style", "Dub"));

    // Cut anywhere, a body is refused with a reason.
    for (const size_t cut : { (size_t) 0, (size_t) 3, body.getDataSize() / 2, body.getDataSize() - 2 })
    {
        juce::MemoryInputStream shortIn (body.getData(), cut, false);
        // A new string for each cut, so that the reason given for an earlier one cannot satisfy
        // the check.
        juce::String reason;
        EXPECT_FALSE (other->ReadHostChunk (shortIn, &reason)) << cut;
        EXPECT_TRUE (reason.isNotEmpty()) << cut;
    }
}

TEST_F (NorvellPresetFilterManagerTest, ABundleOfPresetsImportsIntoTheUserFolderItIsNamedFor)
{
    juce::MemoryOutputStream bundle;
    juce::String error;
    // An id the library lacks is skipped as long as another one is found; the export fails only
    // when none of them is.
    ASSERT_TRUE (generic->ExportPresets ({ "U_one", "U_two", "U_missing" }, bundle, nullptr, &chunks, &error)) << error;
    // The refused export gets the same stream, which is imported below and damaged at offsets
    // counted from its end. It must therefore add nothing to it.
    EXPECT_FALSE (generic->ExportPresets ({ "U_missing" }, bundle, nullptr, &chunks, &error)) << "none of them";

    Deliver();
    log.events.clear();
    const int before = Library().GetPresetCount();
    juce::MemoryInputStream in (bundle.getData(), bundle.getDataSize(), false);
    ASSERT_TRUE (generic->ImportPresets (in, "Shared", nullptr, &error)) << error;
    EXPECT_EQ (Library().GetPresetCount(), before + 2);
    EXPECT_TRUE (generic->IsDirty());
    const juce::File shared = library.getChildFile ("User").getChildFile ("Shared");
    // Both ids are already in the library, so each import gets a suffixed one. The files are named
    // after the new ids and lie directly in the folder, not in one folder per preset.
    EXPECT_EQ (FilesUnder (shared), (std::set<juce::String> { "U_one_2.dat", "U_two_2.dat" })) << "each under an id of its own";
    std::set<juce::String> names;
    for (const auto& id : Library().GetIds())
        names.insert (Library().FindInLibrary (id)->GetName());
    // Names are made unique in the same way as ids. The default project is not in this set, so
    // GetIds does not list it.
    EXPECT_EQ (names, (std::set<juce::String> { "One", "One_2", "Two", "Two_2" }));
    Deliver();
    EXPECT_EQ (std::count (log.events.begin(), log.events.end(), std::make_pair (5, 0)), 3) << "the library's twice, then the import's";

    // Bundles that do not read whole change nothing.
    const auto bytes = static_cast<const char*> (bundle.getData());
    const std::string whole (bytes, bundle.getDataSize());
    // Overwrites four bytes in a copy and leaves `whole` intact, so each case below is damaged in
    // one place only.
    auto with = [&whole] (size_t at, int32_t value) {
        std::string changed = whole;
        std::memcpy (changed.data() + at, &value, 4);
        return changed;
    };
    // After the start text and its zero come the kind at +0, the count at +4 and the first id at
    // +8. "U_one" and its zero take six bytes, so the first preset's size is at +14. This relies
    // on presets being written in the order they were asked for.
    const size_t afterStart = strlen (NorvellPresetBundle::startMarker) + 1;
    const size_t firstSize = afterStart + 8 + strlen ("U_one") + 1;
    // A bundle with a correct frame, count and size whose nine bytes are not a preset. Checking
    // the frame alone would accept it, so the import has to read the preset before it changes the
    // library.
    juce::MemoryOutputStream notAPreset;
    notAPreset.writeString (NorvellPresetBundle::startMarker);
    notAPreset.writeInt (libraryKind);
    notAPreset.writeInt (1);
    notAPreset.writeString ("U_junk");
    notAPreset.writeInt (9);
    notAPreset.write ("not a dat", 9);
    notAPreset.writeString (NorvellPresetBundle::endMarker);
    // The start text is swapped up to its closing zero, which the appended part still carries; the
    // end text is given as eight bytes to include its own. 1 << 28 is a positive size, so it can
    // only be refused by comparing it with the bytes left.
    const std::pair<const char*, std::string> cases[] = {
        { "empty", {} },
        { "another start text", "PFM_stark" + whole.substr (afterStart - 1) },
        { "another kind", with (afterStart, 0) },
        { "a negative count", with (afterStart + 4, -1) },
        { "a huge count", with (afterStart + 4, 1 << 30) },
        { "a size past the end", with (firstSize, 1 << 28) },
        { "a negative size", with (firstSize, -5) },
        { "cut in a preset", whole.substr (0, whole.size() / 2) },
        { "cut in the end text", whole.substr (0, whole.size() - 3) },
        { "another end text", whole.substr (0, whole.size() - 8) + std::string ("PFM_enD", 8) },
        { "a preset that is no preset file", std::string (static_cast<const char*> (notAPreset.getData()), notAPreset.getDataSize()) },
    };
    // Taken after the good import, so the two files in "Shared" belong to the state that has to
    // stay unchanged.
    const auto libraryBefore = FilesUnder (library);
    const int countBefore = Library().GetPresetCount();
    for (const auto& [what, file] : cases)
    {
        juce::MemoryInputStream damaged (file.data(), file.size(), false);
        juce::String reason;
        EXPECT_FALSE (generic->ImportPresets (damaged, "Damaged", nullptr, &reason)) << what;
        EXPECT_TRUE (reason.isNotEmpty()) << what;
        EXPECT_EQ (FilesUnder (library), libraryBefore) << what;
        EXPECT_EQ (Library().GetPresetCount(), countBefore) << what;
    }
}

TEST_F (NorvellPresetFilterManagerTest, TheDrumMachinesManagerMovesWholeProjectFoldersAndMakesNewProjects)
{
    // A project's folder holds its samples too: they move with it.
    NorvellPreset* one = Library().FindInLibrary ("U_one");
    const juce::File userFolder = one->GetFolder();
    // A file that no preset record knows of: it can only arrive in the other bank if the folder is
    // moved as a whole.
    ASSERT_TRUE (userFolder.getChildFile ("kick.wav").replaceWithText ("kick"));
    ASSERT_TRUE (manager->MoveToFactory (one));
    EXPECT_FALSE (userFolder.exists());
    const juce::File factoryFolder = library.getChildFile ("Factory").getChildFile ("One");
    EXPECT_TRUE (factoryFolder.getChildFile ("One.dat").existsAsFile());
    EXPECT_EQ (factoryFolder.getChildFile ("kick.wav").loadFileAsString(), "kick");
    NorvellPreset* moved = Library().FindInLibrary ("U_one");
    ASSERT_NE (moved, nullptr) << "the library read again";
    EXPECT_EQ (moved->GetAttribute ("Fact_User"), "Factory");
    ASSERT_TRUE (manager->MoveToUser (moved));
    EXPECT_TRUE (userFolder.getChildFile ("kick.wav").existsAsFile());

    // A library tag set and cleared, as the header on disk says.
    NorvellPreset* two = Library().FindInLibrary ("U_two");
    manager->SetLibraryTag ("DUB", two, true);
    // A separate record without an owner, so it shows what is in the file and not what the library
    // holds in memory.
    VXDPreset onDisk (nullptr, library.getChildFile ("User/Two/Two.dat"), true);
    ASSERT_TRUE (onDisk.ReadHeader());
    EXPECT_EQ (onDisk.GetAttribute ("VexelByGenreVersion"), "DUB");
    manager->SetLibraryTag ("DUB", Library().FindInLibrary ("U_two"), false);
    // The same record reads the header again. The tag found the first time has to disappear, so a
    // read replaces the attributes and does not add to them.
    ASSERT_TRUE (onDisk.ReadHeader());
    EXPECT_EQ (onDisk.GetAttribute ("VexelByGenreVersion"), "");

    // A new project: the instance holds the default project again, and the
    // library a user copy of it under the name asked for.
    manager->MakeCurrentPreset (Library().FindInLibrary ("U_two"));
    ASSERT_EQ (handler.GetValue (P::channelVolume), 0.75f);
    NorvellPreset* created = manager->CreateNewProject ("Fresh");
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (created->GetName(), "Fresh");
    EXPECT_TRUE (created->IsUser());
    EXPECT_TRUE (created->GetFile().existsAsFile());
    EXPECT_EQ (Library().FindInLibrary (created->GetId()), created);
    // The created project is in the library but is not the current one: the default project is.
    EXPECT_EQ (manager->GetCurrentPreset()->GetId(), VXDPresetManager::defaultProjectId);
    EXPECT_EQ (handler.GetValue (P::channelVolume), 0.5f) << "the default project's data";
}
