#pragma once

#include "VXD/modules/runtime/ModuleCatalogue.h"

namespace NORVELL_VEXEL
{
/** The kernel's view of the module library: the instance list, the output
    ports and module-state classes of the kinds, and the typed-field tables of
    the sample-instrument kinds, answered from the library's constant tables.
    One process-wide instance serves every kernel. */
class ModuleLibraryCatalogue final : public ModuleCatalogue
{
public:
    static const ModuleLibraryCatalogue& Get() noexcept;

    int GetInstanceKind (int instance) const override;
    int GetInstanceLevel (int instance) const override;
    int GetInstanceNumber (int instance) const override;
    int GetOutputPortCount (int kind) const override;
    int GetOutputPortKind (int kind, int port) const override;
    int GetModuleStateClass (int kind) const override;
    bool GetParamDescriptor (int kind, int field, ModuleParamDescriptor& out) const override;
    int FindFirstInstance (int level, int kind) const override;

private:
    ModuleLibraryCatalogue() = default;
};

} // namespace NORVELL_VEXEL
