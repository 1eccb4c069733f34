#pragma once

namespace NORVELL_VEXEL
{
/** Root of the kernel classes. */
class KernelMessenger
{
public:
    virtual ~KernelMessenger() = default;
};

} // namespace NORVELL_VEXEL
