#pragma once

#include <atomic>
#include <cstdint>

namespace StreamingService
{
/** A sample file opened for streaming: its helper, the range it plays and its
    head blocks, which hold the range's first block (for reverse play its last
    one) for as long as the object exists, so a new stream starts at once.

    The GUI side fills an object before posting its open command and the worker
    changes it afterwards; the audio threads only read it. Fields they read are
    atomics so that a change never tears. */
struct SampleObject
{
    std::atomic<uint8_t> freeFlag { 1 };
    uint16_t index = 0;
    std::atomic<int32_t> helperId { -1 };
    std::atomic<int32_t> headBlock[2] { { 0 }, { 0 } };
    std::atomic<uint8_t> playMode { 0 };
    std::atomic<int32_t> startFrame { -1 };
    std::atomic<int32_t> endFrame { -1 };
    std::atomic<uint8_t> channels { 0 };  // of the bound helper
    int32_t frameCount = 0;               // of the bound helper; GUI side only
    bool releasePosted = false;           // GUI side only: a release is on its way

    bool IsFree() const noexcept { return freeFlag.load (std::memory_order_acquire) != 0; }
};

} // namespace StreamingService
