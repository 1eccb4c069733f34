#include "VXDPresetBrowserList.h"

#include "BrowserColours.h"

namespace NORVELL_VEXEL
{
VXDPresetBrowserList::VXDPresetBrowserList() : listBox ("Preset Browser List", this)
{
    listBox.setMultipleSelectionEnabled (true);
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffff));
    addAndMakeVisible (listBox);
}

VXDPresetBrowserList::~VXDPresetBrowserList() { listBox.setModel (nullptr); }

juce::Component* VXDPresetBrowserList::refreshComponentForRow (int, bool, juce::Component* existing)
{
    // Plain lists paint their rows; a row component left over is not theirs to keep.
    delete existing;
    return nullptr;
}

void VXDPresetBrowserList::paint (juce::Graphics& g)
{
    g.setColour (BrowserColours::background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), BrowserColours::cornerSize);
}

void VXDPresetBrowserList::resized() { listBox.setBounds (getLocalBounds()); }

} // namespace NORVELL_VEXEL
