#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace StreamingService
{
/** How many commands each client has queued on its ring and how many the
    worker has carried out: an offline render waits for the two to meet. The
    client's audio thread counts its pushes, the worker its commands done. */
template <int clients>
class ClientCommandTally
{
public:
    void CountQueued (int client) noexcept { queued[(size_t) client].fetch_add (1, std::memory_order_release); }
    void CountServed (int client) noexcept { served[(size_t) client].fetch_add (1, std::memory_order_release); }

    uint64_t GetQueued (int client) const noexcept { return queued[(size_t) client].load (std::memory_order_acquire); }
    /** True once every command queued up to `mark` has been carried out. */
    bool IsServedUpTo (int client, uint64_t mark) const noexcept
    {
        return served[(size_t) client].load (std::memory_order_acquire) >= mark;
    }

private:
    std::array<std::atomic<uint64_t>, clients> queued {};
    std::array<std::atomic<uint64_t>, clients> served {};
};

} // namespace StreamingService
