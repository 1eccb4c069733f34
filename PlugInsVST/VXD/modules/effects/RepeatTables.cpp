/*
 * Fills the beat repeater's effect groups from constant tables and looks them up by action and
 * effect number, next to a set of patterns. Init must run first, since until then the groups hold
 * empty events.
 */
#include "RepeatTables.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int groupLengths[RepeatTables::groupCount][RepeatTables::actionCount] {
    { 64, 32, 16, 8, 4, 2 }, { 16, 12, 8, 4, 2, 1 }, { 16, 12, 8, 8, 4, 2 }, { 32, 16, 12, 8, 4, 2 }, { 2, 2, 2, 2, 2, 2 },
};
// The short initialisers leave the rest of their rows at 0, so only the last group quantises.
constexpr int groupBits[RepeatTables::groupCount][RepeatTables::actionCount] {
    { 0 }, { 0 }, { 0 }, { 0 }, { 4, 8, 16, 32, 64, 128 },
};

// The number is matched whole, not bit by bit: 4 gives index 2, but 12 falls to index 0.
int GroupOf (int effect) noexcept
{
    switch (effect)
    {
        case 0: case 8: return 1;
        case 4: return 2;
        case 16: return 3;
        case 32: return 4;
        default: return 0;
    }
}
} // namespace

void RepeatTables::Init() noexcept
{
    for (RepeatPattern& pattern : patterns)
        pattern.Reset();
    patternCount = 1;
    for (int g = 0; g < groupCount; ++g)
        for (int a = 0; a < actionCount; ++a)
        {
            RepeatEvent& event = groups[g][a];
            event = RepeatEvent();
            // Any grid other than -1 marks the event as not empty.
            event.grid = 0;
            event.offset = 0;
            event.length = groupLengths[g][a];
            event.bits = groupBits[g][a];
        }
}

const RepeatEvent* RepeatTables::GetEffect (int action, int effect) const noexcept
{
    if (action < 0 || action >= actionCount)
        return nullptr;
    return &groups[GroupOf (effect)][action];
}

void RepeatTables::ClearPattern (int index, int atLeast) noexcept
{
    RepeatPattern& pattern = GetPattern (index);
    // The finer resolution wins: 4 with `atLeast` 16 becomes 16, and 16 with `atLeast` 4 stays 16.
    pattern.Reset (std::max (pattern.GetResolution(), atLeast));
}

bool RepeatTables::AnyHeldEvent() const noexcept
{
    for (int p = 0; p < patternCount; ++p)
        if (patterns[p].HoldsStretchEvent())
            return true;
    return false;
}

} // namespace NORVELL_VEXEL
