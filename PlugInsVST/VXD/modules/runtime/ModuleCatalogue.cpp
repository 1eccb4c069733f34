/*
 * Finds instances by level and kind with a linear scan, and turns a number within such a group
 * into an instance index.
 */
#include "ModuleCatalogue.h"

namespace NORVELL_VEXEL
{
int ModuleCatalogue::FindFirstInstance (int level, int kind) const
{
    for (int instance = 0; instance < instanceCount; ++instance)
        if (GetInstanceKind (instance) == kind && GetInstanceLevel (instance) == level)
            return instance;
    return -1;
}

int GetModuleInstanceIndex (const ModuleCatalogue& catalogue, int level, int kind, int number)
{
    if (number < 0 || kind < 0 || kind >= ModuleCatalogue::kindCount)
        return -1;
    const int first = catalogue.FindFirstInstance (level, kind);
    // Comparing with the remaining count avoids overflow in first + number when number is huge.
    if (first < 0 || number >= ModuleCatalogue::instanceCount - first)
        return -1;
    const int instance = first + number;
    // Numbers count on from the first match, so an index that lands on another kind or level is
    // refused.
    if (catalogue.GetInstanceKind (instance) != kind || catalogue.GetInstanceLevel (instance) != level)
        return -1;
    return instance;
}

const EmptyModuleCatalogue& EmptyModuleCatalogue::Get() noexcept
{
    static const EmptyModuleCatalogue empty;
    return empty;
}

} // namespace NORVELL_VEXEL
