#include "VXDStoredParameterRelay.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
uint32_t BitsOf (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

float FloatOf (uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

void VXDStoredParameterRelay::Post (int id, float value) noexcept
{
    if (id < 0 || id >= ParameterIds::count)
        return;
    const size_t i = (size_t) id;
    const uint32_t sequence = sequences[i].load (std::memory_order_relaxed) + 1;
    // The value and its number in one word, so the consumer reads a matching pair.
    lastWrites[i].store (((uint64_t) sequence << 32) | BitsOf (value), std::memory_order_relaxed);
    sequences[i].store (sequence, std::memory_order_release);

    // Once marking has begun, the ring waits until the consumer has taken the marks, so order holds.
    if (! overflowing.load (std::memory_order_acquire) && ring.Push ({ (int32_t) id, value, sequence }))
        return;
    marked[i].store (1, std::memory_order_release);
    overflowing.store (true, std::memory_order_release);
}

void VXDStoredParameterRelay::Supersede (int id) noexcept
{
    if (id >= 0 && id < ParameterIds::count)
        appliedSequences[(size_t) id] = sequences[(size_t) id].load (std::memory_order_acquire);
}

int VXDStoredParameterRelay::DrainRing (Target& target)
{
    int applied = 0;
    Write write {};
    while (ring.Pop (write))
    {
        // A marked id's value applied before may be newer than what the ring
        // still held of it: the older write would undo it, so it is passed over.
        uint32_t& done = appliedSequences[(size_t) write.id];
        if ((int32_t) (write.sequence - done) <= 0)
            continue;
        done = write.sequence;
        const bool latest = sequences[(size_t) write.id].load (std::memory_order_acquire) == write.sequence;
        target.ApplyStoredWrite (write.id, write.value, latest);
        ++applied;
    }
    return applied;
}

int VXDStoredParameterRelay::Drain (Target& target)
{
    int applied = DrainRing (target);
    if (! overflowing.load (std::memory_order_acquire))
        return applied;

    // The ring is empty and every write from the full one on is marked. Writes posted
    // after the flag is cleared take the ring again and come after the marks; a mark
    // set too late for this scan raises the flag again for the next drain.
    overflowing.store (false, std::memory_order_release);
    for (size_t i = 0; i < marked.size(); ++i)
    {
        if (marked[i].exchange (0, std::memory_order_acq_rel) == 0)
            continue;
        const uint64_t last = lastWrites[i].load (std::memory_order_acquire);
        const uint32_t sequence = (uint32_t) (last >> 32);
        if ((int32_t) (sequence - appliedSequences[i]) <= 0)
            continue;
        appliedSequences[i] = sequence;
        const bool latest = sequences[i].load (std::memory_order_acquire) == sequence;
        target.ApplyStoredWrite ((int) i, FloatOf ((uint32_t) last), latest);
        ++applied;
    }
    return applied + DrainRing (target);
}

} // namespace NORVELL_VEXEL
