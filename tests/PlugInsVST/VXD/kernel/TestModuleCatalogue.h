#pragma once

#include "VXD/modules/runtime/ModuleCatalogue.h"

namespace vexel_test
{
/** The module library's tables as the kernel core reads them: the real
    instance list, output ports and module-state classes, and the typed-field
    tables of the four sample kinds. A fake of the module library's catalogue. */
class TestModuleCatalogue final : public NORVELL_VEXEL::ModuleCatalogue
{
public:
    static const TestModuleCatalogue& Get();

    int GetInstanceKind (int instance) const override;
    int GetInstanceLevel (int instance) const override;
    int GetInstanceNumber (int instance) const override;
    int GetOutputPortCount (int kind) const override;
    int GetOutputPortKind (int kind, int port) const override;
    int GetModuleStateClass (int kind) const override;
    bool GetParamDescriptor (int kind, int field, NORVELL_VEXEL::ModuleParamDescriptor& out) const override;

private:
    TestModuleCatalogue();

    struct Instance { int kind; int level; int number; };
    Instance instances[instanceCount] {};
};

} // namespace vexel_test
