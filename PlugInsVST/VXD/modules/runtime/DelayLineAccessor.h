#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class DelayMemoryPool;

/** A module's handle on one delay line: the line's record index and the places
    it reads and writes every block. */
class DelayLineAccessor
{
public:
    /** Allocates a line of the type in the region and binds to it; false (and
        unbound) when the pool refused it. */
    bool Bind (int lineType, int region, int fillLength, DelayMemoryPool& pool) noexcept;
    /** Releases the line; an unbound accessor does nothing. */
    void Release() noexcept;

    bool IsBound() const noexcept { return pool != nullptr; }
    int GetIndex() const noexcept { return index; }
    float* GetWriteStaging() const noexcept { return writeStaging; }
    float* GetReadStaging() const noexcept { return readStaging; }
    int32_t* GetDelay() const noexcept { return delay; }
    int32_t* GetWritePosition() const noexcept { return writePosition; }

private:
    DelayMemoryPool* pool = nullptr;
    int index = -1;
    float* writeStaging = nullptr;
    float* readStaging = nullptr;
    int32_t* delay = nullptr;
    int32_t* writePosition = nullptr;
};

} // namespace NORVELL_VEXEL
