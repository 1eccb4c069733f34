/*
 * Hosts the settings panel as a child of the page.
 */
#include "VXDPreferencesPanel.h"

namespace NORVELL_VEXEL
{
VXDPreferencesPanel::VXDPreferencesPanel (NJGuiInterface* gui, NorvellPresetManager* presetManager,
                                          VXDPreferencesComp::PortQuery portExists)
    : preferences (gui, presetManager, std::move (portExists))
{
    addAndMakeVisible (preferences);
}

// Width is fixed; a page lower than 6 pixels gives height 0, not a negative one.
void VXDPreferencesPanel::resized() { preferences.setBounds (4, 6, 735, juce::jmax (0, getHeight() - 6)); }

} // namespace NORVELL_VEXEL
