#pragma once

#include "KernelBase.h"

namespace NORVELL_VEXEL
{
class VXDKernelBindings;
class VXDPadModes;

/** The controller's page buttons (3803 left, 3804 right), on release: they
    step through the pages of 16 steps of the current pattern, wrapping at
    either end; in the bank mode they are bar buttons that take a bar from the
    pattern or add one, copied from the bars the pattern had when the mode was
    entered. Audio thread. */
class VXDPageButtons
{
public:
    static constexpr int trackCount = KernelBase::trackCount;

    VXDPageButtons (VXDKernelBindings& kernelBindings, const VXDPadModes& modes) noexcept
        : bindings (kernelBindings), padModes (modes) {}

    VXDPageButtons (const VXDPageButtons&) = delete;
    VXDPageButtons& operator= (const VXDPageButtons&) = delete;

    /** A page button let go: -1 left, +1 right. */
    void Apply (int direction) noexcept;

private:
    VXDKernelBindings& bindings;
    const VXDPadModes& padModes;
};

} // namespace NORVELL_VEXEL
