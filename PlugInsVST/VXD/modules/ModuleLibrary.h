#pragma once

namespace NORVELL_VEXEL
{
class ModuleCatalogue;
class ModuleDispatchTable;

/** The module library's entry for the kernel's owner. */
class ModuleLibrary
{
public:
    /** Registers the Init, voice-path, effect and release functions of every
        kind the library implements in a kernel's dispatch table (the Effect
        container registers itself with the kernel). Called once, before the
        kernel starts. False when a registration was refused (a state that does
        not fit its module-state class); the kinds registered before it stay. */
    static bool RegisterModuleKinds (ModuleDispatchTable& table, const ModuleCatalogue* catalogue);

    ModuleLibrary() = delete;
};

} // namespace NORVELL_VEXEL
