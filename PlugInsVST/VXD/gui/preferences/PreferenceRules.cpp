/*
 * Pure functions that turn the page's raw float parameters into a model number and display texts;
 * results depend on the arguments alone.
 */
#include "PreferenceRules.h"

namespace NORVELL_VEXEL
{
int PreferenceRules::ModelForChoice (float choice) noexcept
{
    // Exact comparison: 2 or 0.5 falls through to -1, on which the page writes no model.
    if (choice == 0.0f)
        return 0;
    if (choice == 1.0f)
        return 1;
    return -1;
}

juce::String PreferenceRules::PortName (float instanceNumber)
{
    return juce::String::formatted (portNameFormat, (int) instanceNumber);
}

juce::StringArray PreferenceRules::SendMidiTexts (float syncMode, float instanceNumber, bool portExists)
{
    // The cast truncates, so 2.7 counts as mode 2; in other modes portExists is ignored.
    if ((int) syncMode != portNamingSyncMode)
        return { "Yes", "No" };
    const juce::String port = PortName (instanceNumber);
    const juce::String tail = portExists ? "Uses \"" + port + "\" to record the Midi"
                                         : "#### WOULD USE \"" + port + "\" BUT THE PORT DOESN'T EXIST ####";
    return { "Yes: " + tail, "No: " + tail };
}

juce::String PreferenceRules::LibraryPathText (const juce::String& volumeLabel, const juce::String& fullPath)
{
    return volumeLabel.isNotEmpty() ? volumeLabel + ":" + fullPath : fullPath;
}

} // namespace NORVELL_VEXEL
