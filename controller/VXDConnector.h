#pragma once

namespace NORVELL_VEXEL
{
/** How the firmware updater reaches the controller link: leave the
    controller (optionally telling it) and optionally search again. */
class VXDConnector
{
public:
    virtual ~VXDConnector() = default;
    virtual void Disconnect (bool sendLeave, bool searchAgain) = 0;
};

} // namespace NORVELL_VEXEL
