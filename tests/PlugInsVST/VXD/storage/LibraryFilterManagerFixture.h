#pragma once

// A filter manager over a library folder of the test's own, whose user
// projects the test saves first.

#include "StorageTestFolder.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"

#include "platform/folders/RegistryKey.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

namespace vexel_test
{
class LibraryFilterManagerFixture : public ::testing::Test
{
protected:
    LibraryFilterManagerFixture()
    {
        library = folders.Get ("Library");
        platform::RegistryKey (NORVELL_VEXEL::NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName());
    }

    ~LibraryFilterManagerFixture() override
    {
        manager.reset(); // before the preset manager it listens to
        NORVELL_VEXEL::VXDPresetManager::DeleteInstance();
        NORVELL_VEXEL::NorvellFindFolder::DeleteInstance();
    }

    /** Saves `project` as the user project in folder User/`name`/`name`.dat,
        with the instance's data part as it is (a project file always holds one). */
    void SaveUserProject (NORVELL_VEXEL::VXDPreset& project, const juce::String& name)
    {
        project.SaveAs (&chunks, library.getChildFile ("User").getChildFile (name).getChildFile (name + ".dat"));
    }

    /** The library scanned and the manager made, once the projects are saved. */
    void StartManager()
    {
        NORVELL_VEXEL::NorvellFindFolder::CreateInstance();
        NORVELL_VEXEL::VXDPresetManager::CreateInstance();
        manager = std::make_unique<NORVELL_VEXEL::VXDPresetFilterManager>();
        manager->Init (&chunks, NORVELL_VEXEL::VXDPresetManager::GetInstance(), 0, nullptr);
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    ScopedTestFolders folders;
    juce::File library;
    NORVELL_VEXEL::VXDParameterHandler handler { 1, folders.Get ("plugin.prefs") };
    NORVELL_VEXEL::VXDPresetChunkManager chunks { handler };
    std::unique_ptr<NORVELL_VEXEL::VXDPresetFilterManager> manager;
};

} // namespace vexel_test
