#pragma once

#include "DrumIconPath.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPreset;

/** Finds and loads the picture of a drum: the stem paths of DrumIconPath
    tried in turn in the icons folder (the default set is written there from
    the plug-in's own pictures when it is missing), each file decoded once
    through the toolkit's image cache. A picture found through the kit path
    is remembered as the track's "Drum_icon"; in sound-designer mode the
    button's tooltip shows the file. When nothing is found the user is told
    to reinstall. Message thread only. */
class DrumIconLoader
{
public:
    static constexpr const char* errorTitle = "Error";
    static constexpr const char* errorMessage = "Can not find ressource files, please reinstall the application";
    static constexpr const char* drumIconKey = "Drum_icon";

    struct Found
    {
        juce::Image image;
        juce::File file;
        bool remember = false;
    };

    /** The lookup alone, against a folder (an invalid image when nothing is found). */
    static Found Find (const juce::File& iconsFolder, const DrumIconPath::Project& project, int iconIndex, bool small);
    /** What the lookup reads of a preset's track (empty for a null preset). */
    static DrumIconPath::Project ProjectOf (const NorvellPreset* preset, int track);
    /** The whole load: `gui`, `preset` and `tooltip` may be null. */
    static juce::Image Load (NJGuiInterface* gui, int iconIndex, int track, NorvellPreset* preset, bool small,
                             juce::SettableTooltipClient* tooltip, const juce::File& iconsFolder);
    static juce::Image Load (NJGuiInterface* gui, int iconIndex, int track, NorvellPreset* preset, bool small,
                             juce::SettableTooltipClient* tooltip);
    /** "Icons" in the resources folder of the folder finder. */
    static juce::File IconsFolder();
    /** Writes the default set's files that are missing; false when one could not be written. */
    static bool InstallDefaultIcons (const juce::File& iconsFolder);

    DrumIconLoader() = delete;
};

} // namespace NORVELL_VEXEL
