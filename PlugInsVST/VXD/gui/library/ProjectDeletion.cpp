/*
 * Works out which folder may go with a library project, and deletes the project through the
 * manager before any folder is removed from disk.
 */
#include "ProjectDeletion.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetFilterManager.h"
#include "VXD/storage/NorvellPresetManager.h"
#include "VXD/storage/PresetFileName.h"

namespace NORVELL_VEXEL
{
juce::File ProjectDeletion::DeletableFolder (const NorvellPreset& preset, const juce::File& libraryFolder)
{
    if (libraryFolder == juce::File() || ! preset.IsUser())
        return {};
    const juce::File user = libraryFolder.getChildFile (NorvellPreset::userValue);
    const juce::File folder = preset.GetFolder();
    // Both tests count: the folder must lie in User and the file in that folder, so mismatched
    // paths yield no folder. A symbolic link is refused, as its target may lie elsewhere.
    if (! PresetFileName::IsInside (folder, user) || ! PresetFileName::IsInside (preset.GetFile(), folder) || folder.isSymbolicLink())
        return {};
    return folder;
}

juce::File ProjectDeletion::AudioFolder (const NorvellPreset& preset) { return preset.GetFolder().getChildFile (audioFolderName); }

void ProjectDeletion::Delete (NorvellPresetFilterManager& manager, NorvellPreset* preset, bool wholeFolder)
{
    if (preset == nullptr)
        return;
    juce::File folder;
    if (wholeFolder && manager.GetPresetManager() != nullptr)
        folder = DeletableFolder (*preset, manager.GetPresetManager()->GetFolders().GetLibraryFolder());
    // Taken before the manager lets the preset go.
    manager.DeletePreset (preset, true);
    // An empty File here means only the project file goes. Passing false keeps the recursion from
    // following symbolic links.
    if (folder != juce::File())
        folder.deleteRecursively (false);
}

} // namespace NORVELL_VEXEL
