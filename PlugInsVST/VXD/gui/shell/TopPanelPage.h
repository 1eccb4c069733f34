#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** A page of the upper screen that the top panel holds beside the studio
    (the mixer and the library): it is shown or hidden and given the kit.
    Until a page is built, this empty one stands in and the screen shows its
    frame only. */
class TopPanelPage : public juce::Component
{
public:
    TopPanelPage() { setInterceptsMouseClicks (false, false); }

    virtual void SetKitPreset (NorvellPreset* preset) { kitPreset = preset; }
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }

private:
    NorvellPreset* kitPreset = nullptr;
};

} // namespace NORVELL_VEXEL
