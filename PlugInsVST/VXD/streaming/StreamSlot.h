#pragma once

#include <atomic>
#include <cstdint>

namespace StreamingService
{
/** One playing stream: two sets of blocks of its own that the worker fills
    ahead of the voice, and the voice's read position.

    Block 0 of a range is always read from the sample object's head blocks;
    block k >= 1 lives in set (k & 1), so the sets alternate as the voice
    crosses blocks. Each set has at most one fill on its way: the voice asks
    for a set only once the worker has finished the previous fill of it, and
    reads a set only when it holds exactly the block the voice is in. So the
    worker never writes a block the voice is reading, whatever the timing. */
struct StreamSlot
{
    std::atomic<uint8_t> freeFlag { 1 };
    uint16_t index = 0;

    // Worker side: the blocks of each set ([set][channel]) and the block
    // number each set holds (-1 while none or while it is being filled).
    int32_t blocks[2][2] { { 0, 0 }, { 0, 0 } };
    std::atomic<int32_t> readyBlock[2] { { -1 }, { -1 } };

    // Owner side: written only by the audio thread of the client that took it.
    std::atomic<int32_t> ownerClient { -1 };
    std::atomic<int32_t> objectId { -1 };
    int64_t position = 0;              // frames from the start of the range
    int32_t requestedBlock[2] { -1, -1 }; // last fill posted per set
    int32_t wantedBlock[2] { -1, -1 };    // fill to post as soon as the set is idle

    bool IsFree() const noexcept { return freeFlag.load (std::memory_order_acquire) != 0; }
};

} // namespace StreamingService
