/*
 * Checks the mapping between parameter ids and automation lanes. An id, with the selected drum
 * where the id needs one, gives a track, a lane, the id that holds the lane's value and the id
 * that enables it; the way back goes from lane and track to the track's own id. One test uses
 * sample rows, one walks the whole id space, and one tries lanes, tracks and drums out of range.
 */
#include "VXD/parameters/VXDAutomationLanes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NORVELL_VEXEL;

TEST (VXDAutomationLanesTest, EveryLaneParameterMapsToItsTrackLaneAndParameters)
{
    struct Case
    {
        int id, drum;
        int track, lane, valueId;
    };
    // Lanes 0 to 11 keep their value at 3187 + 16 * lane + track: volume is lane 2, so track 15
    // gives 3187 + 32 + 15 = 3234. From lane 12 on the insert knob's id is the value id too. The
    // ids 3117 to 3122 take their track from drum.
    const Case cases[] = {
        { 191, 0, 0, 0, 3187 },       // cutoff
        { 207, 0, 0, 1, 3203 },       // resonance
        { 39 + 15, 0, 15, 2, 3234 },  // volume of the last track
        { 57 + 3, 0, 3, 3, 3238 },    // pan
        { 73, 0, 0, 4, 3251 },
        { 89 + 1, 0, 1, 5, 3268 },
        { 143 + 2, 0, 2, 6, 3285 },   // assignable knob 1
        { 159, 0, 0, 7, 3299 },
        { 175 + 15, 0, 15, 8, 3330 },
        { 287, 0, 0, 9, 3331 },       // assignable knob 4
        { 303 + 4, 0, 4, 10, 3351 },
        { 319 + 15, 0, 15, 11, 3378 },
        { 335 + 12 * 2 + 5, 0, 2, 17, 335 + 12 * 2 + 5 }, // insert effect 1 knob 5 is its own value
        { 527 + 12 * 15 + 11, 0, 15, 35, 718 },            // last knob of insert effect 2
        { 3117, 4, 4, 2, 3223 },      // selected drum's volume
        { 3118, 4, 4, 3, 3239 },
        { 3119, 4, 4, 0, 3191 },
        { 3120, 4, 4, 1, 3207 },
        { 3121, 9, 9, 4, 3260 },
        { 3122, 15, 15, 5, 3282 },
    };
    for (const auto& c : cases)
    {
        AutomationLane lane;
        ASSERT_TRUE (VXDAutomationLanes::IsLaneParameterId (c.id)) << c.id;
        // A failed lookup leaves lane unset, so the test must stop before the fields are compared.
        ASSERT_TRUE (VXDAutomationLanes::GetAutomationLane (c.id, c.drum, lane)) << c.id;
        EXPECT_EQ (lane.track, c.track) << c.id;
        EXPECT_EQ (lane.lane, c.lane) << c.id;
        EXPECT_EQ (lane.valueId, c.valueId) << c.id;
        EXPECT_EQ (lane.enableId, 1751 + 39 * c.track + c.lane) << c.id;
        // Lanes and their parameters go both ways (the selected-drum ids stand for the track's own).
        if (c.id < 3117)
        {
            EXPECT_EQ (VXDAutomationLanes::GetLaneParameterId (c.lane, c.track), c.id) << c.id;
        }
    }
}

TEST (VXDAutomationLanesTest, TheTableCoversExactlyTheLaneParameters)
{
    for (int id = -1; id <= 4483; ++id)
    {
        AutomationLane lane;
        const bool mapped = VXDAutomationLanes::GetAutomationLane (id, 0, lane);
        EXPECT_EQ (mapped, VXDAutomationLanes::IsLaneParameterId (id)) << id;
        if (mapped)
        {
            EXPECT_GE (lane.lane, 0) << id;
            EXPECT_LT (lane.lane, VXDAutomationLanes::laneCount) << id;
            EXPECT_GE (lane.track, 0) << id;
            EXPECT_LT (lane.track, 16) << id;
        }
    }
    // Return volumes (55, 56), the spare slots and the insert effects' second pages are no lanes.
    for (const int id : { 55, 56, 105, 223, 239, 286, 719, 2407, 3116, 3123 })
        EXPECT_FALSE (VXDAutomationLanes::IsLaneParameterId (id)) << id;
}

TEST (VXDAutomationLanesTest, OutOfRangeLanesTracksAndDrumsMapToNothing)
{
    EXPECT_EQ (VXDAutomationLanes::GetLaneParameterId (24, 0), 527);
    EXPECT_EQ (VXDAutomationLanes::GetLaneParameterId (35, 15), 718);
    EXPECT_EQ (VXDAutomationLanes::GetLaneParameterId (12, 1), 347);
    // Unchecked, lane 0 with track 16 would give 191 + 16 = 207, which is lane 1 of track 0.
    for (const auto& [lane, track] : { std::pair { 36, 0 }, { -1, 0 }, { 0, 16 }, { 0, -1 }, { 38, 3 } })
        EXPECT_EQ (VXDAutomationLanes::GetLaneParameterId (lane, track), ParameterIds::invalid) << lane << " " << track;

    // The arguments are track, then lane, the reverse of GetLaneParameterId. Lane 38 has an enable
    // id although it has no parameter.
    EXPECT_EQ (VXDAutomationLanes::GetLaneEnableId (15, 38), 1751 + 39 * 15 + 38);
    EXPECT_EQ (VXDAutomationLanes::GetLaneEnableId (15, 39), ParameterIds::invalid);

    AutomationLane lane;
    lane.track = 7;
    EXPECT_FALSE (VXDAutomationLanes::GetAutomationLane (3117, 16, lane)) << "no drum 16";
    EXPECT_FALSE (VXDAutomationLanes::GetAutomationLane (3117, -1, lane));
    EXPECT_EQ (lane.track, 7) << "the outputs are left alone";

    // The value is scaled by 15: 1.1 * 15 = 16.5 lies past drum 15 and gives -1, a drum that
    // GetAutomationLane refuses.
    EXPECT_EQ (VXDAutomationLanes::SelectedDrumFromValue (4.0f / 15.0f), 4);
    EXPECT_EQ (VXDAutomationLanes::SelectedDrumFromValue (1.0f), 15);
    EXPECT_EQ (VXDAutomationLanes::SelectedDrumFromValue (1.1f), -1);
    EXPECT_EQ (VXDAutomationLanes::SelectedDrumFromValue (-0.1f), -1);
    EXPECT_EQ (VXDAutomationLanes::SelectedDrumFromValue (std::nanf ("")), -1);
}
