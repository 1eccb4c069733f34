/*
 * Publishes a code pair by storing the flag last, with release order, so a thread whose IsStopped
 * returns true reads both codes.
 */
#include "EngineFatalError.h"

namespace NORVELL_VEXEL
{
void EngineFatalError::Raise (int32_t first, int32_t second) noexcept
{
    if (stopped.load (std::memory_order_relaxed))
        return;
    firstCode.store (first, std::memory_order_relaxed);
    secondCode.store (second, std::memory_order_relaxed);
    stopped.store (true, std::memory_order_release);
}

} // namespace NORVELL_VEXEL
