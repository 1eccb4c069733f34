#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
/** Single-producer single-consumer ring of signed 32-bit integers, carrying
    records of a size fixed at construction. A slot is empty when it holds the
    marker; a push writes a whole record or nothing, a pop takes a whole record
    or nothing. Records may wrap around the end of the ring. */
class CALockFreeQueueExt
{
public:
    CALockFreeQueueExt (int32_t capacity, int32_t recordSize, int32_t emptyMarker);
    virtual ~CALockFreeQueueExt() = default;

    CALockFreeQueueExt (const CALockFreeQueueExt&) = delete;
    CALockFreeQueueExt& operator= (const CALockFreeQueueExt&) = delete;

    /** Producer side. A negative `count` means the record size; a larger one
        fails. False, writing nothing, when a value equals the marker or a slot
        is not empty. */
    bool Push (const int32_t* values, int32_t count = -1) noexcept;

    /** Consumer side. False, taking nothing, when a slot of the record is empty. */
    bool Pop (int32_t* destination, int32_t count = -1) noexcept;

    int32_t GetRecordSize() const noexcept { return recordSize; }
    int32_t GetEmptyMarker() const noexcept { return emptyMarker; }
    int32_t GetCapacity() const noexcept { return capacity; }

private:
    int32_t ResolveCount (int32_t count) const noexcept;
    int32_t Next (int32_t index) const noexcept { return index + 1 == capacity ? 0 : index + 1; }

    const int32_t recordSize;
    const int32_t emptyMarker;
    const int32_t capacity;
    std::unique_ptr<std::atomic<int32_t>[]> ring;
    alignas (64) int32_t readIndex = 0;  // consumer only
    alignas (64) int32_t writeIndex = 0; // producer only
};

} // namespace NORVELL_VEXEL
