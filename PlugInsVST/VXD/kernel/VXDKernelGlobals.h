#pragma once

#include "VXD/modules/runtime/KernelGlobals.h"

namespace NORVELL_VEXEL
{
class MidiClockOutput;

/** The engine globals of the drum-machine kernel: the shared engine data
    record that the processor, the clock managers and the GUI event manager
    are handed. It adds what the drum machine's neighbours read or bind. */
class VXDKernelGlobals : public KernelGlobals
{
public:
    VXDKernelGlobals() = default;
    ~VXDKernelGlobals() override = default;

    /** The instance's clock output, bound by the processor after the clock-out
        manager is set up; the transport sends its clock bytes through it. */
    MidiClockOutput* clockOutput = nullptr;
};

} // namespace NORVELL_VEXEL
