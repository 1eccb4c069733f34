#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The jog wheel's mark on a browser button, and a click made by code that
    arrives later like a user's click. */
class VXDSelectableButton
{
public:
    explicit VXDSelectableButton (juce::Button& owner) noexcept : owner (owner) {}
    virtual ~VXDSelectableButton() = default;

    virtual void SetSelected (bool isSelected)
    {
        selected = isSelected;
        owner.repaint();
    }
    virtual bool IsSelected() const noexcept { return selected; }
    virtual void TriggerClick() { owner.triggerClick(); }

    juce::Button& GetButton() noexcept { return owner; }

    bool selected = false;

private:
    juce::Button& owner;
};

} // namespace NORVELL_VEXEL
