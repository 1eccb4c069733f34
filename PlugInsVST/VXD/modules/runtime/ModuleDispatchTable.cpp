/*
 * Holds a copy of each kind's function set and checks its memory layout before accepting it. The
 * checks matter because ModuleSlot::Init later computes the port table's address from the
 * registered offset without testing it again. Find returns a pointer into the table, so Clear or a
 * new Register of that kind changes what the pointer shows.
 */
#include "ModuleDispatchTable.h"

#include "ModuleCatalogue.h"
#include "ModuleSlot.h"
#include "ModuleStatePools.h"

namespace NORVELL_VEXEL
{
bool ModuleDispatchTable::Register (int kind, const ModuleKindFunctions& functions, const ModuleCatalogue* catalogue)
{
    if (kind < 0 || kind >= kindCount || functions.stateSize < sizeof (ModuleSlot))
        return false;

    if (catalogue != nullptr)
    {
        const int ports = catalogue->GetOutputPortCount (kind);
        if (functions.portTableOffset != ModuleKindFunctions::noPortTable && ports > 0)
        {
            const size_t offset = functions.portTableOffset == 0 ? sizeof (ModuleSlot) : functions.portTableOffset;
            // On a 64-bit build, offset 40 with 3 ports needs a state of at least 40 + 3 * 8 = 64
            // bytes.
            if (offset % alignof (PortBuffer*) != 0 || offset + (size_t) ports * sizeof (PortBuffer*) > functions.stateSize)
                return false;
        }
        const int stateClass = catalogue->GetModuleStateClass (kind);
        if (stateClass != ModuleCatalogue::noStateClass && functions.stateSize > ModuleStatePools::GetPayloadSize (stateClass))
            return false;
    }

    entries[kind] = functions;
    registered[kind] = true;
    return true;
}

const ModuleKindFunctions* ModuleDispatchTable::Find (int kind) const noexcept
{
    if (kind < 0 || kind >= kindCount || ! registered[kind])
        return nullptr;
    return &entries[kind];
}

void ModuleDispatchTable::Clear() noexcept
{
    for (int kind = 0; kind < kindCount; ++kind)
    {
        entries[kind] = {};
        registered[kind] = false;
    }
}

} // namespace NORVELL_VEXEL
