#pragma once

#include "RepeatEvent.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A bar of repeat events: `resolution` steps of four sub-steps each, at most
    64 slots (resolution 16); 2056 bytes. */
class RepeatPattern
{
public:
    static constexpr int maxSlots = 64;
    static constexpr int finestResolution = 16;

    /** Resolution `n`, every slot empty. */
    void Reset (int n = finestResolution) noexcept;

    int GetResolution() const noexcept { return resolution; }
    /** 4 n slots (n = 0 counts as half a step), at most 64. */
    int GetSlotCount() const noexcept { return slotCount; }

    /** The slot of (beat, sixteenth, 64th), each -1 taken as 0; -1 outside the pattern. */
    int GetSlot (int beat, int sixteenth, int sixtyFourth) const noexcept;

    /** The event in a slot; an empty one outside the pattern. */
    const RepeatEvent& EventAt (int slot) const noexcept;
    void SetEventAt (int slot, const RepeatEvent& event) noexcept;
    void ClearEventAt (int slot) noexcept;
    bool HoldsStretchEvent() const noexcept;

    /** Empties this pattern at the finer resolution `r` and puts slot k of
        `source` (resolution n) at slot k x int (r / n). */
    void CopyFrom (const RepeatPattern& source, int r) noexcept;

private:
    int32_t resolution = finestResolution;
    RepeatEvent slots[maxSlots];
    int32_t slotCount = maxSlots;
};

static_assert (sizeof (RepeatPattern) == 2056, "a repeat pattern is 2056 bytes");

} // namespace NORVELL_VEXEL
