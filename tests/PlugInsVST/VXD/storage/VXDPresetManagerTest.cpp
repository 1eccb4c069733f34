/*
 * Runs the preset manager over real project files in temporary folders and checks scanning,
 * naming, indexing, creation, import, deletion and author images. A typical test points the
 * registry at its library, writes projects there, and then builds the folder finder and the
 * manager, whose scan picks the files up. Records are shared: the library, a caller or an
 * undelivered event can each keep one alive. Events are posted and not sent at once, so a test has
 * to run the message loop before it looks at the log or expects a record to be gone. Where a
 * change should reach the disk, a separate VXDPreset reads the header again.
 */
#include "StorageTestFolder.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/NorvellProgressListener.h"
#include "VXD/storage/VXDPresetManager.h"

#include "platform/folders/RegistryKey.h"
#include "tests/support/ScriptedDialogService.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
class VXDPresetManagerTest : public ::testing::Test
{
protected:
    // Comes before the folder finder and the manager are made in each test that uses it, so that
    // both find the path already set.
    void UseLibrary()
    {
        library = folders.Get ("Library");
        platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName());
    }

    // Writes through a short-lived VXDPreset that no manager knows, so a manager can learn of the
    // project only from the file. A failed assertion leaves just this helper; the calling test
    // runs on.
    void AddProject (const juce::String& id, const juce::String& name, const juce::File& file)
    {
        VXDPreset project (nullptr, library);
        project.SetId (id);
        project.Rename (name);
        ASSERT_TRUE (project.SaveAs (nullptr, file));
    }

    /** Delivers the events posted so far. */
    static void Deliver() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    // Declared first and therefore destroyed last, so the message manager exists for as long as
    // the other members do.
    juce::ScopedJuceInitialiser_GUI toolkit;
    ScopedTestFolders folders;
    juce::File library;
};
} // namespace

TEST_F (VXDPresetManagerTest, AnEmptyLibraryGivesTheDefaultProjectForAnyId)
{
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    EXPECT_EQ (manager.GetPresetCount(), 0);
    // With no project to find, the lookup falls back to the default project and not to null. A
    // different id and the preferred lookup below give the same pointer.
    NorvellPreset* preset = manager.GetPresetById ("anything", nullptr);
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->GetId(), VXDPresetManager::defaultProjectId);
    EXPECT_EQ (manager.GetPresetById ("other", nullptr), preset) << "made once and kept";
    EXPECT_EQ (manager.GetPreferedPreset (nullptr), preset);

    auto* project = dynamic_cast<VXDPreset*> (preset);
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (project->GetTrackAttribute (0, "Drum"), "Bass Drum");
    EXPECT_EQ (project->GetTrackAttribute (12, "Drum"), "Perc");
    EXPECT_EQ (project->GetTrackAttribute (15, "Drum"), "Fx");
    EXPECT_EQ (project->GetTrackAttribute (7, "AssignParameter_3"), "Freq Shift");
    EXPECT_EQ (project->GetAttribute ("Fact_User"), "Factory");
    // The default project is backed by a real file in the finder's temporary folder, not in the
    // library.
    EXPECT_TRUE (project->GetFile().existsAsFile());
    EXPECT_TRUE (project->GetFile().isAChildOf (folderFinder.GetTempFolder()));
}

TEST_F (VXDPresetManagerTest, TheScanTakesEveryDatFileAndOnlyThose)
{
    UseLibrary();
    AddProject ("U_1", "One", library.getChildFile ("User").getChildFile ("One").getChildFile ("One.dat"));
    // Lies two folders below "Factory" and its own folder below that, so the scan has to descend
    // to any depth it meets.
    AddProject ("F_2", "Two", library.getChildFile ("Factory").getChildFile ("deep").getChildFile ("Two").getChildFile ("Two.dat"));
    AddProject ("U_3", "Three", library.getChildFile ("User").getChildFile ("x.DAT"));
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    EXPECT_EQ (manager.GetPresetCount(), 2);
    EXPECT_NE (manager.FindInLibrary ("U_1"), nullptr);
    ASSERT_NE (manager.FindInLibrary ("F_2"), nullptr);
    // AddProject sets no bank, so this value comes from the folder the file lies under.
    EXPECT_EQ (manager.FindInLibrary ("F_2")->GetAttribute ("Fact_User"), "Factory");
    EXPECT_EQ (manager.FindInLibrary ("U_3"), nullptr) << "the extension is compared case-sensitively";
}

TEST_F (VXDPresetManagerTest, UniqueNamesAndIdsCountUpFromANumberedSuffix)
{
    UseLibrary();
    AddProject ("U_1", "New Project_1", library.getChildFile ("User").getChildFile ("a.dat"));
    AddProject ("U_2", "Kick", library.getChildFile ("User").getChildFile ("b.dat"));
    AddProject ("U_3", "Kick_4", library.getChildFile ("User").getChildFile ("c.dat"));
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);

    // A numbered suffix is dropped if the bare name is free, so "Snare_2" gives "Snare". If the
    // bare name is taken, counting goes on after the given number: "Kick_3" tries 4, which is
    // taken, and gets 5. Without a number it starts at 2, as "Kick" shows. "Hat_0" comes back
    // whole, so a zero does not count as a number. The empty name stands for "New Project_1",
    // which is taken, and gives "New Project_2".
    struct Case
    {
        const char* name;
        const char* unique;
    };
    for (const Case c : { Case { "", "New Project_2" }, Case { "Kick_3", "Kick_5" }, Case { "Snare_2", "Snare" },
                          Case { "Kick", "Kick_2" }, Case { "Hat_0", "Hat_0" } })
        EXPECT_EQ (manager.UniqueName (c.name), c.unique) << c.name;
    // Ids follow another rule than names: the "_2" belongs to the id and stays, and the counter is
    // put after the whole of it.
    EXPECT_EQ (manager.UniqueId ("U_2"), "U_2_2");
    EXPECT_EQ (manager.UniqueId ("U_9"), "U_9");
}

TEST_F (VXDPresetManagerTest, ThePreferredListNamesTheStartProject)
{
    UseLibrary();
    AddProject ("U_fav", "Favourite", library.getChildFile ("User").getChildFile ("fav.dat"));
    // Each record is a 32-bit position followed by a zero-terminated id. The list grows from
    // U_second to U_fav, U_second and then to U_fav, U_second, U_third, because -1 appends just as
    // a position past the end does.
    juce::MemoryOutputStream list;
    list.writeInt (5);   // past the end: appended
    list.writeString ("U_second");
    list.writeInt (0);   // inserted in front
    list.writeString ("U_fav");
    list.writeInt (-1);
    list.writeString ("U_third");
    list.writeInt (2);   // a record cut short ends the list
    ASSERT_TRUE (library.getChildFile ("prefered_preset_0.prefs").replaceWithData (list.getData(), list.getDataSize()));

    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    EXPECT_EQ (manager.GetPreferedId (0), "U_fav");
    EXPECT_EQ (manager.GetPreferedId (1), "U_second");
    EXPECT_EQ (manager.GetPreferedId (2), "U_third");
    // An index past the end gives an empty id, which ends a walk through the list.
    EXPECT_EQ (manager.GetPreferedId (3), "");
    EXPECT_EQ (manager.GetPreferedPreset (nullptr)->GetId(), "U_fav");
}

namespace
{
/** Notes every event as "type id" (the preset's id, or "-" for none). */
struct EventLog : NorvellPresetManagerListener
{
    // Stores the id as text and not the preset itself, so the log never keeps a record alive. The
    // checks on expired pointers depend on this.
    void HandlePresetManagerEvent (int type, int a, int b, NorvellPreset* preset) override
    {
        EXPECT_EQ (a, 0);
        EXPECT_EQ (b, 0);
        events.push_back (std::to_string (type) + " " + (preset != nullptr ? preset->GetId().toStdString() : std::string ("-")));
    }
    std::vector<std::string> events;
};

/** Records every progress value. */
struct ProgressLog : NorvellProgressListener
{
    void SetProgress (double fraction) override { values.push_back (fraction); }
    std::vector<double> values;
};

// Gives the bytes of a project file without writing one, as input for the imports from streams.
// The folder passed to the constructor is just a path; nothing is created there.
juce::MemoryBlock PresetFileBytes (const juce::String& id, const juce::String& name)
{
    VXDPreset project (nullptr, juce::File ("/library"));
    project.SetId (id);
    project.Rename (name);
    juce::MemoryOutputStream out;
    project.WriteToStream (nullptr, out);
    return out.getMemoryBlock();
}
} // namespace

TEST_F (VXDPresetManagerTest, AFixtureLibraryScansAsItsFoldersSay)
{
    UseLibrary();
    const juce::File user = library.getChildFile ("User"), factory = library.getChildFile ("Factory");
    AddProject ("F_1", "Groove", factory.getChildFile ("Groove").getChildFile ("Groove.dat"));
    AddProject ("F_2", "Hat", factory.getChildFile ("deep").getChildFile ("er").getChildFile ("Hat").getChildFile ("Hat.dat"));
    AddProject ("U_1", "Mine", user.getChildFile ("Mine").getChildFile ("Mine.dat"));
    AddProject ("U_x", "Upper", user.getChildFile ("x.DAT"));
    // Both files carry the id U_dup, and their paths decide which one keeps it: A/A.dat sorts
    // before B/B.dat.
    AddProject ("U_dup", "First", user.getChildFile ("A").getChildFile ("A.dat"));
    AddProject ("U_dup", "Second", user.getChildFile ("B").getChildFile ("B.dat"));
    AddProject ("L_1", "Loose", library.getChildFile ("loose.dat"));
    ASSERT_TRUE (user.getChildFile ("notes.txt").replaceWithText ("not a preset"));
    // Creating the file also makes its missing parent folder, so the text can be written into it
    // afterwards.
    ASSERT_TRUE (user.getChildFile ("Broken").getChildFile ("Broken.dat").create());
    ASSERT_TRUE (user.getChildFile ("Broken").getChildFile ("Broken.dat").replaceWithText ("XML"));
    // The link lies inside User and points back at User, so a walk that followed it without
    // remembering visited folders would not come to an end.
    ASSERT_TRUE (user.createSymbolicLink (user.getChildFile ("loop"), true)) << "a folder link back up is walked once";

    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    // Two files of one id are two projects: the later path takes an id of its own, into its header.
    EXPECT_EQ (manager.GetIds(), (NorvellPresetManager::IdSet { "", "F_1", "F_2", "L_1", "U_1", "U_dup", "U_dup_2" }));
    // Seven records are F_1, F_2, L_1, U_1, U_dup, U_dup_2 and the one with the empty id from
    // Broken.dat. The text file and x.DAT add none.
    EXPECT_EQ (manager.GetPresetCount(), 7);
    ASSERT_NE (manager.FindInLibrary ("U_dup_2"), nullptr);
    EXPECT_EQ (manager.FindInLibrary ("U_dup")->GetName(), "First");
    EXPECT_EQ (manager.FindInLibrary ("U_dup_2")->GetName(), "Second");
    // Reads the header from disk through a separate object, which shows that the new id was
    // written to the file and not just given to the record in memory.
    VXDPreset reread (nullptr, user.getChildFile ("B").getChildFile ("B.dat"), true);
    ASSERT_TRUE (reread.ReadHeader());
    EXPECT_EQ (reread.GetId(), "U_dup_2");

    // A file outside the bank folders keeps the bank its header names, and no library root.
    struct Case
    {
        const char* id;
        const char* bank;
        juce::File root;
    };
    // The empty id selects the record of Broken.dat, which still gets its bank and its root from
    // lying under User.
    for (const Case& c : { Case { "F_1", "Factory", library }, Case { "F_2", "Factory", library }, Case { "U_1", "User", library },
                          Case { "", "User", library }, Case { "L_1", "User", juce::File() } })
    {
        NorvellPreset* preset = manager.FindInLibrary (c.id);
        ASSERT_NE (preset, nullptr) << c.id;
        EXPECT_EQ (preset->GetAttribute ("Fact_User"), c.bank) << c.id;
        EXPECT_EQ (preset->GetLibraryRoot(), c.root) << c.id;
        EXPECT_NE (dynamic_cast<VXDPreset*> (preset), nullptr) << c.id;
    }
    // A file that does not parse enters with what its folders tell (and the default bank of user projects).
    const NorvellPreset* broken = manager.FindInLibrary ("");
    EXPECT_EQ (broken->GetName(), "Untitled");
    EXPECT_EQ (broken->GetAttributes(), (NorvellPreset::AttributeTable { { "Bank", "Default" }, { "Fact_User", "User" } }));
    const juce::String duplicate = manager.FindInLibrary ("U_dup")->GetName();
    EXPECT_TRUE (duplicate == "First" || duplicate == "Second") << "one of two files with one id";
}

TEST_F (VXDPresetManagerTest, RescansAndDeletesLetGoOfTheRecordsNobodyHolds)
{
    UseLibrary();
    AddProject ("U_1", "One", library.getChildFile ("User").getChildFile ("One").getChildFile ("One.dat"));
    AddProject ("U_2", "Two", library.getChildFile ("User").getChildFile ("Two").getChildFile ("Two.dat"));
    AddProject ("U_3", "Three", library.getChildFile ("User").getChildFile ("Three").getChildFile ("Three.dat"));
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    EventLog log;
    manager.AddListener (&log);
    // Events hold the records they name. Those posted so far are delivered first, or they could
    // keep U_1 alive through the rescan and spoil the expiry check.
    Deliver();

    // U_1 is only watched while U_2 is really held, so one rescan shows both outcomes.
    std::weak_ptr<NorvellPreset> one = manager.FindInLibrary ("U_1")->Share();
    std::shared_ptr<NorvellPreset> heldTwo = manager.FindInLibrary ("U_2")->Share();
    manager.RescanLibrary();
    Deliver();
    EXPECT_TRUE (one.expired()) << "a record nobody holds goes with the rescan";
    EXPECT_EQ (heldTwo->GetName(), "Two") << "a held record lives on";
    EXPECT_NE (manager.FindInLibrary ("U_2"), heldTwo.get()) << "the library has a fresh record";

    // A delete takes the record out of the library and deletes its file; the record lives while held.
    log.events.clear();
    NorvellPreset* record = manager.FindInLibrary ("U_1");
    // The file is copied out of the record beforehand, so the check does not depend on what the
    // deletion leaves in it.
    const juce::File file = record->GetFile();
    std::shared_ptr<NorvellPreset> deleted = manager.DeletePreset (record, true);
    ASSERT_EQ (deleted.get(), record);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (manager.FindInLibrary ("U_1"), nullptr);
    EXPECT_EQ (manager.GetIds().count ("U_1"), 0u);
    EXPECT_EQ (deleted->GetName(), "One");
    // The deletion event names no preset ("6 -"), so the returned pointer is the last owner and
    // resetting it frees the record.
    std::weak_ptr<NorvellPreset> gone = deleted;
    deleted.reset();
    EXPECT_TRUE (gone.expired());

    // A record that an event names lives until the event has been delivered.
    NorvellPreset* renamed = manager.FindInLibrary ("U_3");
    // Posts an event that names this record. That event alone keeps it alive through the rescan,
    // since the library then holds a fresh record for U_3.
    renamed->Rename ("Three Renamed");
    std::weak_ptr<NorvellPreset> pending = renamed->Share();
    manager.RescanLibrary();
    EXPECT_FALSE (pending.expired());
    EXPECT_TRUE (log.events.empty()) << "events come later, on the message thread";
    // U_1 has no type 2 event in the list below, because its file was deleted before the rescan
    // and no fresh record was made for it.
    Deliver();
    // The deletion, the renaming, the fresh records' default banks, the rescan.
    EXPECT_EQ (log.events, (std::vector<std::string> { "6 -", "1 U_3", "2 U_2", "2 U_3", "5 -" }));
    EXPECT_TRUE (pending.expired());
    // The log is declared after the manager and so destroyed before it; it has to be unregistered
    // while it still exists.
    manager.RemoveListener (&log);
}

TEST_F (VXDPresetManagerTest, TheIndexNamesTheInstrumentsOfEveryValue)
{
    UseLibrary();
    {
        // The writing objects live in a block of their own and are gone before the manager scans,
        // so the index is built from the files alone.
        VXDPreset user (nullptr, library);
        user.SetId ("U_1");
        user.Rename ("Mine");
        user.SetAttribute ("Characteristics", "Dark", false);
        // Spelt "House" here and "house" in the factory project. The checks on exact matching and
        // on ignoring case need this difference.
        user.SetAttribute ("Style", "House", false);
        user.SetAttribute ("VexelByGenreVersion", "EDM", false);
        user.SetTrackAttribute (3, "Characteristics", "Soft", false);
        user.SetTrackAttribute (0, "Drum", "Bass Drum", false);
        ASSERT_TRUE (user.SaveAs (nullptr, library.getChildFile ("User").getChildFile ("Mine").getChildFile ("Mine.dat")));
        VXDPreset factory (nullptr, library);
        factory.SetId ("F_1");
        factory.Rename ("Theirs");
        factory.SetAttribute ("Bank", "Club", false);
        factory.SetAttribute ("VexelByGenreVersion", "DUB", false);
        factory.SetAttribute ("Style", "house", false);
        factory.SetTrackAttribute (5, "Drum", "Clap", false);
        ASSERT_TRUE (factory.SaveAs (nullptr, library.getChildFile ("Factory").getChildFile ("Theirs").getChildFile ("Theirs.dat")));
    }
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    EventLog log;
    manager.AddListener (&log);

    EXPECT_EQ (manager.FindInLibrary ("U_1")->GetAttribute ("Bank"), "Default") << "a user project without a bank";
    EXPECT_TRUE (log.events.empty()) << "events come later, on the message thread";
    Deliver();
    // F_1 brings its own bank, "Club", and so causes no event.
    EXPECT_EQ (log.events, std::vector<std::string> { "2 U_1" }) << "the default bank is told";
    log.events.clear();

    using Instruments = VXDPresetManager::InstrumentSet;
    // An instrument is a pair of project id and track number. Each call starts with an empty set,
    // so results of earlier queries do not mix in.
    auto instruments = [&] (const char* key, const char* value) {
        Instruments found;
        manager.CollectInstruments (key, value, found);
        return found;
    };
    // Expected are the sixteen pairs from U_1 with track 0 to U_1 with track 15, because "Dark"
    // was set on the project and not on a track.
    Instruments everyTrack;
    for (int t = 0; t < 16; ++t)
        everyTrack.insert ({ "U_1", t });
    EXPECT_EQ (instruments ("Characteristics", "Dark"), everyTrack) << "a project's value counts for every instrument";
    // "Soft" was set on track 3 alone and therefore counts for that one pair.
    EXPECT_EQ (instruments ("Characteristics", "Soft"), (Instruments { { "U_1", 3 } }));
    EXPECT_EQ (instruments ("Drum", "Clap"), (Instruments { { "F_1", 5 } }));
    // U_1 does carry "EDM" in its file, yet the query finds nothing. The same key in the factory
    // project below counts for all 16 tracks.
    EXPECT_EQ (instruments ("VexelByGenreVersion", "EDM"), Instruments {}) << "a user project has no library tag";
    EXPECT_EQ (instruments ("VexelByGenreVersion", "DUB").size(), 16u);
    NorvellPresetManager::IdSet ids;
    manager.CollectIds ("Style", "House", ids);
    EXPECT_EQ (ids, NorvellPresetManager::IdSet { "U_1" }) << "values match exactly";

    juce::StringArray keys;
    manager.GetIndexedKeys (keys);
    EXPECT_EQ (keys, juce::StringArray ({ "Bank", "Characteristics", "Style", "VexelByGenreVersion" }))
        << "no Drum, and Fact_User only from the next rebuild on";
    juce::StringArray styles;
    manager.GetIndexedValues ("Style", styles);
    EXPECT_EQ (styles.size(), 1) << "duplicates that differ in case are one value";
    // Changes how values are compared from here on, so the same query now keeps both spellings.
    // The list is cleared first to leave out the earlier result.
    manager.SetValuesIgnoreCase (false);
    styles.clear();
    manager.GetIndexedValues ("Style", styles);
    // "House" comes first although F_1, which has "house", precedes U_1 by id. The offered values
    // below follow the order of ids and have the two the other way round.
    EXPECT_EQ (styles, juce::StringArray ({ "House", "house" }));

    juce::StringArray offered;
    manager.GetOfferedValues ("Drum", offered);
    EXPECT_EQ (offered, juce::StringArray ({ "Clap", "Bass Drum" })) << "track values enter the allowed list, projects in id order";
    offered.clear();
    manager.GetOfferedValues ("Style", offered);
    EXPECT_EQ (offered, juce::StringArray ({ "house", "House" }));
    offered.clear();
    // Neither project sets this key, so the three values do not come from the library's files.
    manager.GetOfferedValues ("Generator", offered);
    EXPECT_EQ (offered, juce::StringArray ({ "Analog", "Physical Model", "Sample" }));

    // A change with notice marks the index; the next query rebuilds it, now with Fact_User.
    NorvellPreset* mine = manager.FindInLibrary ("U_1");
    mine->RemoveAttribute ("Bank", "", true);
    EXPECT_TRUE (manager.IsIndexDirty());
    keys.clear();
    // The query triggers the rebuild, which gives U_1 its default bank again. The check on "Bank"
    // therefore has to follow it, and the log ends up with two events for U_1.
    manager.GetIndexedKeys (keys);
    EXPECT_TRUE (keys.contains ("Fact_User"));
    EXPECT_EQ (mine->GetAttribute ("Bank"), "Default");
    Deliver();
    EXPECT_EQ (log.events, (std::vector<std::string> { "2 U_1", "2 U_1" })) << "the removal, then the default bank";
    manager.RemoveListener (&log);
}

TEST_F (VXDPresetManagerTest, NewProjectsAndCopiesGetUniqueNamesAndFoldersOfTheirOwn)
{
    UseLibrary();
    AddProject ("U_beat", "Beat", library.getChildFile ("User").getChildFile ("Beat").getChildFile ("Beat.dat"));
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    EventLog log;
    manager.AddListener (&log);

    // "Beat" is taken by the saved project, so the new one becomes "Beat_2", and its folder and
    // file take the unique name as well.
    const auto first = manager.CreateUserPreset (nullptr, "Beat");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->GetName(), "Beat_2");
    EXPECT_EQ (first->GetFile(), library.getChildFile ("User/Beat_2/Beat_2.dat"));
    // The returned pointer and the library share one record, so a change made through either is
    // seen by both.
    EXPECT_EQ (manager.FindInLibrary (first->GetId()), first.get());
    EXPECT_TRUE (first->IsUser());
    auto* project = dynamic_cast<VXDPreset*> (first.get());
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (project->GetTrackAttribute (0, "Drum"), "Bass Drum") << "made from the default project";

    const auto fresh = manager.CreateNewUserPreset (nullptr);
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->GetName(), "New_Proj");
    // An unsaved project is known by its name with a star behind it. Saving removes the star, and
    // the plain name matches from then on.
    EXPECT_TRUE (manager.UserPresetNameExists ("New_Proj*")) << "the shown name: not saved yet";
    ASSERT_TRUE (manager.SavePreset (nullptr, fresh.get(), false));
    EXPECT_TRUE (manager.UserPresetNameExists ("New_Proj"));
    EXPECT_FALSE (manager.UserPresetNameExists ("new_proj"));
    EXPECT_FALSE (manager.UserPresetNameExists ("Beat")) << "a record of a file without bank attribute is still a user project";

    // "Beat" and "Beat_2" are both taken by now, which leads to "Beat_3". The copy also gets an id
    // of its own, or two records would answer to U_beat.
    const auto copy = manager.AddPresetCopy (nullptr, *manager.FindInLibrary ("U_beat"), true, "");
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->GetName(), "Beat_3");
    EXPECT_EQ (copy->GetFile(), library.getChildFile ("User/Beat_3/Beat_3.dat"));
    EXPECT_NE (copy->GetId(), "U_beat");

    // Each file reads back as its record.
    for (const auto& made : { first, fresh, copy })
    {
        VXDPreset reread (nullptr, made->GetFile(), true);
        ASSERT_TRUE (reread.ReadHeader());
        EXPECT_EQ (reread.GetId(), made->GetId());
        EXPECT_EQ (reread.GetName(), made->GetName());
        EXPECT_EQ (reread.GetAttribute ("Fact_User"), "User");
    }
    // The slash becomes an underscore, so "../out" turns into the single folder name ".._out"
    // directly under User instead of a path that leads out. The call also creates that folder.
    EXPECT_EQ (manager.GetUserFolderFor ("../out"), library.getChildFile ("User").getChildFile (".._out"));
    EXPECT_TRUE (library.getChildFile ("User").getChildFile (".._out").isDirectory());

    Deliver();
    // The two new projects and the copy make three; saving "New_Proj" in between adds no further
    // event of this type.
    EXPECT_EQ (std::count (log.events.begin(), log.events.end(), "5 -"), 3) << "each one announced";
    manager.RemoveListener (&log);
}

TEST_F (VXDPresetManagerTest, PresetsFromStreamsAreConfinedUniqueAndNeverWrittenOverAFile)
{
    UseLibrary();
    AddProject ("U_1", "Taken", library.getChildFile ("User").getChildFile ("Taken").getChildFile ("Taken.dat"));
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    const juce::File user = library.getChildFile ("User");

    const juce::MemoryBlock bytes = PresetFileBytes ("U_1", "Taken");
    // The stream borrows the block instead of copying it. The block has to stay unchanged while
    // streams read from it, and several below do.
    juce::MemoryInputStream in (bytes, false);
    const auto record = manager.CreatePresetFromData ("U_1", in, (juce::int64) bytes.getSize(), user);
    ASSERT_NE (record, nullptr);
    // Both the id and the name are taken by the scanned project, so each gets a counter. The file
    // is named after the new id, not after the name.
    EXPECT_EQ (record->GetId(), "U_1_2");
    EXPECT_EQ (record->GetName(), "Taken_2");
    EXPECT_EQ (record->GetFile(), user.getChildFile ("U_1_2.dat"));
    VXDPreset reread (nullptr, record->GetFile(), true);
    ASSERT_TRUE (reread.ReadHeader());
    EXPECT_EQ (reread.GetId(), "U_1_2");

    struct Case
    {
        const char* name;
        const char* id;
        juce::int64 size;
        const char* file; // the file that must not appear (or change)
    };
    // A null file marks the case that must succeed. In the other two the size is one byte more
    // than the stream holds, or negative, and the import has to return null and leave no file
    // behind.
    const Case cases[] = {
        { "an id that climbs out", "../../evil", (juce::int64) bytes.getSize(), nullptr },
        { "a size past the stream", "U_short", (juce::int64) bytes.getSize() + 1, "U_short.dat" },
        { "a negative size", "U_neg", -5, "U_neg.dat" },
    };
    for (const auto& c : cases)
    {
        // Reading moves the position, so each case needs a stream that starts at the beginning.
        juce::MemoryInputStream from (bytes, false);
        const auto made = manager.CreatePresetFromData (c.id, from, c.size, user);
        if (c.file == nullptr)
        {
            ASSERT_NE (made, nullptr) << c.name;
            EXPECT_EQ (made->GetFile(), user.getChildFile (".._.._evil.dat")) << c.name;
            // The header inside the bytes says U_1, so this also shows that the id passed to the
            // call wins over the one in the data.
            EXPECT_EQ (made->GetId(), c.id) << c.name << ": the id itself is kept, only the file name is plain";
        }
        else
        {
            EXPECT_EQ (made, nullptr) << c.name;
            EXPECT_FALSE (user.getChildFile (c.file).exists()) << c.name;
        }
    }
    // Followed literally from User, "../../evil" would end beside the library folder: one step up
    // reaches the library, the next its parent.
    EXPECT_FALSE (library.getParentDirectory().getChildFile ("evil.dat").exists());

    // A named preset: its folder is made, its name kept, the progress reported; a taken file is refused.
    ProgressLog progress;
    juce::MemoryInputStream named (bytes, false);
    const juce::File folder = user.getChildFile ("Imported");
    // The slash stays in the name but becomes an underscore in the file name. U_1 and U_1_2 are
    // already taken, so the id becomes U_1_3.
    const auto imported = manager.CreatePresetFromNamedData ("U_1", "My/Name", named, (juce::int64) bytes.getSize(), folder, &progress);
    ASSERT_NE (imported, nullptr);
    EXPECT_EQ (imported->GetFile(), folder.getChildFile ("My_Name.dat"));
    EXPECT_EQ (imported->GetName(), "My/Name");
    EXPECT_EQ (imported->GetId(), "U_1_3");
    // Sixteen steps cover the range from 0.2 to 0.5, each 0.3 / 16 = 0.01875 wide. The first
    // report is 0.21875, after one step, and the last is exactly the end of the range.
    ASSERT_EQ (progress.values.size(), 16u);
    EXPECT_DOUBLE_EQ (progress.values.front(), 0.2 + 0.3 / 16);
    EXPECT_DOUBLE_EQ (progress.values.back(), 0.5);

    const juce::MemoryBlock before = [&] { juce::MemoryBlock b; imported->GetFile().loadFileAsData (b); return b; }();
    juce::MemoryInputStream again (PresetFileBytes ("U_other", "Other"), false);
    EXPECT_EQ (manager.CreatePresetFromNamedData ("U_other", "My/Name", again, (juce::int64) again.getTotalLength(), folder, nullptr),
               nullptr);
    juce::MemoryBlock after;
    imported->GetFile().loadFileAsData (after);
    EXPECT_EQ (after, before);
}

TEST_F (VXDPresetManagerTest, RetaggingGivesEveryProjectTheFactoryTagInItsFile)
{
    UseLibrary();
    for (const char* name : { "One", "Two" })
    {
        VXDPreset project (nullptr, library);
        project.SetId (juce::String ("F_") + name);
        project.Rename (name);
        project.SetAttribute ("Bank", "Old Bank", false);
        project.SetAttribute ("VexelByGenreVersion", "DUB", false);
        ASSERT_TRUE (project.SaveAs (nullptr, library.getChildFile ("Factory").getChildFile (name).getChildFile (juce::String (name) + ".dat")));
    }
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    // The test saves nothing after this call, so the tag and the missing bank read from the
    // headers below must have been written by it.
    manager.RetagLibrary();
    EXPECT_EQ (manager.GetPresetCount(), 2);
    for (const char* id : { "F_One", "F_Two" })
    {
        NorvellPreset* preset = manager.FindInLibrary (id);
        ASSERT_NE (preset, nullptr) << id;
        VXDPreset header (nullptr, preset->GetFile(), true);
        ASSERT_TRUE (header.ReadHeader()) << id;
        EXPECT_EQ (header.GetAttribute ("VexelByGenreVersion"), "JHW") << id;
        EXPECT_EQ (header.GetAttribute ("Bank"), "") << id;
    }
}

TEST_F (VXDPresetManagerTest, EveryInstanceSharesTheOneManagerAndItsDefaultProject)
{
    UseLibrary();
    // The folder finder's instance is made before the manager's and deleted after it, so it is
    // there for the manager's whole life.
    NorvellFindFolder::CreateInstance();
    VXDPresetManager* first = VXDPresetManager::CreateInstance();
    EXPECT_EQ (VXDPresetManager::CreateInstance(), first);
    EXPECT_EQ (VXDPresetManager::GetInstance(), first);
    NorvellPreset* defaultProject = first->GetDefaultPreset (nullptr);
    EXPECT_EQ (VXDPresetManager::GetInstance()->GetPresetById ("none", nullptr), defaultProject);
    // Kept as a copy, because the project goes with the manager and its pointer must not be used
    // after DeleteInstance.
    const juce::File defaultFile = defaultProject->GetFile();
    EXPECT_TRUE (defaultFile.existsAsFile());
    EXPECT_TRUE (defaultFile.getFileName().startsWith ("temp_"));
    EXPECT_EQ (defaultFile.getFileExtension(), ".vxd_default_preset");
    // One deletion is enough although CreateInstance was called twice: the calls are not counted,
    // and the single instance goes at once.
    VXDPresetManager::DeleteInstance();
    EXPECT_EQ (VXDPresetManager::GetInstance(), nullptr);
    EXPECT_FALSE (defaultFile.exists()) << "the default project's file goes with the manager";
    NorvellFindFolder::DeleteInstance();
}

namespace
{
/** A small picture as a file of the given format. */
void WriteImage (const juce::File& file, juce::ImageFileFormat&& format, juce::Colour colour)
{
    // Four by three pixels of one colour, so that the pixel IsColour looks at, column 1 and row 1,
    // lies inside the picture.
    juce::Image image (juce::Image::RGB, 4, 3, true);
    image.clear (image.getBounds(), colour);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // An output stream opened on an existing file writes behind its contents. Without the
    // deletion, a picture written over the text in face.png would still start with that text.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk() && format.writeImageToStream (image, out));
}

// Allows a difference of up to 7 per channel, since JPEG does not keep colours exactly. Only red
// and green are compared: that separates red, green, white and blue, but a test must not use it to
// tell blue from black.
bool IsColour (const juce::Image& image, juce::Colour colour)
{
    return image.isValid() && std::abs ((int) image.getPixelAt (1, 1).getRed() - (int) colour.getRed()) < 8
           && std::abs ((int) image.getPixelAt (1, 1).getGreen() - (int) colour.getGreen()) < 8;
}
} // namespace

TEST_F (VXDPresetManagerTest, AProjectsAuthorImageIsItsNamedFileElseItsNamesPictureElseTheDefaultOne)
{
    UseLibrary();
    const juce::File folder = library.getChildFile ("User").getChildFile ("Kit");
    AddProject ("U_kit", "Kit", folder.getChildFile ("Kit.dat"));
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    // Collects the message boxes so that the test can count and read them. It is declared before
    // the scoped object that installs it and so outlives that object.
    ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs { dialogs };
    NorvellPreset* kit = manager.FindInLibrary ("U_kit");
    ASSERT_NE (kit, nullptr);
    // Looks into the file on every call, which separates a name saved to disk from one that is set
    // on the record in memory only.
    auto headerSays = [&folder] {
        VXDPreset onDisk (nullptr, folder.getChildFile ("Kit.dat"), true);
        onDisk.ReadHeader();
        return onDisk.GetAttribute ("PresetAuthorImage");
    };
    const juce::File defaultImage = folderFinder.GetResourcesFolder().getChildFile ("Project").getChildFile ("DefaultProject.png");

    // Without a preset there is no picture and no message either: the single message box counted
    // below belongs to the call for the kit.
    EXPECT_FALSE (manager.GetPresetAuthorImage (nullptr, false).isValid());

    // Without any picture and without the resources: said so, nothing kept.
    EXPECT_FALSE (manager.GetPresetAuthorImage (kit, false).isValid());
    ASSERT_EQ (dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ (dialogs.messageBoxes[0].title, "Error");
    EXPECT_EQ (dialogs.messageBoxes[0].message, VXDPresetManager::missingResourcesMessage);

    // The resources' default picture, kept without touching the project.
    WriteImage (defaultImage, juce::PNGImageFormat(), juce::Colours::blue);
    // The second argument is still false, yet the picture is found. The failed attempt before was
    // not remembered, so a reload is needed only after a success.
    EXPECT_TRUE (IsColour (manager.GetPresetAuthorImage (kit, false), juce::Colours::blue));
    EXPECT_EQ (kit->GetAttribute ("PresetAuthorImage"), "");
    WriteImage (folder.getChildFile ("Kit.jpg"), juce::JPEGImageFormat(), juce::Colours::red);
    EXPECT_TRUE (IsColour (manager.GetPresetAuthorImage (kit, false), juce::Colours::blue)) << "kept until reloaded";

    // Reloaded: the project's own <name>.jpg, which it then names.
    EXPECT_TRUE (IsColour (manager.GetPresetAuthorImage (kit, true), juce::Colours::red));
    EXPECT_EQ (kit->GetAttribute ("PresetAuthorImage"), "Kit.jpg");
    // The found name is not just set on the record but has also reached the file.
    EXPECT_EQ (headerSays(), "Kit.jpg");

    // A named file that is no picture is forgotten (with notice) for the next one found.
    ASSERT_TRUE (folder.getChildFile ("face.png").replaceWithText ("not a picture"));
    // Set without notice, so the modified state checked below comes from the lookup replacing this
    // name and not from this line.
    kit->SetAttribute ("PresetAuthorImage", "face.png", false);
    WriteImage (folder.getChildFile ("Kit.png"), juce::PNGImageFormat(), juce::Colours::green);
    // Kit.jpg is still in the folder, so this also shows that the PNG with the project's name is
    // preferred to the JPEG.
    EXPECT_TRUE (IsColour (manager.GetPresetAuthorImage (kit, true), juce::Colours::green));
    EXPECT_EQ (kit->GetAttribute ("PresetAuthorImage"), "Kit.png");
    EXPECT_TRUE (kit->IsModified());

    // A named picture is taken as it is; a name leading out of the folder is not followed.
    WriteImage (folder.getChildFile ("face.png"), juce::PNGImageFormat(), juce::Colours::white);
    kit->SetAttribute ("PresetAuthorImage", "face.png", false);
    EXPECT_TRUE (IsColour (manager.GetPresetAuthorImage (kit, true), juce::Colours::white));
    // A real picture is put at that place on purpose. If the path were followed, the result would
    // be black; green shows that the name was refused and not merely that nothing was there.
    WriteImage (library.getChildFile ("User").getChildFile ("outside.png"), juce::PNGImageFormat(), juce::Colours::black);
    kit->SetAttribute ("PresetAuthorImage", "../outside.png", false);
    EXPECT_TRUE (IsColour (manager.GetPresetAuthorImage (kit, true), juce::Colours::green));
    // Still the one message from the start: none of the lookups that found a picture added
    // another.
    EXPECT_EQ (dialogs.messageBoxes.size(), 1u);
}

TEST_F (VXDPresetManagerTest, AProjectsOwnAuthorImageIsFoundWithoutTheDefaultOrAMessage)
{
    UseLibrary();
    const juce::File folder = library.getChildFile ("User").getChildFile ("Kit");
    AddProject ("U_kit", "Kit", folder.getChildFile ("Kit.dat"));
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs { dialogs };
    NorvellPreset* kit = manager.FindInLibrary ("U_kit");
    ASSERT_NE (kit, nullptr);

    EXPECT_FALSE (manager.FindOwnAuthorImage (nullptr, false).isValid());
    // A miss is silent here, while GetPresetAuthorImage shows an error when it has no picture to
    // give.
    EXPECT_FALSE (manager.FindOwnAuthorImage (kit, false).isValid());
    WriteImage (folderFinder.GetResourcesFolder().getChildFile ("Project").getChildFile ("DefaultProject.png"), juce::PNGImageFormat(),
                juce::Colours::blue);
    EXPECT_FALSE (manager.FindOwnAuthorImage (kit, false).isValid()) << "the resources' default is not the project's own";
    EXPECT_TRUE (dialogs.messageBoxes.empty());
    WriteImage (folder.getChildFile ("Kit.png"), juce::PNGImageFormat(), juce::Colours::green);
    // Found without asking for a reload, so the two misses before were not remembered. As in the
    // other lookup, the project then names the picture it found.
    EXPECT_TRUE (IsColour (manager.FindOwnAuthorImage (kit, false), juce::Colours::green));
    EXPECT_EQ (kit->GetAttribute ("PresetAuthorImage"), "Kit.png");
}
