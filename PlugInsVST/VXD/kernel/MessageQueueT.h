#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
/** Single-producer single-consumer ring of fixed-size records of 32-bit words,
    without locks. A slot whose words all differ from the marker is full; the
    consumer refills a slot with the marker after copying it out.

    Every word is an atomic: the consumer reads a slot only after acquiring all
    of its words (so a slot is never taken as full before the producer wrote
    them all), and the producer writes only after acquiring the marker in every
    word (so the consumer's reads of the old record come first). On x86 these
    orders cost nothing beyond plain moves. */
template <int RecordWords, uint32_t EmptyMarker>
class MessageQueueT
{
public:
    static_assert (RecordWords > 0, "records hold at least one word");

    static constexpr int recordWords = RecordWords;
    static constexpr uint32_t emptyMarker = EmptyMarker;

    explicit MessageQueueT (int slots)
        : slotCount (slots > 0 ? slots : 1),
          words (new std::atomic<uint32_t>[(size_t) slotCount * RecordWords])
    {
        for (size_t i = 0; i < (size_t) slotCount * RecordWords; ++i)
            words[i].store (EmptyMarker, std::memory_order_relaxed);
    }

    virtual ~MessageQueueT() = default;

    MessageQueueT (const MessageQueueT&) = delete;
    MessageQueueT& operator= (const MessageQueueT&) = delete;

    /** Producer side. False, without effect, when a word of the record equals
        the marker or the slot at the write index is still full. */
    bool Push (const uint32_t* record) noexcept
    {
        for (int i = 0; i < RecordWords; ++i)
            if (record[i] == EmptyMarker)
                return false;

        std::atomic<uint32_t>* slot = SlotAt (writeIndex);
        for (int i = 0; i < RecordWords; ++i)
            if (slot[i].load (std::memory_order_acquire) != EmptyMarker)
                return false;

        for (int i = 0; i < RecordWords; ++i)
            slot[i].store (record[i], std::memory_order_release);

        writeIndex = writeIndex + 1 == slotCount ? 0 : writeIndex + 1;
        return true;
    }

    /** Consumer side. False, leaving `record` untouched, when a word of the slot
        at the read index still holds the marker. */
    bool Pop (uint32_t* record) noexcept
    {
        std::atomic<uint32_t>* slot = SlotAt (readIndex);
        for (int i = 0; i < RecordWords; ++i)
            if (slot[i].load (std::memory_order_acquire) == EmptyMarker)
                return false;

        for (int i = 0; i < RecordWords; ++i)
            record[i] = slot[i].load (std::memory_order_relaxed);

        for (int i = 0; i < RecordWords; ++i)
            slot[i].store (EmptyMarker, std::memory_order_release);

        readIndex = readIndex + 1 == slotCount ? 0 : readIndex + 1;
        return true;
    }

    /** Consumer side: true when the slot at the read index holds a whole record. */
    bool HasRecord() const noexcept
    {
        const std::atomic<uint32_t>* slot = SlotAt (readIndex);
        for (int i = 0; i < RecordWords; ++i)
            if (slot[i].load (std::memory_order_acquire) == EmptyMarker)
                return false;
        return true;
    }

    int GetSlotCount() const noexcept { return slotCount; }

private:
    std::atomic<uint32_t>* SlotAt (int index) noexcept { return &words[(size_t) index * RecordWords]; }
    const std::atomic<uint32_t>* SlotAt (int index) const noexcept { return &words[(size_t) index * RecordWords]; }

    const int slotCount;
    std::unique_ptr<std::atomic<uint32_t>[]> words;
    // Each index belongs to one side; apart so the two threads never share a cache line.
    alignas (64) int readIndex = 0;
    alignas (64) int writeIndex = 0;
};

} // namespace NORVELL_VEXEL
