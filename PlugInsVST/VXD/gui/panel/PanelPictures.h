#pragma once

#include "VXD/gui/widgets/SwitchButtonPictures.h"

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The panel's pictures from the image registry, for the skin and
    controller model the editor shows now. */
class PanelPictures
{
public:
    static constexpr int none = -1;

    static juce::Image Get (NJGuiInterface* gui, int id);

    /** The registry ids of a picture button's states; `none` leaves a state without picture. */
    struct ButtonIds
    {
        int normal = none, over = none, pressed = none, on = none, onPressed = none, overOn = none;
    };
    static SwitchButtonPictures Button (NJGuiInterface* gui, const ButtonIds& ids);

    PanelPictures() = delete;
};

} // namespace NORVELL_VEXEL
