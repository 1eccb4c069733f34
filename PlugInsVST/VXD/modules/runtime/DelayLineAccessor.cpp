/*
 * Ties an accessor to one line of the pool by caching the line's pointers in Bind and dropping
 * them in Release.
 */
#include "DelayLineAccessor.h"

#include "DelayMemoryPool.h"

namespace NORVELL_VEXEL
{
bool DelayLineAccessor::Bind (int lineType, int region, int fillLength, DelayMemoryPool& arena) noexcept
{
    // Gives back the old line first, so rebinding never holds two and a failed allocation leaves
    // the accessor unbound.
    Release();
    const int line = arena.AllocateLine (lineType, region, fillLength);
    if (line < 0)
        return false;
    pool = &arena;
    index = line;
    writeStaging = arena.GetWriteStaging (line);
    readStaging = arena.GetReadStaging (line);
    delay = arena.GetDelay (line);
    writePosition = arena.GetWritePosition (line);
    return true;
}

void DelayLineAccessor::Release() noexcept
{
    if (pool != nullptr)
        pool->ReleaseLine (index);
    pool = nullptr;
    index = -1;
    writeStaging = nullptr;
    readStaging = nullptr;
    delay = nullptr;
    writePosition = nullptr;
}

} // namespace NORVELL_VEXEL
