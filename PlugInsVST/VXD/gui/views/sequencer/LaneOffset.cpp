/*
 * Runs the offset drag on a private copy of the lane's values. Begin fills the copy, each Drag
 * changes it and reports only the slots on the shown page, and Finish writes the whole range back.
 * Drag and Finish do nothing unless a Begin came first.
 */
#include "LaneOffset.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
void LaneOffset::Begin (int y, int slotsPerStep, bool wholePattern, int shownPage, bool velocityLane, const Reader& read)
{
    previousY = y;
    slots = std::clamp (slotsPerStep, 1, maxSlots);
    page = shownPage;
    firstStep = wholePattern ? 0 : std::clamp (shownPage, 0, 3) * 16;
    stepCount = wholePattern ? maxSteps : 16;
    velocity = velocityLane;
    cache.fill (unset);
    // The index always uses 4 slots per step, even when fewer are read, so GetCached finds a value
    // without knowing the slot count.
    for (int step = firstStep; step < firstStep + stepCount; ++step)
        for (int sub = 0; sub < slots; ++sub)
            cache[(size_t) (step * maxSlots + sub)] = read (step, sub);
    active = true;
}

void LaneOffset::Drag (int y, int height, const Shown& shown)
{
    if (! active || height <= 0)
        return;
    const float delta = (float) (previousY - y) / (float) height;
    previousY = y;
    for (int step = firstStep; step < firstStep + stepCount; ++step)
        for (int sub = 0; sub < slots; ++sub)
        {
            float& v = cache[(size_t) (step * maxSlots + sub)];
            if (v == unset)
                continue;
            // Dragging from y 80 to 70 at height 100 gives a delta of 0.1: a velocity of 0.5
            // becomes 0.55, any other lane's 0.5 becomes 0.6.
            v = velocity ? v + v * delta : v + delta;
            // Steps on other pages move as well but are not reported. On page 1 with 4 slots, step
            // 18, sub-step 2 is shown slot 10.
            if (step / 16 == page)
                shown ((step % 16) * slots + sub, std::clamp (v, 0.0f, 1.0f));
        }
}

void LaneOffset::Finish (const Writer& write)
{
    if (! active)
        return;
    active = false;
    for (int step = firstStep; step < firstStep + stepCount; ++step)
        for (int sub = 0; sub < slots; ++sub)
        {
            const float v = cache[(size_t) (step * maxSlots + sub)];
            if (v != unset)
                write (step, sub, std::clamp (v, 0.0f, 1.0f));
        }
}

} // namespace NORVELL_VEXEL
