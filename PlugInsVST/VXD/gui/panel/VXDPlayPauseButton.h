#pragma once

#include "VXDTransportKeyButton.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
/** The play/pause key; its learnable command is 3148. */
class VXDPlayPauseButton : public VXDTransportKeyButton
{
public:
    VXDPlayPauseButton (NJGuiInterface* gui, const SwitchButtonPictures& pictures)
        : VXDTransportKeyButton (gui, ParameterIds::playPauseButton, pictures)
    {
    }
};

} // namespace NORVELL_VEXEL
