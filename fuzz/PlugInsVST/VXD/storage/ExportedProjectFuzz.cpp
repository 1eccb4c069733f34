// Fuzzes the import of an exported project file into a library of its own:
// the frame, the embedded preset file, the samples and the author image with
// the names they are written under. An import either adds its projects, each
// inside a folder of its own under "User", or fails with a reason and leaves
// the library as it was; nothing is ever written anywhere else.

#include "FuzzSeeds.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/VXDExportedProject.h"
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
        const juce::File root = platform::SystemFolders::GetTemporaryFolder().getChildFile ("import-sandbox");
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

    int Entries (const juce::File& folder) const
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
    const bool read = VXDExportedProject::Read (in, "Fuzzed", manager, nullptr, imported, error);
    Require (read || error.isNotEmpty());
    Require (read || (manager.GetPresetCount() == before && sandbox.Entries (user) == 0));
    Require (read || imported == 0);
    // Only "User" in the library, nothing beside it.
    Require (sandbox.Entries (sandbox.library) == 1 && sandbox.Entries (sandbox.outside) == 0);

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
    // Exports the writer makes, and older frames with a sample entry and an
    // image (names with sub-folders, and ones that must not be written).
    GetSandbox();
    const juce::File folder = platform::SystemFolders::GetTemporaryFolder().getChildFile ("seed-project");
    VXDParameterHandler handler (1, folder.getChildFile ("seed.prefs"));
    VXDPresetChunkManager chunks (handler);
    VXDPreset project (nullptr, folder);
    project.SetId ("U_seed");
    project.Rename ("Seed");
    project.SetTrackAttribute (3, "Generator", "Sample", false);
    const juce::File file = folder.getChildFile ("Seed.dat");
    project.SaveAs (&chunks, file);
    const juce::File sample = folder.getChildFile ("snare.aif");
    sample.replaceWithText ("FORM sample bytes");
    chunks.GetSamples().GetTrackSampleMap (4)[VXDExportedProject::firstLayerInstance] = { -1, sample.getFullPathName(), false, false, true };

    juce::MemoryOutputStream exported;
    juce::String error;
    if (VXDExportedProject::Write (exported, project, &chunks, &chunks.GetSamples(), nullptr, error))
        seeds.push_back (Bytes (exported));

    juce::MemoryBlock projectFile;
    file.loadFileAsData (projectFile);
    for (const char* name : { "Audio\\Drum4\\Layer1\\snare.aiff", "..\\escape.wav" })
    {
        juce::MemoryOutputStream legacy;
        legacy.writeString ("DUB_start");
        legacy.writeInt (1);
        legacy.writeInt (1);
        legacy.writeString ("U_seed");
        legacy.writeInt ((int) projectFile.getSize());
        legacy.write (projectFile.getData(), projectFile.getSize());
        for (int l = 0; l < VXDExportedProject::layerCount; ++l)
        {
            legacy.writeInt (3);
            legacy.writeInt (l);
            legacy.writeInt (l == 0 ? 4 : 0);
            if (l == 0)
            {
                legacy.writeString (name);
                legacy.write ("RIFF", 4);
            }
        }
        legacy.writeString (VXDExportedProject::authorImageTag);
        legacy.writeInt (3);
        legacy.writeString ("face.png");
        legacy.write ("png", 3);
        legacy.writeString ("EDM_end");
        seeds.push_back (Bytes (legacy));
    }
}
