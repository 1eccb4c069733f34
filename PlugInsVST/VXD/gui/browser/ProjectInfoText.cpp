/*
 * Fills the project page's rows by asking a callback for one attribute after another, with a
 * fallback for the author and a rounded tempo.
 */
#include "ProjectInfoText.h"

namespace NORVELL_VEXEL
{
ProjectInfoText ProjectInfoText::Of (const std::function<juce::String (const juce::String&)>& attribute,
                                     const juce::String& homeFolderName)
{
    ProjectInfoText info;
    info.author = attribute ("PresetAuthor");
    if (info.author.isEmpty())
        info.author = homeFolderName;
    info.genre = attribute ("Style");
    juce::String bpm = attribute ("ProjectBPM");
    // Without a stored tempo hasBpm stays false and bpm empty.
    if (bpm.isNotEmpty())
    {
        // A stored "127.96" is shown as "128.0".
        const double x = bpm.getDoubleValue();
        // A tempo of 0 (or no number) is shown as it is stored.
        if (x != 0.0)
            bpm = juce::String::formatted ("%.01f", x);
        info.hasBpm = true;
        info.bpm = bpm;
    }
    // Factory projects take their bank from a different attribute.
    info.bank = attribute ("Fact_User") == "Factory" ? attribute ("VexelByGenreVersion") : attribute ("Bank");
    return info;
}

} // namespace NORVELL_VEXEL
