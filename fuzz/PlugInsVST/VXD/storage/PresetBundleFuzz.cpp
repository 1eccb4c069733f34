// Fuzzes the import of a bundle of presets into a library of its own: the
// frame, the bundle's kind, the count and the sizes, and the preset files it
// holds. A bundle either adds its presets inside the user folder it is named
// for, or fails with a reason and leaves the library as it was; nothing is
// ever written anywhere else.

#include "FuzzSeeds.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/NorvellPresetBundle.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "platform/folders/RegistryKey.h"
#include "platform/folders/SystemFolders.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

using namespace NORVELL_VEXEL;

namespace
{
constexpr int bundleKind = 1;

void Require (bool condition)
{
    if (! condition)
        std::abort();
}

/** The process's sandbox: data, configuration and library folders in its
    own temporary folder, and a folder beside the library nothing may reach. */
struct Sandbox
{
    Sandbox()
    {
        const juce::File root = platform::SystemFolders::GetTemporaryFolder().getChildFile ("bundle-sandbox");
        library = root.getChildFile ("Library");
        outside = root.getChildFile ("Outside");
        outside.createDirectory();
        library.getChildFile (NorvellPreset::userValue).createDirectory();
        setenv ("VEXEL_DATA_DIR", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        setenv ("VEXEL_CONFIG_DIR", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName());
        juce::MessageManager::getInstance();
        NorvellFindFolder::CreateInstance();
        VXDPresetManager::CreateInstance();
    }

    static int Entries (const juce::File& folder)
    {
        return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*");
    }

    juce::File library, outside;
};

Sandbox& GetSandbox()
{
    static Sandbox sandbox;
    return sandbox;
}

std::vector<uint8_t> Bytes (const juce::MemoryOutputStream& out)
{
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return { data, data + out.getDataSize() };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Sandbox& sandbox = GetSandbox();
    auto& manager = *VXDPresetManager::GetInstance();
    const juce::File user = sandbox.library.getChildFile (NorvellPreset::userValue);
    const int before = manager.GetPresetCount();

    juce::MemoryInputStream in (data, size, false);
    int imported = 0;
    juce::String error;
    const bool read = NorvellPresetBundle::Read (in, bundleKind, "Fuzzed", manager, nullptr, imported, error);
    Require (read || error.isNotEmpty());
    Require (read || (manager.GetPresetCount() == before && Sandbox::Entries (user) == 0));
    Require (read || imported == 0);
    Require (! read || manager.GetPresetCount() == before + imported);
    // Only "User" in the library, and at most the bundle's own folder in it; nothing beside it.
    Require (Sandbox::Entries (sandbox.library) == 1 && Sandbox::Entries (sandbox.outside) == 0);
    Require (Sandbox::Entries (user) <= 1);

    // The next input starts from an empty library.
    std::vector<NorvellPreset*> records;
    for (const auto& id : manager.GetIds())
        records.push_back (manager.FindInLibrary (id));
    for (auto* record : records)
        manager.DeletePreset (record, false);
    for (const auto& entry : juce::RangedDirectoryIterator (user, false, "*", juce::File::findFilesAndDirectories))
        entry.getFile().deleteRecursively();
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    // Bundles the writer makes, of one and of two projects.
    GetSandbox();
    const juce::File folder = platform::SystemFolders::GetTemporaryFolder().getChildFile ("seed-bundle");
    VXDParameterHandler handler (1, folder.getChildFile ("seed.prefs"));
    VXDPresetChunkManager chunks (handler);
    std::vector<std::unique_ptr<VXDPreset>> projects;
    for (const char* name : { "One", "Two" })
    {
        auto project = std::make_unique<VXDPreset> (nullptr, folder);
        project->SetId (juce::String ("U_") + name);
        project->Rename (name);
        project->SetTrackAttribute (2, "Drum", "Snare Drum", false);
        project->SaveAs (&chunks, folder.getChildFile (name).getChildFile (juce::String (name) + ".dat"));
        projects.push_back (std::move (project));
    }
    for (size_t count = 1; count <= projects.size(); ++count)
    {
        std::vector<const NorvellPreset*> presets;
        for (size_t i = 0; i < count; ++i)
            presets.push_back (projects[i].get());
        juce::MemoryOutputStream bundle;
        juce::String error;
        if (NorvellPresetBundle::Write (bundle, bundleKind, presets, nullptr, error))
            seeds.push_back (Bytes (bundle));
    }
}
