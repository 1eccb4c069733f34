#pragma once

#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** The record key, bound to the record arm (3146): a click toggles it; the
    right button opens the quantise menu (2989); a Shift-press does nothing. */
class VXDRecordButton : public VXDSwitchButton
{
public:
    VXDRecordButton (NJGuiInterface* gui, const SwitchButtonPictures& pictures);

    /** What the quantise menu's choice writes (the menu, and tests). */
    void QuantiseMenuChosen (int item);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    /** The press was the menu's or a Shift-press: its release is no click either. */
    bool pressTaken = false;
};

} // namespace NORVELL_VEXEL
