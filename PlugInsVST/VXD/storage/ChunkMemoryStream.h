#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
/** The growable byte buffer the chunk writers build a chunk tree in before it
    goes to its stream. It starts with room for 32,768 bytes and grows by that
    much whenever a write would pass its capacity, keeping every byte written.
    Sizes are 32-bit in the chunk headers, so the buffer never grows past what
    a chunk size can count. Writes may go back to an earlier position (a list
    size is filled in after its content); the size is the highest position
    written. */
class ChunkMemoryStream
{
public:
    static constexpr size_t growthBytes = 32768;
    static constexpr size_t maxBytes = 0x7fffffffu;

    ChunkMemoryStream();

    /** Copies `count` bytes at the position and advances it; false, with
        nothing written, when the buffer cannot grow that far. */
    bool Write (const void* data, size_t count);
    /** False when `position` lies beyond the size, else moves there. */
    bool Seek (size_t position) noexcept;

    size_t GetPosition() const noexcept { return position; }
    size_t GetSize() const noexcept { return size; }
    size_t GetCapacity() const noexcept { return bytes.size(); }
    const uint8_t* GetData() const noexcept { return bytes.data(); }

private:
    bool Reserve (size_t needed);

    std::vector<uint8_t> bytes;
    size_t position = 0;
    size_t size = 0;
};

} // namespace NORVELL_VEXEL
