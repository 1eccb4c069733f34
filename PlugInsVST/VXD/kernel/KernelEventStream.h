#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The kernel's event stream: a ring of 8192 command words written while the
    queues are drained and executed once per block. Words are written ahead and
    become readable only when committed; a rollback drops the uncommitted ones,
    so a command is either whole in the stream or not there at all. One word is
    always kept free, so at most 8191 words are held. */
class KernelEventStream
{
public:
    static constexpr int capacity = 8192;
    static constexpr int usableWords = capacity - 1;

    KernelEventStream() noexcept { Reset(); }

    /** Empties the stream. */
    void Reset() noexcept;

    /** Appends n words after the uncommitted ones. -1, writing nothing, when
        fewer than n words are free; else 0. */
    int Write (const uint32_t* words, int n) noexcept;
    int WriteWord (uint32_t word) noexcept { return Write (&word, 1); }

    /** Makes every uncommitted word readable. */
    void Commit() noexcept;
    /** Drops the uncommitted words. */
    void Rollback() noexcept;

    /** Copies n words from the read index on. Without peek they are consumed.
        -1, copying nothing, when fewer than n words are readable; else 0. */
    int Read (uint32_t* destination, int n, bool peek) noexcept;

    /** Takes one word; -1 and `out` unchanged when nothing is readable. */
    int Take (uint32_t& out) noexcept { return Read (&out, 1, false); }
    int Peek (uint32_t& out) noexcept { return Read (&out, 1, true); }

    int GetFreeCount() const noexcept { return freeCount; }
    int GetReadableCount() const noexcept { return readableCount; }
    int GetUncommittedCount() const noexcept { return uncommittedCount; }

private:
    static int Wrap (int index) noexcept { return index & (capacity - 1); }

    uint32_t words[capacity];
    int freeCount = usableWords;
    int readableCount = 0;
    int readIndex = 0;
    int writeIndex = 0;
    int committedWriteIndex = 0;
    int uncommittedCount = 0;
};

static_assert ((KernelEventStream::capacity & (KernelEventStream::capacity - 1)) == 0, "the stream wraps by masking");

} // namespace NORVELL_VEXEL
