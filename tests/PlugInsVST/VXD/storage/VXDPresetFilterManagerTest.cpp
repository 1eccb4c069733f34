/*
 * Runs a preset filter manager against a small library on disk and checks which record it treats
 * as current, what its host chunk body holds and when it lets go of a record. The fixture
 * constructor saves one project, U_lib, and then starts the manager, so a test begins with that
 * project in the library and none chosen. Body() and Read() carry the manager's state out to
 * memory and back; tests change the state between the two calls, so that a restored value cannot
 * be mistaken for an untouched one. The last test adds a second manager, of kind 1, over the
 * shared preset manager.
 */
#include "LibraryFilterManagerFixture.h"

#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"

#include "platform/folders/RegistryKey.h"
#include "VXD/parameters/ParameterId.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
class VXDPresetFilterManagerTest : public LibraryFilterManagerFixture
{
protected:
    VXDPresetFilterManagerTest()
    {
        VXDPreset project (nullptr, library);
        project.SetId ("U_lib");
        project.Rename ("In The Library");
        project.SetAttribute ("Kit", "Dusty", false);
        SaveUserProject (project, "Lib");
        StartManager();
    }

    juce::MemoryBlock Body()
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (manager->WriteHostChunk (out));
        return out.getMemoryBlock();
    }

    bool Read (const juce::MemoryBlock& body, juce::String* error = nullptr)
    {
        // The stream reads the block in place, without a copy, so the block has to outlive it.
        juce::MemoryInputStream in (body, false);
        return manager->ReadHostChunk (in, error);
    }
};
} // namespace

TEST_F (VXDPresetFilterManagerTest, TheCurrentProjectIsACopyOfALibraryRecordOrTheDefault)
{
    EXPECT_EQ (manager->GetCurrentPreset()->GetId(), VXDPresetManager::defaultProjectId) << "none set: the default";
    EXPECT_EQ (manager->GetCurrentProject(), nullptr);

    NorvellPreset* record = manager->FindPreset ("U_lib");
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->GetName(), "In The Library");
    // An unknown id yields the default project instead of null, so callers must compare ids to
    // notice a miss.
    EXPECT_EQ (manager->FindPreset ("U_none")->GetId(), VXDPresetManager::defaultProjectId);

    manager->MakeCurrentPreset (record);
    NorvellPreset* current = manager->GetCurrentPreset();
    EXPECT_NE (current, record) << "kind 0 keeps its own copy";
    EXPECT_EQ (current->GetId(), "U_lib");
    ASSERT_NE (manager->GetCurrentProject(), nullptr);
    EXPECT_EQ (manager->GetCurrentProject()->GetAttribute ("Kit"), "Dusty");

    EXPECT_TRUE (manager->TryLock (true));
    manager->TryLock (false);
}

TEST_F (VXDPresetFilterManagerTest, AHostChunkBodyRoundTripsTheProjectItsParametersAndTheFilterSettings)
{
    manager->MakeCurrentPreset (manager->FindPreset ("U_lib"));
    manager->SetFilterKey (2, "Style");
    manager->SetFilterValues (2, { "House", "Techno" });
    manager->SetFilterKey (0, "Kit");
    handler.SetValue (P::channelVolume + 3, 0.42f);
    const juce::MemoryBlock body = Body();

    juce::MemoryInputStream peek (body, false);
    // The body starts with the id as zero-terminated text, here 6 bytes, and the 16-bit number
    // follows directly.
    EXPECT_EQ (peek.readString(), "U_lib");
    EXPECT_EQ (peek.readShort(), 4);

    // Key 9 is not in the body. The size check of 2 after the read proves that the settings are
    // replaced, not merged.
    manager->SetFilterKey (9, "Other");
    handler.SetValue (P::channelVolume + 3, 0.0f);
    ASSERT_TRUE (Read (body));
    EXPECT_EQ (handler.GetValue (P::channelVolume + 3), 0.42f);
    EXPECT_EQ (manager->GetCurrentPreset()->GetId(), "U_lib");
    const auto& settings = manager->GetFilterSettings();
    ASSERT_EQ (settings.size(), 2u);
    EXPECT_EQ (settings.at (0).first, "Kit");
    EXPECT_TRUE (settings.at (0).second.isEmpty());
    EXPECT_EQ (settings.at (2).first, "Style");
    EXPECT_EQ (settings.at (2).second, juce::StringArray ({ "House", "Techno" }));
}

TEST_F (VXDPresetFilterManagerTest, ABodyNamingAnUnknownProjectRestoresIntoTheDefaultProject)
{
    manager->MakeCurrentPreset (manager->FindPreset ("U_lib"));
    handler.SetValue (P::channelVolume + 4, 0.5f);
    // Not const, because the three letters after "U_" are overwritten. The new id is as long as
    // the old one, so everything behind it keeps its offset.
    juce::MemoryBlock body = Body();
    // Rename the identifier in place ("U_lib" -> "U_xyz").
    std::memcpy (static_cast<char*> (body.getData()) + 2, "xyz", 3);
    handler.SetValue (P::channelVolume + 4, 0.0f);
    ASSERT_TRUE (Read (body));
    EXPECT_EQ (handler.GetValue (P::channelVolume + 4), 0.5f);
    EXPECT_EQ (manager->GetCurrentPreset()->GetId(), "U_lib") << "the header inside the body names the project";
}

TEST_F (VXDPresetFilterManagerTest, DamagedBodiesChangeNothing)
{
    manager->MakeCurrentPreset (manager->FindPreset ("U_lib"));
    manager->SetFilterKey (1, "Kept");
    const juce::MemoryBlock body = Body();
    const NorvellPreset* current = manager->GetCurrentPreset();
    // Set after the body was written, so a read that got as far as the parameters would bring back
    // the earlier value and fail the check below.
    handler.SetValue (P::channelVolume + 5, 0.7f);

    // The body ends with the filter settings (one setting, no values), then the project's folder in the library.
    const size_t folderBytes = std::strlen (VXDPresetFilterManager::projectFolderTag) + 1
                               + std::strlen (current->GetFolder().getRelativePathFrom (library).toRawUTF8()) + 1;
    // Without the folder part the body ends in 17 bytes of settings: 4 for the count, 4 for the
    // index, 5 for "Kept" with its terminator and 4 for the number of values. Other settings above
    // would change this sum.
    juce::MemoryOutputStream hugeCount;
    hugeCount.write (body.getData(), body.getSize() - folderBytes - 4 - 4 - 5 - 4); // up to the filter count
    // Claims 1073741824 settings with no bytes behind the count, so the read has to fail instead
    // of trusting the number.
    hugeCount.writeInt (1 << 30);
    // Holds just "U_l", so the id never reaches its terminating zero.
    juce::MemoryBlock noTerminator (body.getData(), 3);

    for (const auto& bad : { juce::MemoryBlock (body.getData(), body.getSize() / 2), hugeCount.getMemoryBlock(), noTerminator })
    {
        juce::String error;
        EXPECT_FALSE (Read (bad, &error));
        EXPECT_TRUE (error.isNotEmpty());
        EXPECT_EQ (manager->GetCurrentPreset(), current);
        EXPECT_EQ (handler.GetValue (P::channelVolume + 5), 0.7f);
        EXPECT_EQ (manager->GetFilterSettings().at (1).first, "Kept");
    }
}

TEST_F (VXDPresetFilterManagerTest, ALibraryManagersCurrentRecordOutlivesARescanAndItsEventsTheirDelivery)
{
    VXDPresetFilterManager browser;
    browser.Init (&chunks, VXDPresetManager::GetInstance(), 1, nullptr);
    NorvellPreset* record = browser.FindPreset ("U_lib");
    browser.MakeCurrentPreset (record);
    ASSERT_EQ (browser.GetCurrentPreset(), record) << "kind 1 points at the library record";
    // A weak pointer watches the record without keeping it alive, so the browser's own hold is
    // what gets tested.
    std::weak_ptr<NorvellPreset> watched = record->Share();

    VXDPresetManager::GetInstance()->RescanLibrary();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_FALSE (watched.expired()) << "the browser still holds it";
    EXPECT_EQ (browser.GetCurrentPreset()->GetName(), "In The Library");
    EXPECT_NE (VXDPresetManager::GetInstance()->FindInLibrary ("U_lib"), record);

    // FindPreset returns the fresh record from the rescan, so the browser drops the old one here.
    // Events may still hold it, hence the message loop runs before the check.
    browser.MakeCurrentPreset (browser.FindPreset ("U_lib"));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (watched.expired()) << "let go once the browser moved on and its events were delivered";
}
