#pragma once

#include "VXD/gui/views/common/ViewPictures.h"
#include "VXD/gui/widgets/DragKinds.h"
#include "VXD/gui/widgets/VXDDraggableImageButton.h"

namespace NORVELL_VEXEL
{
/** A page key of the sequencer tool bar: shows its 16 steps, fires on mouse
    down, lies in radio group 1, and dragged onto another page key copies
    (or with Ctrl swaps) the page's steps. */
class VXDDraggableIconButton : public VXDDraggableImageButton
{
public:
    static constexpr int radioGroup = 1;

    VXDDraggableIconButton (NJGuiInterface* gui, int page)
        : VXDDraggableImageButton (gui, DragKinds::sequencerPart, page, {}, ViewPictures::PageButton (page))
    {
        setTriggeredOnMouseDown (true);
        setRadioGroupId (radioGroup, juce::dontSendNotification);
    }
};

} // namespace NORVELL_VEXEL
