#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace NORVELL_VEXEL
{
/** Single-producer single-consumer ring of fixed-size records of 32-bit words,
    without locks. A record holding the empty marker is refused, as is a push
    into a slot that is still full.

    Each slot carries one atomic full flag: the producer copies the record in
    and then releases the flag, the consumer acquires the flag, copies the
    record out and releases the slot again. The record words themselves are
    plain memory, so a slot moves with one copy rather than word by word. */
template <int RecordWords, uint32_t EmptyMarker>
class MessageQueueT
{
public:
    static_assert (RecordWords > 0, "records hold at least one word");

    static constexpr int recordWords = RecordWords;
    static constexpr uint32_t emptyMarker = EmptyMarker;

    explicit MessageQueueT (int slots)
        : slotCount (slots > 0 ? slots : 1),
          ring (new Slot[(size_t) slotCount])
    {
    }

    virtual ~MessageQueueT() = default;

    MessageQueueT (const MessageQueueT&) = delete;
    MessageQueueT& operator= (const MessageQueueT&) = delete;

    /** Producer side. False, without effect, when a word of the record equals
        the marker or the slot at the write index is still full. */
    bool Push (const uint32_t* record) noexcept
    {
        bool holdsMarker = false;
        for (int i = 0; i < RecordWords; ++i)
            holdsMarker |= record[i] == EmptyMarker;
        if (holdsMarker)
            return false;

        Slot& slot = ring[(size_t) writeIndex];
        if (slot.full.load (std::memory_order_acquire) != 0)
            return false;

        std::memcpy (slot.words, record, sizeof (slot.words));
        slot.full.store (1, std::memory_order_release);

        writeIndex = writeIndex + 1 == slotCount ? 0 : writeIndex + 1;
        return true;
    }

    /** Consumer side. False, leaving `record` untouched, when the slot at the
        read index holds no record. */
    bool Pop (uint32_t* record) noexcept
    {
        Slot& slot = ring[(size_t) readIndex];
        if (slot.full.load (std::memory_order_acquire) == 0)
            return false;

        std::memcpy (record, slot.words, sizeof (slot.words));
        slot.full.store (0, std::memory_order_release);

        readIndex = readIndex + 1 == slotCount ? 0 : readIndex + 1;
        return true;
    }

    /** Consumer side: true when the slot at the read index holds a record. */
    bool HasRecord() const noexcept
    {
        return ring[(size_t) readIndex].full.load (std::memory_order_acquire) != 0;
    }

    int GetSlotCount() const noexcept { return slotCount; }

private:
    struct Slot
    {
        std::atomic<uint32_t> full { 0 };
        uint32_t words[RecordWords];
    };

    const int slotCount;
    std::unique_ptr<Slot[]> ring;
    // Each index belongs to one side; apart so the two threads never share a cache line.
    alignas (64) int readIndex = 0;
    alignas (64) int writeIndex = 0;
};

} // namespace NORVELL_VEXEL
