/*
 * Maps preview sources to 32-bit handles through a fixed table of atomic pointers; a handle is the
 * table index plus one, which leaves 0 free to mean none.
 */
#include "PreviewSourceRegistry.h"

namespace NORVELL_VEXEL
{
std::atomic<PreviewSource*> PreviewSourceRegistry::sources[capacity] {};

uint32_t PreviewSourceRegistry::Register (PreviewSource* source) noexcept
{
    if (source == nullptr)
        return none;
    for (int i = 0; i < capacity; ++i)
        if (sources[i].load (std::memory_order_acquire) == source)
            return (uint32_t) i + 1;
    for (int i = 0; i < capacity; ++i)
    {
        PreviewSource* expected = nullptr;
        // The exchange succeeds only while the slot is still null, so two threads registering at
        // once cannot take the same one.
        if (sources[i].compare_exchange_strong (expected, source, std::memory_order_acq_rel))
            return (uint32_t) i + 1;
    }
    return none;
}

void PreviewSourceRegistry::Unregister (uint32_t handle) noexcept
{
    if (handle >= 1 && handle <= (uint32_t) capacity)
        sources[handle - 1].store (nullptr, std::memory_order_release);
}

PreviewSource* PreviewSourceRegistry::Resolve (uint32_t handle) noexcept
{
    return handle >= 1 && handle <= (uint32_t) capacity ? sources[handle - 1].load (std::memory_order_acquire) : nullptr;
}

} // namespace NORVELL_VEXEL
