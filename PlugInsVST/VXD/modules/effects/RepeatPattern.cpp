/*
 * Holds a bar of repeat events at a chosen resolution. Reset sets resolution and slot count
 * together, GetSlot turns a bar position into a slot, and the event accessors check their index
 * against the slot count. GetSlot's -1 can therefore go straight into them: a read gives a shared
 * empty event, a write or clear does nothing.
 */
#include "RepeatPattern.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
const RepeatEvent emptyEvent {};

int SlotsOf (int n) noexcept
{
    // A resolution of 0 counts as half a step: two slots.
    return std::clamp (n <= 0 ? 2 : 4 * n, 0, RepeatPattern::maxSlots);
}
} // namespace

void RepeatPattern::Reset (int n) noexcept
{
    resolution = std::clamp (n, 0, finestResolution);
    slotCount = SlotsOf (resolution);
    for (RepeatEvent& slot : slots)
        slot = RepeatEvent();
}

int RepeatPattern::GetSlot (int beat, int sixteenth, int sixtyFourth) const noexcept
{
    const int b = std::max (beat, 0);
    const int s = std::max (sixteenth, 0);
    const int t = std::max (sixtyFourth, 0);
    // Multiplying before dividing keeps the fraction: beat 1, sixteenth 2, 64th 3 is position 27,
    // and at resolution 4 that gives 108 / 16 = slot 6.
    const int slot = resolution * (t + (s + b * 4) * 4) / 16;
    return slot >= 0 && slot < slotCount ? slot : -1;
}

const RepeatEvent& RepeatPattern::EventAt (int slot) const noexcept
{
    return slot >= 0 && slot < slotCount ? slots[slot] : emptyEvent;
}

void RepeatPattern::SetEventAt (int slot, const RepeatEvent& event) noexcept
{
    if (slot >= 0 && slot < slotCount)
        slots[slot] = event;
}

void RepeatPattern::ClearEventAt (int slot) noexcept
{
    if (slot >= 0 && slot < slotCount)
        slots[slot] = RepeatEvent();
}

bool RepeatPattern::HoldsStretchEvent() const noexcept
{
    for (int k = 0; k < slotCount; ++k)
        if (! slots[k].IsEmpty() && slots[k].stretch != 0)
            return true;
    return false;
}

void RepeatPattern::CopyFrom (const RepeatPattern& source, int r) noexcept
{
    const int n = std::max (source.resolution, 1);
    // This empties the pattern before the copy, so `source` must be a different object.
    Reset (r);
    // From resolution 4 to 16 the spacing is 4, and slot 3 lands at 12 with empty slots between.
    const int spacing = std::max (1, resolution / n);
    for (int k = 0; k < source.slotCount; ++k)
        SetEventAt (k * spacing, source.slots[k]);
}

} // namespace NORVELL_VEXEL
