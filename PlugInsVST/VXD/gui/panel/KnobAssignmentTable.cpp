/*
 * Maps a knob's base id to its automation lane, motion parameter and menu item, and back from a
 * menu item to the base id. Ordinary knobs come from a table, while the two insert blocks are
 * computed by offset. The functions that take a track add it to the base ids, with a wider stride
 * for insert knobs.
 */
#include "KnobAssignmentTable.h"

namespace NORVELL_VEXEL
{
namespace
{
struct Row
{
    int baseId, lane, motion, menuItem;
};

// The track's own parameters; the selected drum's mirrors drive the same lanes.
constexpr Row rows[] = {
    { 143, 6, 3283, 1 },  { 159, 7, 3299, 2 },  { 175, 8, 3315, 3 },  { 287, 9, 3331, 4 },  { 303, 10, 3347, 5 },
    { 319, 11, 3363, 6 }, { 191, 0, 3187, 7 },  { 207, 1, 3203, 8 },  { 73, 4, 3251, 9 },   { 89, 5, 3267, 10 },
    { 57, 3, 3235, 11 },  { 39, 2, 3219, 12 },  { 3119, 0, 3187, 0 }, { 3120, 1, 3203, 0 }, { 3121, 4, 3251, 0 },
    { 3122, 5, 3267, 0 }, { 3118, 3, 3235, 0 }, { 3117, 2, 3219, 0 },
};
} // namespace

bool KnobAssignmentTable::IsInsertKnob (int baseId) noexcept
{
    return (baseId >= firstInsert1 && baseId < firstInsert1 + insertKnobCount)
           || (baseId >= firstInsert2 && baseId < firstInsert2 + insertKnobCount);
}

KnobAssignmentTable::Entry KnobAssignmentTable::Find (int baseId) noexcept
{
    // The table also holds the selected drum's mirrors, with menu item 0 because they have no
    // entry of their own.
    for (const auto& row : rows)
        if (row.baseId == baseId)
            return { row.lane, row.motion, row.menuItem };
    // Lane, motion and menu item all advance with the knob's place in its block: the third knob
    // gets lane 14, motion 3381 and item 103.
    if (baseId >= firstInsert1 && baseId < firstInsert1 + insertKnobCount)
        return { 12 + baseId - firstInsert1, 3379 + baseId - firstInsert1, 101 + baseId - firstInsert1 };
    if (baseId >= firstInsert2 && baseId < firstInsert2 + insertKnobCount)
        return { 24 + baseId - firstInsert2, 3571 + baseId - firstInsert2, 201 + baseId - firstInsert2 };
    return {};
}

int KnobAssignmentTable::MotionParameter (int baseId, int track) noexcept
{
    const Entry entry = Find (baseId);
    if (entry.motion == none)
        return none;
    // Insert knobs lie in groups of 12 per track, so track 2 adds 24; other ids add just the
    // track, as 191 on track 3 gives 3190.
    return entry.motion + (IsInsertKnob (baseId) ? 12 * track : track);
}

int KnobAssignmentTable::KnobParameter (int baseId, int track) noexcept
{
    if (baseId == none)
        return none;
    if (IsInsertKnob (baseId))
        return baseId + 12 * track;
    // A mirror already follows the selected drum, so no track is added.
    if (IsSelectedDrumMirror (baseId))
        return baseId;
    return baseId + track;
}

int KnobAssignmentTable::MenuIndex (int baseId) noexcept
{
    if (baseId == none)
        return -1;
    const Entry entry = Find (baseId);
    // Items 1 to 12 become 0 to 11 and item 101 becomes 100; a mirror, with item 0, falls through
    // to 0.
    if (entry.menuItem >= 1 && entry.menuItem <= 12)
        return entry.menuItem - 1;
    if (entry.menuItem > 100)
        return entry.menuItem - 1;
    return 0;
}

int KnobAssignmentTable::BaseIdOfMenuItem (int item) noexcept
{
    // Reverses the table by arithmetic, as these ids lie 16 apart: item 2 gives 159 and item 4
    // gives 287. It must stay in step with the rows above.
    if (item >= 1 && item <= 3)
        return 127 + 16 * item;
    if (item >= 4 && item <= 6)
        return 223 + 16 * item;
    switch (item)
    {
        case 7: return 191;
        case 8: return 207;
        case 9: return 73;
        case 10: return 89;
        case 11: return 57;
        case 12: return 39;
        default: break;
    }
    if (item >= 101 && item <= 112)
        return item + 234;
    if (item >= 201 && item <= 212)
        return item + 326;
    return none;
}

} // namespace NORVELL_VEXEL
