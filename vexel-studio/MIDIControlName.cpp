/*
 * Shows a fixed "Name" caption beside a text that SetText replaces.
 */
#include "MIDIControlName.h"

#include "EditorColours.h"
#include "StudioImages.h"

namespace NORVELL_STUDIO
{
using vexel_studio_resources::StudioPicture;

MIDIControlName::MIDIControlName()
    : MIDIControlItemComponent (StudioImages::Get (StudioPicture::rowImage), StudioImages::Get (StudioPicture::rowHoverImage)),
      title ("name_label", "Name", juce::Colour (EditorColours::title)),
      value ("name_val_label", "val", juce::Colour (EditorColours::value))
{
    addAndMakeVisible (title);
    addAndMakeVisible (value);
    // The caption ends at 10 + 95 = 105, where the value starts; the height comes from the row
    // picture through the base constructor.
    title.setBounds (10, 0, 95, getHeight());
    value.setBounds (105, 0, 115, getHeight());
}

void MIDIControlName::SetText (const juce::String& text)
{
    // Set silently, since the text is shown and not entered here.
    value.setText (text, juce::dontSendNotification);
}

} // namespace NORVELL_STUDIO
