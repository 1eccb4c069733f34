/*
 * Paints the box behind the file rows itself, so the list's own background is made fully
 * transparent.
 */
#include "VXDSampleListComponent.h"

#include "BrowserColours.h"

namespace NORVELL_VEXEL
{
VXDSampleListComponent::VXDSampleListComponent (juce::DirectoryContentsList& contents) : juce::FileListComponent (contents)
{
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffff));
}

void VXDSampleListComponent::paint (juce::Graphics& g)
{
    g.setColour (BrowserColours::background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), BrowserColours::cornerSize);
    // The square strip fills in the top corners, leaving the bottom ones rounded.
    g.fillRect (0, 0, getWidth(), 20);
}

} // namespace NORVELL_VEXEL
