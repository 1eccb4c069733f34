#pragma once

#include "VXD/parameters/ParameterId.h"
#include "NorvellPresetBundle.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetManager;
class NorvellProgressListener;
class VXDPresetChunkInterface;
class VXDProjectSamples;

/** The exported project file (".vxk"): one project's preset file, the
    sample files of its Sample tracks and its author image, framed by start
    and end texts. Older exports (".vxe", ".vxs", ".vxq") are read the same
    way.

    Writing makes a copy of the current project in memory, under a new id,
    that refers to its samples beside it, so the file carries everything the
    project plays and nothing else is written: no file of the library or of
    this machine's folders, no path of this machine in the file. The user's
    files and the instance's sample entries are left as they were.

    Reading puts each project into a new folder of its own under the
    library's "User" folder. Every name the file holds stays inside that
    folder: no absolute path, no "..", no "." and no drive letter; a sample
    may name sub-folders, an author image only a file. A name that breaks
    this is not written (its bytes are read past). An import that cannot be
    read to its end marker leaves the library as it was: the folders and
    records it made are removed again. */
class VXDExportedProject
{
public:
    // The frame of a bundle of presets.
    static constexpr const char* startMarker = NorvellPresetBundle::startMarker;
    static constexpr const char* endMarker = NorvellPresetBundle::endMarker;
    static constexpr const char* samplesBeginMarker = "SAMPLES_EXPORT_BEGIN";
    static constexpr const char* samplesEndMarker = "SAMPLES_EXPORT_END";
    static constexpr const char* authorImageTag = "AUTHOR_IMAGE_TAG";
    static constexpr const char* authorImageKey = "PresetAuthorImage";
    static constexpr const char* exportExtension = ".vxk";
    static constexpr const char* exportFilter = "*.vxk";
    static constexpr const char* importFilter = "*.vxq;*.vxs;*.vxe;*.vxk";
    static constexpr const char* audioFolder = "Audio";
    static constexpr int formatVersion = 1;
    static constexpr int layerCount = 6;
    static constexpr int firstLayerInstance = 56;
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int maxTextBytes = 4096;
    static constexpr int maxProjects = 256;
    static constexpr int maxNameComponents = 16;
    static constexpr int copyBufferBytes = 16384;

    /** True for `marker` itself and for the texts older exports frame with. */
    static bool IsFrameText (const juce::String& text, const char* marker);

    /** The file a name from an exported project stands for inside `folder`
        (`\` read as `/`); false when it would lie anywhere else, or names
        sub-folders without `allowSubfolders`. */
    static bool ConfinedTarget (const juce::File& folder, const juce::String& name, bool allowSubfolders, juce::File& target);

    /** The export of `current` (the instance's project, `chunk` holding its
        state, `samples` its sample maps). False with `error` set when the
        project or a sample it carries cannot be written or read. */
    static bool Write (juce::OutputStream& stream, NorvellPreset& current, VXDPresetChunkInterface* chunk,
                       VXDProjectSamples* samples, NorvellProgressListener* progress, juce::String& error);

    /** Reads one exported project file into the library of `manager`, the
        new projects named from `name`. True when it was read to its end
        marker; `imported` gets the projects added. False with `error` set,
        and nothing left in the library, otherwise. */
    static bool Read (juce::InputStream& stream, const juce::String& name, NorvellPresetManager& manager,
                      NorvellProgressListener* progress, int& imported, juce::String& error);

    VXDExportedProject() = delete;
};

} // namespace NORVELL_VEXEL
