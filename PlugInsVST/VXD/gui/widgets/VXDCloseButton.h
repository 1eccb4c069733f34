#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The small cross that closes a popup (component name "CloseButton"): the
    10 x 10 close picture in a colour, brighter when hovered and brighter
    still when pressed. Escape is its shortcut. */
class VXDCloseButton : public juce::ImageButton
{
public:
    static constexpr const char* componentName = "CloseButton";
    static constexpr float hoverBrightening = 0.2f;
    static constexpr float pressBrightening = 0.4f;

    explicit VXDCloseButton (juce::Colour colour);

    /** Gives the button the Escape key, or takes every shortcut away. */
    void SetEscapeShortcut (bool on);
};

} // namespace NORVELL_VEXEL
