/*
 * Derives the offered controls from three flags and a name: sound-designer mode grants saving,
 * author, combos, kit name and marks, while deleting depends on the library project alone.
 */
#include "ProjectActionRules.h"

namespace NORVELL_VEXEL
{
ProjectActionRules::Availability ProjectActionRules::Decide (bool currentIsUserPreset, const juce::String& currentFactUser,
                                                             bool libraryIsUserPreset, bool soundDesignerMode)
{
    Availability a;
    a.touchUserControls = ! soundDesignerMode;
    a.save = soundDesignerMode || currentIsUserPreset;
    a.authorAndCombos = a.save;
    a.deleteProject = libraryIsUserPreset;
    // The comparison is case-sensitive, so just the exact text "Factory" locks the kit name.
    a.kitName = soundDesignerMode || currentFactUser != "Factory";
    a.marks = soundDesignerMode;
    return a;
}

} // namespace NORVELL_VEXEL
