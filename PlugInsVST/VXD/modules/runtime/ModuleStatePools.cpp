/*
 * Keeps one pool per state class and routes each request to it: by class number, by kind through
 * the catalogue in the kernel tables, or, on release, by the instance's address. Create must come
 * first, because it stores the tables and reserves the storage; until then allocation yields null.
 */
#include "ModuleStatePools.h"

#include "KernelGlobals.h"
#include "ModuleCatalogue.h"

#include <new>

namespace NORVELL_VEXEL
{
void ModuleStatePools::Create (const KernelGlobals* kernelTables)
{
    tables = kernelTables;
    for (int c = 0; c < classCount; ++c)
        if (! pools[c].Create (c, layouts[c].objectCount, layouts[c].objectSize))
        {
            // Classes already created are given back before the throw, so a failed Create leaves
            // no half-built set.
            Destroy();
            throw std::bad_alloc();
        }
    Prefault();
}

void ModuleStatePools::Prefault() noexcept
{
    for (int c = 0; c < classCount; ++c)
    {
        // Class 4 holds 36 x 65648 = 2363328 bytes, under the 4194304 limit, and is made resident
        // whole; class 5 with 4 x 8666688 is not.
        const bool whole = (size_t) layouts[c].objectCount * layouts[c].objectSize <= wholeResidentBytes;
        pools[c].Prefault (whole ? layouts[c].objectCount : 0);
    }
}

void ModuleStatePools::Destroy() noexcept
{
    for (auto& pool : pools)
        pool.Destroy();
}

ModuleSlot* ModuleStatePools::Allocate (int classNumber, int kind) noexcept
{
    if (classNumber < 0 || classNumber >= classCount)
        return nullptr;
    return pools[classNumber].Allocate (kind, tables);
}

ModuleSlot* ModuleStatePools::AllocateForKind (int kind) noexcept
{
    if (tables == nullptr || tables->catalogue == nullptr)
        return nullptr;
    return Allocate (tables->catalogue->GetModuleStateClass (kind), kind);
}

void ModuleStatePools::ReleaseModule (ModuleSlot* instance) noexcept
{
    // The owning class follows from the address; the header word before the
    // instance is not trusted for it.
    for (auto& pool : pools)
        if (pool.Owns (instance))
        {
            pool.Free (instance);
            return;
        }
}

int ModuleStatePools::GetFreeCount (int classNumber) const noexcept
{
    return classNumber >= 0 && classNumber < classCount ? pools[classNumber].GetFreeCount() : 0;
}

} // namespace NORVELL_VEXEL
