#pragma once

#include "KernelBase.h"

namespace NORVELL_VEXEL
{
class VXDGlobalInstances;
class VXDKernelBindings;
class VXDKernelGlobals;
class VXDProgram;
struct ParameterTarget;

/** The first half of every parameter change in the drum-machine kernel: the
    engine targets the parameter mapper resolves the id to (module parameters
    through their kind's SET handler, typed record values, connection amounts),
    each written where it lives: in a track's running program or in the
    project's global instances. The value shown for the id goes back to the
    mapper. A tempo written into the project's settings instance becomes the
    project tempo, which the engine plays unless it follows an external tempo.
    Audio thread. */
class VXDParameterTargets
{
public:
    static constexpr int trackCount = KernelBase::trackCount;

    VXDParameterTargets (KernelBase& kernel, VXDKernelBindings& bindings, VXDKernelGlobals* engineData,
                         VXDProgram (&programs)[trackCount], VXDGlobalInstances& globalInstances) noexcept;

    VXDParameterTargets (const VXDParameterTargets&) = delete;
    VXDParameterTargets& operator= (const VXDParameterTargets&) = delete;

    /** Every target of `id` at `value`, in order, up to the first invalid one;
        nothing until a mapper is bound. */
    void Apply (int id, float value) noexcept;

private:
    void ApplyModuleTarget (const ParameterTarget& target, bool display, int id) noexcept;
    void ApplyTypedTarget (const ParameterTarget& target) noexcept;
    void ApplyConnectionTarget (const ParameterTarget& target) noexcept;

    KernelBase& kernel;
    VXDKernelBindings& bindings;
    VXDKernelGlobals* const engineData;
    VXDProgram (&programs)[trackCount];
    VXDGlobalInstances& globalInstances;
};

} // namespace NORVELL_VEXEL
