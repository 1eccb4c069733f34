#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace StreamingService
{
/** How many commands each of `rings` command rings has had queued and how
    many the worker has carried out: an offline render waits for the two to
    meet. A ring's writer counts its pushes, the worker its commands done. */
template <int rings>
class RingCommandTally
{
public:
    void CountQueued (int ring) noexcept { queued[(size_t) ring].fetch_add (1, std::memory_order_release); }
    void CountServed (int ring) noexcept { served[(size_t) ring].fetch_add (1, std::memory_order_release); }

    uint64_t GetQueued (int ring) const noexcept { return queued[(size_t) ring].load (std::memory_order_acquire); }
    /** True once every command queued on the ring up to `mark` has been carried out. */
    bool IsServedUpTo (int ring, uint64_t mark) const noexcept
    {
        return served[(size_t) ring].load (std::memory_order_acquire) >= mark;
    }

private:
    std::array<std::atomic<uint64_t>, rings> queued {};
    std::array<std::atomic<uint64_t>, rings> served {};
};

} // namespace StreamingService
