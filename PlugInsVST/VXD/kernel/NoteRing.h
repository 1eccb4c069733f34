#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The held note-offs of one track: 32 note words, oldest first. A push into a
    full ring hands the oldest word back so that it can be played at once. */
class NoteRing
{
public:
    static constexpr int capacity = 32;

    explicit NoteRing (int slotNumber = 0) noexcept : slotWord (0xFF000000u | (uint32_t) (slotNumber & 0xff)) {}

    /** Stores the word. When the ring already held 32 words the oldest is taken
        out first, handed back in `oldest`, and the result is -1; else 0. */
    int Push (uint32_t word, uint32_t& oldest) noexcept
    {
        int result = 0;
        if (count == capacity)
        {
            oldest = notes[readIndex];
            readIndex = (readIndex + 1) & (capacity - 1);
            --count;
            result = -1;
        }
        notes[writeIndex] = word;
        writeIndex = (writeIndex + 1) & (capacity - 1);
        ++count;
        return result;
    }

    /** -1 when empty, else the oldest word in `out` and 0. */
    int Pop (uint32_t& out) noexcept
    {
        if (count == 0)
            return -1;
        out = notes[readIndex];
        readIndex = (readIndex + 1) & (capacity - 1);
        --count;
        return 0;
    }

    void Clear() noexcept { count = 0; readIndex = 0; writeIndex = 0; }

    int GetCount() const noexcept { return count; }
    /** 0xFF000000 with the track slot number in the low byte. */
    uint32_t GetSlotWord() const noexcept { return slotWord; }
    void SetSlotNumber (int slotNumber) noexcept { slotWord = 0xFF000000u | (uint32_t) (slotNumber & 0xff); }

private:
    uint32_t notes[capacity] {};
    uint8_t count = 0;
    uint8_t writeIndex = 0;
    uint8_t readIndex = 0;
    uint32_t slotWord;
};

} // namespace NORVELL_VEXEL
