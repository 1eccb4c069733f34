// Fuzzes the two readers of the generic filter manager over a library of its
// own: the import of a bundle of presets (the frame, the bundle's kind, the
// counts and sizes, the preset files it holds) and the host chunk body (the
// preset it names, the preset file, the filter settings). A bundle either
// adds its presets inside the user folder it is named for, or fails with a
// reason and leaves the library as it was; a body is read whole or refused
// with a reason and leaves the library's files alone; nothing is ever
// written anywhere else.

#include "FuzzSeeds.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/NorvellPresetBundle.h"
#include "VXD/storage/NorvellPresetFilterManager.h"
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
constexpr int managerKind = 1;

void Require (bool condition)
{
    if (! condition)
        std::abort();
}

int Entries (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*");
}

/** The process's sandbox: data, configuration and library folders in its own
    temporary folder, one factory project in the library, a folder beside the
    library nothing may reach, and a generic filter manager over it all. */
struct Sandbox
{
    Sandbox()
    {
        const juce::File root = platform::SystemFolders::GetTemporaryFolder().getChildFile ("filter-manager-sandbox");
        library = root.getChildFile ("Library");
        outside = root.getChildFile ("Outside");
        outside.createDirectory();
        user = library.getChildFile (NorvellPreset::userValue);
        user.createDirectory();
        setenv ("VEXEL_DATA_DIR", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        setenv ("VEXEL_CONFIG_DIR", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        platform::RegistryKey (NorvellFindFolder::registryKeyPath).SetStringValue ("LIB_PATH", library.getFullPathName());
        juce::MessageManager::getInstance();
        VXDPreset project (nullptr, library);
        project.SetId ("F_seed");
        project.Rename ("Seed");
        project.SaveAs (&chunks, library.getChildFile (NorvellPreset::factoryValue).getChildFile ("Seed").getChildFile ("Seed.dat"));
        NorvellFindFolder::CreateInstance();
        VXDPresetManager::CreateInstance();
        manager.Initialise (&chunks, VXDPresetManager::GetInstance(), managerKind);
    }

    juce::File library, outside, user;
    VXDParameterHandler handler { 1, platform::SystemFolders::GetTemporaryFolder().getChildFile ("fuzz.prefs") };
    VXDPresetChunkManager chunks { handler };
    NorvellPresetFilterManager manager;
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
    auto& library = *VXDPresetManager::GetInstance();
    const int before = library.GetPresetCount();

    juce::MemoryInputStream bundle (data, size, false);
    juce::String error;
    const bool read = sandbox.manager.ImportPresets (bundle, "Fuzzed", nullptr, &error);
    const int imported = library.GetPresetCount() - before;
    Require (read || error.isNotEmpty());
    Require (read || (imported == 0 && Entries (sandbox.user) == 0));
    // "Factory" and "User" in the library, at most the bundle's folder in "User", nothing beside it.
    Require (Entries (sandbox.library) == 2 && Entries (sandbox.user) <= 1 && Entries (sandbox.outside) == 0);

    // The next input starts from the library as it was.
    std::vector<NorvellPreset*> records;
    for (const auto& id : library.GetIds())
        if (NorvellPreset* record = library.FindInLibrary (id); record != nullptr && record->IsUser())
            records.push_back (record);
    for (auto* record : records)
        library.DeletePreset (record, false);
    for (const auto& entry : juce::RangedDirectoryIterator (sandbox.user, false, "*", juce::File::findFilesAndDirectories))
        entry.getFile().deleteRecursively();

    juce::MemoryInputStream body (data, size, false);
    error.clear();
    Require (sandbox.manager.ReadHostChunk (body, &error) || error.isNotEmpty());
    Require (library.GetPresetCount() == before && Entries (sandbox.user) == 0 && Entries (sandbox.outside) == 0);
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    // Bundles the writer makes, of one and of two projects, and the bodies
    // the manager writes with and without filter settings.
    Sandbox& sandbox = GetSandbox();
    const juce::File folder = platform::SystemFolders::GetTemporaryFolder().getChildFile ("seed-bundle");
    std::vector<std::unique_ptr<VXDPreset>> projects;
    for (const char* name : { "One", "Two" })
    {
        auto project = std::make_unique<VXDPreset> (nullptr, folder);
        project->SetId (juce::String ("U_") + name);
        project->Rename (name);
        project->SetTrackAttribute (2, "Drum", "Snare Drum", false);
        project->SaveAs (&sandbox.chunks, folder.getChildFile (name).getChildFile (juce::String (name) + ".dat"));
        projects.push_back (std::move (project));
    }
    for (size_t count = 1; count <= projects.size(); ++count)
    {
        std::vector<const NorvellPreset*> presets;
        for (size_t i = 0; i < count; ++i)
            presets.push_back (projects[i].get());
        juce::MemoryOutputStream written;
        juce::String error;
        if (NorvellPresetBundle::Write (written, managerKind, presets, nullptr, error))
            seeds.push_back (Bytes (written));
    }

    juce::MemoryOutputStream plain;
    if (sandbox.manager.WriteHostChunk (plain))
        seeds.push_back (Bytes (plain));
    sandbox.manager.SetFilterKey (1, "Style");
    sandbox.manager.SetFilterValues (1, { "House", "Techno" });
    juce::MemoryOutputStream filtered;
    if (sandbox.manager.WriteHostChunk (filtered))
        seeds.push_back (Bytes (filtered));
}
