#pragma once

#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** A track strip's output routing button: it reads "Master" or "Out n",
    is lit while the track goes to an auxiliary pair, and its click offers
    the sixteen outputs in a menu. Disabled for good when the mixer is built
    while the host gives no auxiliary outputs (parameter 3780 at 1). */
class VXDOutputSelectButton : public VXDSwitchButton
{
public:
    static constexpr float routingDisabledValue = 1.0f;

    VXDOutputSelectButton (NJGuiInterface* gui, int strip);

    /** Shows the routing parameter's value. */
    void Refresh();
    /** The menu of the sixteen outputs, the current one ticked (ids 1-16). */
    static juce::PopupMenu BuildMenu (int current);
    /** Writes the routing of menu item `itemId`; 0 (dismissed) or an id outside changes nothing. */
    void Choose (int itemId);
    int GetStrip() const noexcept { return strip; }

    void clicked() override;
    void paintOverChildren (juce::Graphics&) override;

private:
    int strip;
};

} // namespace NORVELL_VEXEL
