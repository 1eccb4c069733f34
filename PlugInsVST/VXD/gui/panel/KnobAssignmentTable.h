#pragma once

namespace NORVELL_VEXEL
{
/** What a track's assignable knob can hold: base ids (the parameter of track
    0, or an insert knob of track 0), the lane each drives, the motion
    parameter that shows its automation, and the items of the assignment
    menu. The assignment of knob k of track t lives in parameter
    770 + 16 k + t (-1 = none). */
class KnobAssignmentTable
{
public:
    static constexpr int none = -1;
    static constexpr int knobCount = 3;
    static constexpr int trackCount = 16;
    static constexpr int firstAssignment = 770;
    /** The lane of an id outside the table; it has no name. */
    static constexpr int unnamedLane = 39;
    static constexpr int insertKnobCount = 12;
    static constexpr int firstInsert1 = 335, firstInsert2 = 527;
    static constexpr int insert1DryWetItem = 112, insert2DryWetItem = 212;

    struct Entry
    {
        int lane = unnamedLane;
        int motion = none; // for track 0; + t, or + 12 t for an insert knob
        int menuItem = 0;  // 0 when the id has no item of its own
    };

    static int AssignmentParameter (int knob, int track) noexcept { return firstAssignment + 16 * knob + track; }

    /** The table's row of a base id; lane `unnamedLane` for any other. */
    static Entry Find (int baseId) noexcept;
    static bool IsInsertKnob (int baseId) noexcept;
    static bool IsSelectedDrumMirror (int baseId) noexcept { return baseId >= 3117 && baseId <= 3122; }
    /** The motion parameter of a base id on a track, `none` for an id outside the table. */
    static int MotionParameter (int baseId, int track) noexcept;
    /** The parameter a knob binds for a base id on a track: none for `none`,
        + 12 t for an insert knob, the id itself for the selected drum's mirrors, else + t. */
    static int KnobParameter (int baseId, int track) noexcept;
    /** The menu index an assignment shows ticked: items 1-12 minus 1, 100 + k
        and 200 + k for insert knobs, -1 for none, 0 for anything else. */
    static int MenuIndex (int baseId) noexcept;
    /** The base id a menu result stands for, `none` for no known item. */
    static int BaseIdOfMenuItem (int item) noexcept;
    /** The knob's shape after a choice: the sends' 0.3, else 1. */
    static double SkewOfMenuItem (int item) noexcept { return (item == 9 || item == 10) ? 0.3 : 1.0; }

    KnobAssignmentTable() = delete;
};

} // namespace NORVELL_VEXEL
