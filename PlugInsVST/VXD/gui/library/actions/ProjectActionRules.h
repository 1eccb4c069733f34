#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Which project actions of the library screen are offered: by whether the
    current and the library project are user presets, the current project's
    "Fact_User" and sound-designer mode (parameter 3828 not 0), in which the
    controls that stay enabled keep the state they were built with. */
class ProjectActionRules
{
public:
    struct Availability
    {
        /** Set only outside sound-designer mode: SAVE, the author label and the style and bank combos. */
        bool touchUserControls = true;
        bool save = false;
        bool authorAndCombos = false;
        bool deleteProject = false;
        bool kitName = false;
        /** The factory and second-library toggles are shown. */
        bool marks = false;
    };

    static Availability Decide (bool currentIsUserPreset, const juce::String& currentFactUser, bool libraryIsUserPreset,
                                bool soundDesignerMode);

    static constexpr const char* imageChooserTitle = "Please select an image file";
    static constexpr const char* imagePatterns = "*.png;*.bmp;*.jpg;*.gif";
    static constexpr const char* secondLibraryTag = "KTL";

    ProjectActionRules() = delete;
};

} // namespace NORVELL_VEXEL
