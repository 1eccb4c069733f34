#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetFilterManager;

/** Deletes a project of the library: its file always, and with its whole
    folder (the samples in its "Audio" folder with it) only when that folder
    is a project folder strictly inside the library's User folder, so no
    name or stored path can reach a factory project, the User folder itself
    or anything outside the library. */
class ProjectDeletion
{
public:
    static constexpr const char* audioFolderName = "Audio";

    /** The project's folder that a whole-folder delete would remove; no file
        when it would remove only the project file. */
    static juce::File DeletableFolder (const NorvellPreset& preset, const juce::File& libraryFolder);
    /** The project's samples folder (<project folder>/Audio). */
    static juce::File AudioFolder (const NorvellPreset& preset);

    /** Removes the project from the library (its file deleted, with the
        manager's event) and, with `wholeFolder`, its deletable folder. */
    static void Delete (NorvellPresetFilterManager& manager, NorvellPreset* preset, bool wholeFolder);

    ProjectDeletion() = delete;
};

} // namespace NORVELL_VEXEL
