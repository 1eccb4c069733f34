#pragma once

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** What the modules read of a track's program (KernelGlobals::programs): the
    engine records of its instances. The kernel's Program implements it. */
class ProgramRecordSource
{
public:
    virtual ~ProgramRecordSource() = default;

    /** The engine record (header and DSP block) of an instance, or null. */
    virtual ModuleInstance* GetInstanceRecord (int instance) noexcept = 0;
};

} // namespace NORVELL_VEXEL
