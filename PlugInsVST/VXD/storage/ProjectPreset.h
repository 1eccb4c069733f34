#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** What the rest of the plug-in asks of the project-wide part of a project:
    the records of its global module instances, stored and engine-side. */
class ProjectPreset
{
public:
    virtual ~ProjectPreset() = default;

    /** The engine-side record of a global instance; null for instances that
        keep none (1168, 1170 and every non-global one). */
    virtual ModuleInstance* GetEngineRecord (int instance) noexcept = 0;
    /** The stored record of a global instance; null for the same instances. */
    virtual int16_t* GetStoredRecord (int instance) noexcept = 0;
};

} // namespace NORVELL_VEXEL
