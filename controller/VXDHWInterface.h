#pragma once

namespace NORVELL_VEXEL
{
/** What drives a controller's lights: one operation, a light on or off by its code. */
class VXDHWInterface
{
public:
    virtual ~VXDHWInterface() = default;
    virtual void SetLed (int code, bool on) = 0;
};

} // namespace NORVELL_VEXEL
