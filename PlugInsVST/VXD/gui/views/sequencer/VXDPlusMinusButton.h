#pragma once

#include "VXD/gui/views/common/ViewPictures.h"
#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** The "+" key that opens a track row (and shows "-" while it is open). */
class VXDPlusMinusButton : public VXDSwitchButton
{
public:
    explicit VXDPlusMinusButton (NJGuiInterface* gui) : VXDSwitchButton (gui, noParameter, ViewPictures::PlusMinus())
    {
        setButtonText ("+");
    }
};

} // namespace NORVELL_VEXEL
