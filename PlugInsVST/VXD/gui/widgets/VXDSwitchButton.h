#pragma once

#include "NJSwitchButton.h"

namespace NORVELL_VEXEL
{
/** The drum machine's own switch button: the whole rectangle of its picture
    takes clicks, transparent corners included. */
class VXDSwitchButton : public NJSwitchButton
{
public:
    VXDSwitchButton (NJGuiInterface* gui, int parameterId, const SwitchButtonPictures& pictures)
        : NJSwitchButton (gui, parameterId, pictures)
    {
    }

    bool hitTest (int x, int y) override;
};

} // namespace NORVELL_VEXEL
