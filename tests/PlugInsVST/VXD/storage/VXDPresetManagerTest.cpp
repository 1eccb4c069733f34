#include "StorageTestFolder.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetManager.h"

#include "platform/folders/RegistryKey.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
class VXDPresetManagerTest : public ::testing::Test
{
protected:
    void UseLibrary()
    {
        library = folders.Get ("Library");
        platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName());
    }

    void AddProject (const juce::String& id, const juce::String& name, const juce::File& file)
    {
        VXDPreset project (nullptr, library);
        project.SetId (id);
        project.Rename (name);
        ASSERT_TRUE (project.SaveAs (nullptr, file));
    }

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
    EXPECT_TRUE (project->GetFile().existsAsFile());
    EXPECT_TRUE (project->GetFile().isAChildOf (folderFinder.GetTempFolder()));
}

TEST_F (VXDPresetManagerTest, TheScanTakesEveryDatFileAndOnlyThose)
{
    UseLibrary();
    AddProject ("U_1", "One", library.getChildFile ("User").getChildFile ("One").getChildFile ("One.dat"));
    AddProject ("F_2", "Two", library.getChildFile ("Factory").getChildFile ("deep").getChildFile ("Two").getChildFile ("Two.dat"));
    AddProject ("U_3", "Three", library.getChildFile ("User").getChildFile ("x.DAT"));
    NorvellFindFolder folderFinder;
    VXDPresetManager manager (folderFinder);
    EXPECT_EQ (manager.GetPresetCount(), 2);
    EXPECT_NE (manager.FindInLibrary ("U_1"), nullptr);
    ASSERT_NE (manager.FindInLibrary ("F_2"), nullptr);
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

    struct Case
    {
        const char* name;
        const char* unique;
    };
    for (const Case c : { Case { "", "New Project_2" }, Case { "Kick_3", "Kick_5" }, Case { "Snare_2", "Snare" },
                          Case { "Kick", "Kick_2" }, Case { "Hat_0", "Hat_0" } })
        EXPECT_EQ (manager.UniqueName (c.name), c.unique) << c.name;
    EXPECT_EQ (manager.UniqueId ("U_2"), "U_2_2");
    EXPECT_EQ (manager.UniqueId ("U_9"), "U_9");
}

TEST_F (VXDPresetManagerTest, ThePreferredListNamesTheStartProject)
{
    UseLibrary();
    AddProject ("U_fav", "Favourite", library.getChildFile ("User").getChildFile ("fav.dat"));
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
    EXPECT_EQ (manager.GetPreferedId (3), "");
    EXPECT_EQ (manager.GetPreferedPreset (nullptr)->GetId(), "U_fav");
}
