#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** Writes the little-endian content of a stored blob into a buffer of fixed
    size. A write that does not fit writes nothing and marks the writer
    failed, and every later write is refused, so a writer can be checked once
    at its end. */
class BlobWriter
{
public:
    explicit BlobWriter (std::span<uint8_t> buffer, size_t position = 0) noexcept;

    bool PutBytes (const void* data, size_t count) noexcept;
    bool PutWord (int value) noexcept;
    bool PutWords (std::span<const int16_t> words) noexcept;
    /** Moves on to a later position, behind bytes another writer put into the
        buffer; a position behind the current one or past the end fails. */
    bool MoveTo (size_t position) noexcept;

    size_t GetPosition() const noexcept { return position; }
    bool Failed() const noexcept { return failed; }
    std::span<uint8_t> GetBuffer() const noexcept { return buffer; }

private:
    bool Fits (size_t count) noexcept;

    std::span<uint8_t> buffer;
    size_t position;
    bool failed = false;
};

} // namespace NORVELL_VEXEL
