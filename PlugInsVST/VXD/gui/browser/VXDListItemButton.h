#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The disk page's ".." button, which goes up one folder; highlighted while
    the jog wheel's cursor stands on it. */
class VXDListItemButton : public juce::Button
{
public:
    explicit VXDListItemButton (const juce::String& name);

    bool highlighted = false;

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

} // namespace NORVELL_VEXEL
