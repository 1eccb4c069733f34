/*
 * Lets an icon receive drags from other icons and passes the drop to the listener. JUCE asks
 * isInterestedInDragSource first and sends enter, exit and drop only to a target that agreed. The
 * dragOver flag is set on enter and cleared on exit or drop, and paintButton tints the icon while
 * it is set.
 */
#include "DrumSetIconDropTarget.h"

#include "VXDDrumsDroppedListener.h"

namespace NORVELL_VEXEL
{
DrumSetIconDropTarget::DrumSetIconDropTarget (NJGuiInterface* gui, int drum, const juce::String& name, int iconIndex,
                                              VXDDrumsDroppedListener* listener, bool noteListening)
    : DrumSetIcon (gui, drum, name, iconIndex, listener, 0.0f, noteListening)
{
}

bool DrumSetIconDropTarget::Accepts (int iconIndex, const juce::String& description)
{
    return iconIndex != 0 ? description == drumsDescription : description == kitDescription;
}

bool DrumSetIconDropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return Accepts (GetIconIndex(), details.description.toString());
}

void DrumSetIconDropTarget::itemDragEnter (const SourceDetails& details)
{
    dragOver = true;
    // A kit drag only tints the icon; the listener hears of drums alone.
    if (details.description.toString() == drumsDescription && GetDroppedListener() != nullptr)
        GetDroppedListener()->DragEntered (true, GetDrum());
    repaint();
}

void DrumSetIconDropTarget::itemDragExit (const SourceDetails&)
{
    dragOver = false;
    repaint();
}

void DrumSetIconDropTarget::itemDropped (const SourceDetails& details)
{
    // The source is held weakly and may be gone by now. The cast then gives null, and only the
    // tint is cleared.
    if (auto* source = dynamic_cast<DrumSetIcon*> (details.sourceComponent.get()); source != nullptr && GetDroppedListener() != nullptr)
    {
        const juce::String description = details.description.toString();
        // The target drum comes first, then the source drum, then 2 for copy or 3 for swap.
        if (description == drumsDescription)
            GetDroppedListener()->DrumDropped (GetDrum(), source->GetDrum(), source->GetDragMode());
        else if (description == kitDescription)
            GetDroppedListener()->KitDropped();
    }
    dragOver = false;
    repaint();
}

void DrumSetIconDropTarget::paintButton (juce::Graphics& g, bool over, bool down)
{
    DrumSetIcon::paintButton (g, over, down);
    // Painted after the picture, so the tint lies over it.
    if (dragOver)
    {
        g.setColour (juce::Colour (255, 165, 0).withAlpha (0.4f));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    }
}

} // namespace NORVELL_VEXEL
