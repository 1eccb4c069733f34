#pragma once

#include "VXD/gui/views/common/ViewPictures.h"
#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** The lamp key that switches automation lanes on and off. */
class VXDEnableMotionButton : public VXDSwitchButton
{
public:
    explicit VXDEnableMotionButton (NJGuiInterface* gui) : VXDSwitchButton (gui, noParameter, ViewPictures::EnableMotion()) {}
};

} // namespace NORVELL_VEXEL
