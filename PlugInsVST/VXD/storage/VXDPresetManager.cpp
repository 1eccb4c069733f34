#include "VXDPresetManager.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXDPreset.h"

namespace NORVELL_VEXEL
{
VXDPresetManager* VXDPresetManager::instance = nullptr;

namespace
{
constexpr const char* assignedParameterNames[] = { "Pitch", "Attack", "Decay", "Freq Shift", "Shift Rate", "Shift Range" };
constexpr const char* drumNames[] = {
    "", "Bass Drum", "Snare Drum", "Closed Hi-Hat", "Open Hi-Hat", "Hi-Tom", "Mid-Tom", "Low-Tom", "Crash", "Clap", "Rimshot", "Ride", "Cym",
};
} // namespace

VXDPresetManager* VXDPresetManager::CreateInstance()
{
    if (instance == nullptr)
        instance = new VXDPresetManager (*NorvellFindFolder::GetInstance());
    return instance;
}

void VXDPresetManager::DeleteInstance()
{
    delete instance;
    instance = nullptr;
}

VXDPresetManager::VXDPresetManager (NorvellFindFolder& folderFinder)
    : NorvellPresetManager (0, folderFinder)
{
    Initialise (VXDPreset::presetExtension, VXDPreset::projectType, "New_Proj");
}

VXDPresetManager::~VXDPresetManager()
{
    if (defaultProject != nullptr)
        defaultProject->GetFile().deleteFile();
}

std::unique_ptr<NorvellPreset> VXDPresetManager::CreatePresetFromFile (const juce::File& file)
{
    auto preset = std::make_unique<VXDPreset> (this, file, true);
    preset->ReadHeader();
    return preset;
}

juce::String VXDPresetManager::DefaultDrumName (int track)
{
    const int number = track + 1;
    if (number >= 1 && number <= 12)
        return drumNames[number];
    return number <= 14 ? "Perc" : "Fx";
}

NorvellPreset* VXDPresetManager::GetDefaultPreset (NorvellPresetChunkInterface* chunk)
{
    if (defaultProject != nullptr)
        return defaultProject.get();

    auto project = std::make_unique<VXDPreset> (this, GetFolders().GetLibraryFolder());
    for (int t = 0; t < VXDPreset::trackCount; ++t)
    {
        project->SetTrackAttribute (t, "Generator", "Sample", false);
        project->SetTrackAttribute (t, "Drum", DefaultDrumName (t), false);
        for (int k = 0; k < 6; ++k)
            project->SetTrackAttribute (t, "AssignParameter_" + juce::String (k), assignedParameterNames[k], false);
    }
    project->NorvellPreset::SetAttribute (NorvellPreset::factoryUserKey, NorvellPreset::factoryValue, false);
    project->SetId (defaultProjectId);
    project->Rename (defaultProjectId);

    const juce::File folder = GetFolders().GetTempFolder();
    folder.createDirectory();
    juce::File file;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        file = folder.getChildFile ("temp_" + juce::String ((uint32_t) juce::Random::getSystemRandom().nextInt()) + defaultFileExtension);
        if (! file.exists())
            break;
    }
    // The data part is whatever the requesting instance holds now.
    project->SaveAs (chunk, file);
    defaultProject = std::move (project);
    return defaultProject.get();
}

} // namespace NORVELL_VEXEL
