#include "ModuleLibrary.h"

#include "VXD/kernel/ModuleDispatchTable.h"

namespace NORVELL_VEXEL
{
bool ModuleLibrary::RegisterModuleKinds (ModuleDispatchTable& table, const ModuleCatalogue* catalogue)
{
    // The voice-path kinds register here as they are built.
    (void) table;
    (void) catalogue;
    return true;
}

} // namespace NORVELL_VEXEL
