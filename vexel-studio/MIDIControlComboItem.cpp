/*
 * Builds a row from a title and a list, and passes the user's choice on to the row's listener.
 * Setters change the row silently, so filling an editor from code does not come back as if the
 * user had chosen something.
 */
#include "MIDIControlComboItem.h"

#include "EditorColours.h"
#include "StudioImages.h"

namespace NORVELL_STUDIO
{
using vexel_studio_resources::StudioPicture;

MIDIControlComboItem::MIDIControlComboItem (MIDIControlComboItemListener& rowListener, const juce::String& titleText, bool bottomRow)
    : MIDIControlItemComponent (StudioImages::Get (bottomRow ? StudioPicture::bottomRowImage : StudioPicture::rowImage),
                                StudioImages::Get (bottomRow ? StudioPicture::bottomRowHoverImage : StudioPicture::rowHoverImage)),
      title ("label", titleText, juce::Colour (EditorColours::title)),
      list ("type"),
      listener (rowListener)
{
    addAndMakeVisible (title);
    addAndMakeVisible (list);
    list.addListener (this);
    // The base constructor has already sized the row from its picture, so getHeight() is valid
    // here. The title ends at 10 + 95 = 105, where the list begins.
    title.setBounds (10, 0, 95, getHeight());
    list.setBounds (105, 0, 115, getHeight());
}

MIDIControlComboItem::~MIDIControlComboItem()
{
    list.removeListener (this);
}

void MIDIControlComboItem::SelectId (int id)
{
    list.setSelectedId (id, juce::dontSendNotification);
}

void MIDIControlComboItem::SetTitle (const juce::String& text)
{
    title.setText (text, juce::dontSendNotification);
}

void MIDIControlComboItem::comboBoxChanged (juce::ComboBox* box)
{
    // The row passes itself along, so one listener can serve several rows and tell them apart.
    listener.ComboChanged (this, box->getSelectedId());
    // The list's popup lay over the window beyond this row: that area is drawn afresh.
    if (auto* top = getTopLevelComponent())
        top->repaint();
}

} // namespace NORVELL_STUDIO
