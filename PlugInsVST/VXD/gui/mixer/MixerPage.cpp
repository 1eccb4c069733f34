#include "MixerPage.h"

namespace NORVELL_VEXEL
{
MixerPage::MixerPage (NJGuiInterface* gui) : mixerView (gui)
{
    // The page itself lets clicks through; the mixer takes its own.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (mixerView);
}

void MixerPage::SetKitPreset (NorvellPreset* preset)
{
    TopPanelPage::SetKitPreset (preset);
    mixerView.SetKitPreset (preset);
}

void MixerPage::resized() { mixerView.setBounds (getLocalBounds()); }

} // namespace NORVELL_VEXEL
