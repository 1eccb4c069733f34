/*
 * Shows the mixer view on the upper screen only while the mixer is the page asked for. Each Show
 * call lets the base class record the page first, then ShowShownPage reads it back, so that order
 * must stay.
 */
#include "MixerTopScreenPages.h"

namespace NORVELL_VEXEL
{
MixerTopScreenPages::MixerTopScreenPages (NJGuiInterface* gui) : mixerView (gui)
{
    // The empty frame lets clicks through; the mixer takes its own.
    setInterceptsMouseClicks (false, true);
    // Added hidden; a later Show call decides its visibility.
    addChildComponent (mixerView);
}

void MixerTopScreenPages::ShowStudio()
{
    EmptyTopScreenPages::ShowStudio();
    ShowShownPage();
}

void MixerTopScreenPages::ShowMixer()
{
    EmptyTopScreenPages::ShowMixer();
    ShowShownPage();
}

void MixerTopScreenPages::ShowLibrary()
{
    EmptyTopScreenPages::ShowLibrary();
    ShowShownPage();
}

void MixerTopScreenPages::ShowStudioEditLayout()
{
    EmptyTopScreenPages::ShowStudioEditLayout();
    ShowShownPage();
}

void MixerTopScreenPages::SetKitPreset (NorvellPreset* preset)
{
    EmptyTopScreenPages::SetKitPreset (preset);
    // The kit is passed on even while the mixer is hidden.
    mixerView.SetKitPreset (preset);
}

void MixerTopScreenPages::ShowShownPage() { mixerView.setVisible (GetShownPage() == mixer); }

void MixerTopScreenPages::resized() { mixerView.setBounds (getLocalBounds()); }

} // namespace NORVELL_VEXEL
