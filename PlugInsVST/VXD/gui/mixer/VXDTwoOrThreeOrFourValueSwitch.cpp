/*
 * Runs a lever switch that shows one picture for each position. The constructor loads the pictures
 * of the chosen kind, and their number then limits the position everywhere else. A press or a drag
 * goes through PositionAt to SetIndex, which stores the position, repaints and, when asked, tells
 * the listener.
 */
#include "VXDTwoOrThreeOrFourValueSwitch.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
using vexel_resources::LoosePicture;

VXDTwoOrThreeOrFourValueSwitch::VXDTwoOrThreeOrFourValueSwitch (VXDTwoOrThreeOrFourValueSwitchListener* switchListener, int switchId, Kind switchKind)
    : listener (switchListener), id (switchId), kind (switchKind)
{
    const auto load = [this] (LoosePicture first, int count) {
        for (int i = 0; i < count; ++i)
            pictures.push_back (EmbeddedPictures::Load ((LoosePicture) ((int) first + i)));
    };
    switch (kind)
    {
        case Kind::switch2Vertical: load (LoosePicture::fxSwitch2VerticalUp, 2); break;
        case Kind::switch2Horizontal: load (LoosePicture::fxSwitch2HorizontalLeft, 2); break;
        case Kind::switch3: load (LoosePicture::fxSwitch3First, 3); break;
        default: load (LoosePicture::fxSwitch4First, 4); break;
    }
    // Each kind loads at least two pictures, so front() exists even when the picture itself is not
    // valid; the size is then left unset.
    if (pictures.front().isValid())
        setSize (pictures.front().getWidth(), pictures.front().getHeight());
}

int VXDTwoOrThreeOrFourValueSwitch::PositionCount (Kind kind) noexcept
{
    return kind == Kind::switch3 ? 3 : (kind == Kind::switch4 ? 4 : 2);
}

int VXDTwoOrThreeOrFourValueSwitch::PositionAt (Kind kind, int x, int y, int width, int height) noexcept
{
    const float h = (float) height;
    switch (kind)
    {
        // Four equal bands counted from the top: at height 80, y 45 gives 45 / 20 = 2.25, so
        // position 2. The height test avoids a division by zero, and the clamp handles a drag
        // beyond either end.
        case Kind::switch4: return height > 0 ? std::clamp ((int) ((float) y / (h * 0.25f)), 0, 3) : 0;
        case Kind::switch3: return (float) y > 2.0f * h / 3.0f ? 2 : ((float) y >= h / 3.0f ? 1 : 0);
        // The lever up is position 1 of a vertical pair; right is 1 of a horizontal one.
        case Kind::switch2Vertical: return (float) y < h / 2.0f ? 1 : 0;
        default: return (float) x >= (float) width / 2.0f ? 1 : 0;
    }
}

void VXDTwoOrThreeOrFourValueSwitch::SetIndex (int newPosition, bool notify)
{
    position = std::clamp (newPosition, 0, GetPositionCount() - 1);
    repaint();
    if (notify && listener != nullptr)
        listener->OnSwitchChanged (id, parameterId, position);
}

// A drag repeats the press, so the listener is called for each drag event, even when the position
// has not changed.
void VXDTwoOrThreeOrFourValueSwitch::mouseDown (const juce::MouseEvent& e) { SetIndex (PositionAt (kind, e.x, e.y, getWidth(), getHeight()), true); }
void VXDTwoOrThreeOrFourValueSwitch::mouseDrag (const juce::MouseEvent& e) { mouseDown (e); }

void VXDTwoOrThreeOrFourValueSwitch::paint (juce::Graphics& g)
{
    // A vertical pair's picture 0 is the lever up, which is position 1.
    const int picture = kind == Kind::switch2Vertical ? 1 - position : position;
    const juce::Image& shown = pictures[(size_t) std::clamp (picture, 0, GetPositionCount() - 1)];
    if (shown.isValid())
        g.drawImage (shown, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace NORVELL_VEXEL
