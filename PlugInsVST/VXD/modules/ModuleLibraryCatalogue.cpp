/*
 * Answers the kernel's catalogue queries by forwarding each one to a static lookup table,
 * converting a result only where the two sides express "none" or a port kind differently.
 */
#include "ModuleLibraryCatalogue.h"

#include "ModuleInstanceTable.h"
#include "ModuleKindTable.h"

#include "samples/SampleTypedFields.h"

namespace NORVELL_VEXEL
{
const ModuleLibraryCatalogue& ModuleLibraryCatalogue::Get() noexcept
{
    // Built on the first call; the language guarantees that concurrent first calls construct it
    // once.
    static const ModuleLibraryCatalogue catalogue;
    return catalogue;
}

int ModuleLibraryCatalogue::GetInstanceKind (int instance) const { return ModuleInstanceTable::GetKind (instance); }
int ModuleLibraryCatalogue::GetInstanceLevel (int instance) const { return ModuleInstanceTable::GetLevel (instance); }
int ModuleLibraryCatalogue::GetInstanceNumber (int instance) const { return ModuleInstanceTable::GetNumber (instance); }
int ModuleLibraryCatalogue::GetOutputPortCount (int kind) const { return ModuleKindTable::GetOutputCount (kind); }

int ModuleLibraryCatalogue::GetOutputPortKind (int kind, int port) const
{
    // This starting value never reaches the caller as an answer to a failed lookup, which gives -1
    // instead.
    PortKind portKind = PortKind::Audio;
    return ModuleKindTable::GetOutputPortKind (kind, port, portKind) ? (int) portKind : -1;
}

int ModuleLibraryCatalogue::GetModuleStateClass (int kind) const
{
    const int stateClass = ModuleKindTable::GetStateClass (kind);
    // Translates the kind table's "no class" marker into the catalogue's own, so callers need only
    // know the latter.
    return stateClass == ModuleKindInfo::noStateClass ? noStateClass : stateClass;
}

bool ModuleLibraryCatalogue::GetParamDescriptor (int kind, int field, ModuleParamDescriptor& out) const
{
    return SampleTypedFields::Get (kind, field, out);
}

int ModuleLibraryCatalogue::FindFirstInstance (int level, int kind) const
{
    return ModuleInstanceTable::FindInstance (level, kind, 0);
}

} // namespace NORVELL_VEXEL
