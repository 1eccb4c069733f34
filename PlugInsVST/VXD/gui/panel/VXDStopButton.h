#pragma once

#include "VXDTransportKeyButton.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
/** The stop key; its learnable command is 3149. */
class VXDStopButton : public VXDTransportKeyButton
{
public:
    VXDStopButton (NJGuiInterface* gui, const SwitchButtonPictures& pictures)
        : VXDTransportKeyButton (gui, ParameterIds::stopButton, pictures)
    {
    }
};

} // namespace NORVELL_VEXEL
