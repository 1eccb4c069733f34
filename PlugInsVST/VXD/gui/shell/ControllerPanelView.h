#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The picture of the controller between the two screens, in the model the
    editor shows; the controller panel implements it. */
class ControllerPanelView : public juce::Component
{
public:
    /** The panel's size for a model: 890 x 665 (full-size), 888 x 559 (small). */
    static juce::Rectangle<int> SizeFor (int model) noexcept
    {
        return model == 1 ? juce::Rectangle<int> (0, 0, 888, 559) : juce::Rectangle<int> (0, 0, 890, 665);
    }

    virtual void SetKitPreset (NorvellPreset* preset) = 0;
    /** The hidden light look: the full-size panel's texts turn dark or light. */
    virtual void ToggleLightLook() = 0;
};

} // namespace NORVELL_VEXEL
