/*
 * Checks how two controller mappings, one for a full-size and one for a small device, turn
 * controllers, notes and aftertouch into parameter ids and values. A call returns a target id and
 * writes its value to the reference arguments, or returns -1; some calls also queue events on the
 * fake client. Settings come from that client and the time from a manual clock, so a test sets
 * values, advances the clock and calls. The mappings also remember held buttons, strip zones and
 * times, so the order of calls matters. Where a later call needs an earlier result, the test
 * stores it in the client itself.
 */
#include "ControllerTestFakes.h"

#include "controller/VexelHWItemMapping.h"
#include "controller/VexelMiniItemMapping.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
using Settings = std::vector<std::pair<int, float>>;

// An absoluteFloat event carries its float as a 32-bit pattern in an integer field. Copying the
// bytes reads it back without the aliasing rules a pointer cast would break.
float FloatOf (int32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

// Both mappings share one client and one clock, which are declared first because the mappings take
// them at construction. GoogleTest builds a new fixture for each test, so mapping state and queued
// events last for one test only; within it, a test clears what the next case must not see.
struct MappingFixture : ::testing::Test
{
    FakeLinkClient client;
    ManualHWLinkTimers clock { 5000 };
    VexelHWItemMapping full { client, clock };
    VexelMiniItemMapping mini { client, clock };

    // Adds to the values already there: ids from an earlier call keep their value until the test
    // clears the map.
    void Apply (const Settings& settings)
    {
        for (const auto& [id, value] : settings)
            client.values[id] = value;
    }
    /** The value of the last event queued for `id`, as a float. */
    float Queued (int id) const
    {
        // Searches from the newest event back, so an id that was queued several times reports its
        // last value. With no event the result is -999, which no expectation here uses, so a
        // missing event fails the check.
        for (auto it = client.events.rbegin(); it != client.events.rend(); ++it)
            if (it->target == id)
                return it->kind == ControllerEvent::absoluteFloat ? FloatOf (it->value) : (float) it->value;
        return -999.0f;
    }
    // Counts from the start of the test, or from the last clearing of the events. Comparing counts
    // shows that a step queued nothing more, which the last value alone can't show.
    int QueuedCount (int id) const
    {
        int n = 0;
        for (const auto& e : client.events)
            n += e.target == id ? 1 : 0;
        return n;
    }
};

struct ControllerCase
{
    const char* what;
    Settings settings;
    int controller;
    // The raw controller value. For knobs and the jog wheel 64 means no movement and the distance
    // from it is the turn: 74 is ten up, 61 is three down. The strips use the whole range from 0
    // to 127 as a position.
    float value;
    int target;
    float outValue; // checked when the target is not negative
    bool relative = false;
    // Set on the client for each case. Only two stepped roller rows change it: the same slot gives
    // 1 with four steps and 0 with one.
    int patternLength = 16;
};

// Runs the rows in order against one mapping object. The client's values start empty for each row,
// but what the mapping itself remembers carries over, and the slicer rows rely on that, so they
// can't be reordered freely.
void CheckControllers (MappingFixture& f, VXDHWItemMapping& mapping, const std::vector<ControllerCase>& cases)
{
    for (const auto& c : cases)
    {
        f.client.values.clear();
        f.Apply (c.settings);
        f.client.patternLength = c.patternLength;
        float out = 0.0f;
        // Starts as the opposite of the expected flag, so a mapping that never writes it fails.
        bool relative = ! c.relative;
        const int target = mapping.MapController (c.controller, c.value, out, relative);
        EXPECT_EQ (target, c.target) << c.what;
        if (c.target >= 0)
        {
            EXPECT_NEAR (out, c.outValue, 1.0e-4f) << c.what;
            EXPECT_EQ (relative, c.relative) << c.what;
        }
        else
        {
            // A controller without a target must still write the value: it has to become -1 and
            // not keep the 0 passed in.
            EXPECT_FLOAT_EQ (out, -1.0f) << c.what;
        }
    }
}

struct NoteCase
{
    const char* what;
    Settings settings;
    int status, note, velocity;
    int target, outNote, outVelocity; // note and velocity checked when the target is not negative
};

// Events aren't cleared and the clock stands still during a table, so all its presses fall at the
// same moment. A row whose result depends on time needs a test of its own.
void CheckNotes (MappingFixture& f, VXDHWItemMapping& mapping, const std::vector<NoteCase>& cases)
{
    for (const auto& c : cases)
    {
        f.client.values.clear();
        f.Apply (c.settings);
        // MapNote takes both by reference and may replace them, so copies go in and the row keeps
        // its input.
        int note = c.note, velocity = c.velocity;
        const int target = mapping.MapNote (c.status, note, velocity);
        EXPECT_EQ (target, c.target) << c.what;
        if (c.target >= 0)
        {
            EXPECT_EQ (note, c.outNote) << c.what;
            EXPECT_EQ (velocity, c.outVelocity) << c.what;
        }
    }
}
} // namespace

//==============================================================================
TEST_F (MappingFixture, FullSizeKnobsActOnTheirParameters)
{
    // One step of a knob is 1/127. Controllers 0 to 23 are three knobs for each of eight pads, so
    // controller 22 is pad 7, knob 1. The assigned parameter is read from 770, plus 16 per knob,
    // plus the instrument, and the second half adds 8 to the instrument. Here 770 + 16 + 15 holds
    // 159, so the target is 159 + 15 = 174, and 54 gives 0.5 - 10/127. Insert parameters are
    // spaced by 12 instead: 336 + 3 * 12 = 372.
    const float step = 1.0f / 127.0f;
    // Sends move on a curve, so from 0 a turn of 0.1 gives pow (0.1, 0.3) = 0.50119. Shuffle moves
    // at half speed, and 30 tempo steps make 0.01. In the stepped rows 3841 holds the current
    // slot: strip A picks one of four places in its row, and strip B picks the row, 0 to 3 or 4 to
    // 7. Slot 5 with A at 127 becomes slot 7, and 7/7 is 1; slot 6 with B high drops to 2. In the
    // continuous slicer a low strip B turns a size into 1 minus that size: 0.4 becomes 0.6.
    CheckControllers (*this, full, {
        { "instrument knob 0 of pad 0", { { 770, 39.0f }, { 39, 0.5f } }, 0, 65.0f, 39, 0.5f + step },
        { "instrument knob 0, second half: instrument 8", { { 3123, 1.0f }, { 778, 39.0f }, { 47, 0.5f } }, 0, 65.0f, 47, 0.5f + step },
        { "instrument 7 knob 2", { { 770 + 32 + 7, 143.0f } }, 23, 70.0f, 150, 6.0f * step },
        { "instrument 7 knob 1 in the second half: instrument 15", { { 3123, 1.0f }, { 770 + 16 + 15, 159.0f }, { 174, 0.5f } }, 22,
          54.0f, 174, 0.5f - 10.0f * step },
        { "an insert parameter moves 12 per instrument", { { 770 + 3, 336.0f }, { 372, 0.2f } }, 9, 63.0f, 372, 0.2f - step },
        { "volume of the selected drum", { { 3117, 0.25f } }, 24, 74.0f, 3117, 0.25f + 10.0f * step },
        { "pan", { { 3118, 1.0f } }, 25, 100.0f, 3118, 1.0f },
        { "resonance", { { 3120, 0.0f } }, 28, 10.0f, 3120, 0.0f },
        { "cutoff", { { 3119, 0.5f } }, 29, 64.0f, 3119, 0.5f },
        { "send 2 is curved", { { 3122, 0.5f } }, 26, 64.0f, 3122, 0.5f },
        { "send 1 is curved, up from 0", { { 3121, 0.0f } }, 27, 64.0f + 12.7f, 3121, 0.50119f },
        { "a curved send at 0 turned down stays 0", { { 3122, 0.0f } }, 26, 0.0f, 3122, 0.0f },
        { "a curved send at the top turned up stays 1", { { 3121, 1.0f } }, 27, 127.0f, 3121, 1.0f },
        { "jog", {}, 30, 61.0f, 3790, -3.0f },
        { "jog in tune mode", { { 3801, -1.0f }, { 3836, 1.0f }, { 3837, 16.0f } }, 30, 70.0f, 3837, 17.0f },
        { "jog, tune mode needs 3836", { { 3801, -1.0f } }, 30, 70.0f, 3790, 6.0f },
        { "jog, tune mode needs the jog mode -1", { { 3801, 0.0f }, { 3836, 1.0f } }, 30, 70.0f, 3790, 6.0f },
        { "jog in tune mode stops at -16", { { 3801, -1.0f }, { 3836, 1.0f }, { 3837, -16.0f } }, 30, 0.0f, 3837, -16.0f },
        { "main volume at 64 stays", { { 0, 0.3f } }, 31, 64.0f, 0, 0.3f },
        { "main volume stops at 0", { { 0, 0.02f } }, 31, 0.0f, 0, 0.0f },
        { "shuffle", { { 2, 0.5f } }, 32, 64.0f + 12.7f, 2, 0.55f },
        { "shuffle stops at 1", { { 2, 0.95f } }, 32, 127.0f, 2, 1.0f },
        { "loop divide over 4 divisions", { { 106, 0.5f }, { 3140, 4.0f } }, 34, 65.0f, 106, 0.75f },
        { "loop divide with no divisions never divides by 0", { { 106, 0.5f }, { 3140, 0.0f } }, 34, 63.0f, 106, 0.0f },
        { "tempo", { { 3114, 0.5f } }, 35, 94.0f, 3114, 0.51f },
        { "tempo follows the host: no action", { { 3017, 1.0f } }, 35, 94.0f, -1, 0.0f },
        { "tempo in sync mode 1 moves though the host is followed", { { 3780, 1.0f }, { 3017, 1.0f }, { 3114, 0.5f } }, 35, 34.0f,
          3114, 0.49f },
        { "tempo nudge in pad mode 1", { { 3780, 1.0f }, { 3017, 1.0f }, { 3124, 1.0f }, { 3824, 0.5f } }, 35, 34.0f, 3824, 0.49f },
        { "strip without a touch: no action", {}, 64, 100.0f, -1, 0.0f },
        { "filter cutoff from strip A", { { 3800, 1.0f }, { 3840, -1.0f } }, 64, 127.0f, P::masterFilterCutoff, 1.0f },
        { "filter resonance from strip B", { { 3800, 1.0f }, { 3840, -1.0f } }, 65, 63.5f, P::masterFilterResonance, 0.5f },
        { "stepped filter, strip A's top zone in the upper row", { { 3800, 1.0f }, { 3863, 0.0f }, { 3840, 0.0f }, { 3841, 5.0f } },
          64, 127.0f, 5, 1.0f },
        { "stepped filter, strip B high takes 4", { { 3800, 1.0f }, { 3863, 0.0f }, { 3840, 0.0f }, { 3841, 6.0f } }, 65, 100.0f,
          5, 2.0f / 7.0f },
        { "stepped filter, strip B high keeps the lower row", { { 3800, 1.0f }, { 3863, 0.0f }, { 3840, 0.0f }, { 3841, 2.0f } },
          65, 100.0f, 5, 2.0f / 7.0f },
        { "stepped filter, strip B low keeps the upper row", { { 3800, 1.0f }, { 3863, 0.0f }, { 3840, 0.0f }, { 3841, 6.0f } },
          65, 10.0f, 5, 6.0f / 7.0f },
        { "a stepped position of another mode is continuous", { { 3800, 1.0f }, { 3863, 0.0f }, { 3840, 1.0f } }, 64, 127.0f,
          P::masterFilterCutoff, 1.0f },
        { "stepped filter type", { { 3800, 1.0f }, { 3863, 0.0f }, { 3840, 0.0f }, { 3841, 1.0f } }, 64, 70.0f, 5, 2.0f / 7.0f },
        { "stepped slicer at the top stays in range", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, 1.0f }, { 3841, 7.0f } }, 64,
          127.0f, 111, 1.0f },
        { "stepped slicer 0", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, 1.0f }, { 3841, 1.0f } }, 64, 0.0f, 111, 0.0f },
        { "stepped roller, strip B low adds 4", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, 2.0f }, { 3841, 2.0f } }, 65, 10.0f,
          3839, 6.0f / 16.0f },
        { "stepped slicer, strip A's top zone in the lower row", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, 1.0f }, { 3841, 0.0f } }, 64, 127.0f, 111, 4.0f / 32.0f },
        { "stepped roller with one step", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, 2.0f }, { 3841, 5.0f } }, 64, 127.0f, 3839,
          0.0f, false, 1 },
        { "stepped roller past a short pattern", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, 2.0f }, { 3841, 5.0f } }, 64, 127.0f,
          3839, 1.0f, false, 4 },
        // The slicer rows run in order: strip A's zone stays stored for strip B.
        { "slicer size from strip A", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, -1.0f } }, 64, 127.0f, P::slicerSize, 0.4f },
        { "slicer, strip B low flips the size", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, -1.0f } }, 65, 0.0f, P::slicerSize, 0.6f },
        { "slicer, strip A's middle zone", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, -1.0f } }, 64, 63.5f, P::slicerSize, 0.8f },
        { "slicer, strip B high keeps the size", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, -1.0f } }, 65, 127.0f, P::slicerSize, 0.2f },
        { "slicer, strip A's lowest zone", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, -1.0f } }, 64, 10.0f, P::slicerSize, 0.0f },
        { "roller rate from strip A", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 0.0f } }, 64, 63.5f,
          P::rollerRate, 4.0f },
        { "roller rate at the top is 8", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 0.0f } }, 64, 127.0f,
          P::rollerRate, 8.0f },
        { "roller rate at the bottom is 1", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 0.0f } }, 64, 0.0f,
          P::rollerRate, 1.0f },
        { "roller feel from strip B", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 0.0f } }, 65, 127.0f * 0.25f,
          P::rollerFeel, 0.75f },
        { "roller 1, strip A on cutoff", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 1.0f / 3.0f } }, 64, 63.5f,
          3119, 0.5f },
        { "roller 1, strip B on resonance", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 1.0f / 3.0f } }, 65, 63.5f,
          3120, 0.5f },
        { "roller 2, strip A on send 1", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 2.0f / 3.0f } }, 64, 127.0f,
          3121, 1.0f },
        { "roller 2, strip B on send 2", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 2.0f / 3.0f } }, 65, 127.0f,
          3122, 1.0f },
        { "roller 3, strip A on pan", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 1.0f } }, 64, 0.0f, 3118, 0.0f },
        { "roller 3, strip B on volume", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 1.0f } }, 65, 0.0f, 3117, 0.0f },
        { "touch mode 3, strip A on cutoff", { { 3800, 1.0f }, { 3863, 3.0f }, { 3840, -1.0f } }, 64, 127.0f, 3119, 1.0f },
        { "touch mode 3, strip B on resonance", { { 3800, 1.0f }, { 3863, 3.0f }, { 3840, -1.0f } }, 65, 127.0f, 3120, 1.0f },
        { "touch mode 4, strip A on send 1", { { 3800, 1.0f }, { 3863, 4.0f }, { 3840, -1.0f } }, 64, 127.0f, 3121, 1.0f },
        { "touch mode 4, strip B on send 2", { { 3800, 1.0f }, { 3863, 4.0f }, { 3840, -1.0f } }, 65, 127.0f, 3122, 1.0f },
        { "touch mode 5, strip A on pan", { { 3800, 1.0f }, { 3863, 5.0f }, { 3840, -1.0f } }, 64, 127.0f, 3118, 1.0f },
        { "touch mode 5, strip B on volume", { { 3800, 1.0f }, { 3863, 5.0f }, { 3840, -1.0f } }, 65, 127.0f, 3117, 1.0f },
        { "touch mode 6: no action", { { 3800, 1.0f }, { 3863, 6.0f }, { 3840, -1.0f } }, 64, 127.0f, -1, 0.0f },
        { "controller 36 is not mapped", {}, 36, 100.0f, -1, 0.0f },
        { "controller 63 is not mapped", {}, 63, 100.0f, -1, 0.0f },
        { "controller 66 is not mapped", {}, 66, 100.0f, -1, 0.0f },
        { "a negative controller is not mapped", {}, -5, 100.0f, -1, 0.0f },
    });
}

TEST_F (MappingFixture, AKnobStartsFromItsLaneWhenTheLaneIsOnAndSet)
{
    // Drum 3's volume (lane 2) and its send 2 (lane 5, a curved knob).
    struct Case { const char* what; int controller; int parameter; bool enabled, set; float expected; };
    // The lane holds 0.8, the parameter 0.2, and 74 turns ten steps up, so the result tells which
    // one was read: 0.8787 or 0.2787. The curved knob leaves the curve first: 0.8 becomes 0.4753,
    // plus 0.0787 makes 0.554, and back on the curve that is 0.8376.
    const Case cases[] = {
        { "lane on and set: the lane's value", 24, 3117, true, true, 0.8f + 10.0f / 127.0f },
        { "lane on, not set at the step: the parameter", 24, 3117, true, false, 0.2f + 10.0f / 127.0f },
        { "lane set but off: the parameter", 24, 3117, false, true, 0.2f + 10.0f / 127.0f },
        { "a curved knob starts from its lane too", 26, 3122, true, true, std::pow (std::pow (0.8f, 1.0f / 0.3f) + 10.0f / 127.0f, 0.3f) },
    };
    for (const auto& c : cases)
    {
        AutomationLane lane;
        // The lookup gives the value and enable ids of drum 3's lane for this parameter, which the
        // settings below then fill.
        ASSERT_TRUE (VXDAutomationLanes::GetAutomationLane (c.parameter, 3, lane)) << c.what;
        client.values.clear();
        client.automatedLanes.clear();
        // 3116 holds the selected drum as a fraction of 15, so 3/15 selects drum 3, the drum whose
        // lane was looked up.
        Apply ({ { 3116, 3.0f / 15.0f }, { c.parameter, 0.2f }, { lane.valueId, 0.8f }, { lane.enableId, c.enabled ? 1.0f : 0.0f } });
        // An entry here tells the mapping that the lane has a value at the step. Without it the
        // lane's 0.8 must be ignored, even with the lane on.
        if (c.set)
            client.automatedLanes.insert ({ lane.track, lane.lane });
        float out = 0.0f;
        bool relative = true;
        // The lane only supplies the starting value; the target is still the parameter.
        EXPECT_EQ (full.MapController (c.controller, 74.0f, out, relative), c.parameter) << c.what;
        EXPECT_NEAR (out, c.expected, 1.0e-5f) << c.what;
    }
}

TEST_F (MappingFixture, FullSizeButtonsPadsAndTheStrip)
{
    // Notes 0 to 7 are pads, and note 17 carries the buttons with the button's id as its velocity.
    // The second half adds 8, so pad 7 plays 3040 + 15 = 3055, and in pad mode 2 it mutes 7 + 15 =
    // 22. Ids 0 to 15 are steps, 16 to 31 patterns from 3060 up, and 32 to 35 banks from 3056 up.
    // Live effects replace the id with their number, 41 becoming 0. A step's release keeps its
    // target, while tap tempo and record act on the press only.
    CheckNotes (*this, full, {
        { "pad 0 plays", {}, 0x90, 0, 100, 3040, 0, 100 },
        { "pad 7 in the second half", { { 3123, 1.0f } }, 0x90, 7, 100, 3055, 15, 100 },
        { "pad in select mode", { { 3124, 1.0f } }, 0x91, 2, 90, 3116, 2, 90 },
        { "pad in select mode, second half", { { 3124, 1.0f }, { 3123, 1.0f } }, 0x90, 2, 90, 3116, 10, 90 },
        { "pad mutes in the second half", { { 3124, 2.0f }, { 3123, 1.0f } }, 0x90, 7, 90, 22, 15, 90 },
        { "custom velocity wins over full velocity", { { 3025, 1.0f }, { 3026, 0.5f }, { 3835, 1.0f } }, 0x90, 1, 20, 3041, 1, 64 },
        { "pad mutes", { { 3124, 2.0f } }, 0x90, 3, 90, 10, 3, 90 },
        { "pad solos", { { 3124, 3.0f } }, 0x90, 3, 90, 26, 3, 90 },
        { "custom velocity", { { 3025, 1.0f }, { 3026, 0.5f } }, 0x90, 1, 20, 3041, 1, 64 },
        { "full velocity", { { 3835, 1.0f } }, 0x90, 1, 20, 3041, 1, 127 },
        { "a pad release keeps its 0", { { 3835, 1.0f } }, 0x80, 1, 0, 3041, 1, 0 },
        { "step button 15", {}, 0x90, 17, 15, 3764, 17, 15 },
        { "pattern button 16", {}, 0x90, 17, 16, 3060, 17, 16 },
        { "pattern button 31", {}, 0x90, 17, 31, 3075, 17, 31 },
        { "bank button 35", {}, 0x90, 17, 35, 3059, 17, 35 },
        { "pad mode button 39", {}, 0x90, 17, 39, 3124, 17, 39 },
        { "live effect 41", {}, 0x90, 17, 41, 3863, 17, 0 },
        { "live effect 42", {}, 0x90, 17, 42, 3863, 17, 1 },
        { "live effect 43", {}, 0x90, 17, 43, 3863, 17, 2 },
        { "pad mode button 40", {}, 0x90, 17, 40, 3124, 17, 40 },
        { "bank button 32", {}, 0x90, 17, 32, 3056, 17, 32 },
        { "step button 0 released", {}, 0x80, 17, 0, 3764, 17, 0 },
        { "second half", {}, 0x90, 17, 44, 3123, 17, 44 },
        { "song mode", {}, 0x90, 17, 45, 3144, 17, 45 },
        { "loop", {}, 0x90, 17, 46, 105, 17, 46 },
        { "accent", {}, 0x90, 17, 47, 3138, 17, 47 },
        { "erase", {}, 0x90, 17, 48, 3781, 17, 1 },
        { "copy in select mode", { { 3124, 1.0f } }, 0x90, 17, 48, 3781, 17, 2 },
        { "tap tempo", {}, 0x90, 17, 49, 3792, 17, 49 },
        { "tap tempo release: none", {}, 0x80, 17, 49, -1, 0, 0 },
        { "play", {}, 0x90, 17, 50, 3148, 17, 50 },
        { "stop", {}, 0x90, 17, 51, 3149, 17, 51 },
        { "record", {}, 0x90, 17, 52, 3146, 17, 52 },
        { "record release: none", {}, 0x80, 17, 52, -1, 0, 0 },
        { "a press on channel 16", {}, 0x9F, 17, 49, 3792, 17, 49 },
        { "jog push", {}, 0x90, 17, 53, 3791, 17, 53 },
        { "loop move", {}, 0x90, 17, 54, 107, 17, 54 },
        { "button 55: none", {}, 0x90, 17, 55, -1, 0, 0 },
        { "button 255: none", {}, 0x90, 17, 255, -1, 0, 0 },
        { "button 300: none", {}, 0x90, 17, 300, -1, 0, 0 },
        { "note 16: none", {}, 0x90, 16, 100, -1, 0, 0 },
        { "note 18: none", {}, 0x90, 18, 10, -1, 0, 0 },
        { "note 8: none", {}, 0x90, 8, 100, -1, 0, 0 },
        { "note 127: none", {}, 0x90, 127, 100, -1, 0, 0 },
    });
}

TEST_F (MappingFixture, FullSizePadModeTogglesInsteadOfTargets)
{
    // In pad mode 1 two buttons stop being targets and flip settings: 49 turns 3153 from 0 to 1,
    // and 52 turns 2989 from 1 to 0. The mapping queues the new values itself, which is why both
    // calls return -1.
    Apply ({ { 3124, 1.0f }, { 3153, 0.0f }, { 2989, 1.0f } });
    int note = 17, velocity = 49;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), -1);
    velocity = 52;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), -1);
    EXPECT_FLOAT_EQ (Queued (3153), 1.0f);
    EXPECT_FLOAT_EQ (Queued (2989), 0.0f);
    EXPECT_EQ (client.events.back().flags, 5);
}

TEST_F (MappingFixture, NothingIsMappedWhileAnExportRuns)
{
    // Controller 24 and note 0 both have a target in normal use, the drum's volume and pad 0, so
    // the -1 comes from the running export alone.
    client.exportRunning = true;
    float out = 0.0f;
    bool relative = true;
    EXPECT_EQ (full.MapController (24, 70.0f, out, relative), -1);
    EXPECT_FLOAT_EQ (out, -1.0f);
    int note = 0, velocity = 100;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), -1);
}

TEST_F (MappingFixture, TheModeButtonTwiceWithin200MsAsksForHelp)
{
    struct Model { const char* what; VXDHWItemMapping& mapping; int note, velocity; };
    // Each mapping keeps its own press time. The small one's first press falls at the very moment
    // of the full-size one's last, and still has to give 3124.
    Model models[] = { { "full size", full, 17, 38 }, { "small", mini, 20, 100 } };
    for (auto& m : models)
    {
        // MapNote writes to both arguments, so each press passes fresh copies of the model's note
        // and velocity.
        const auto press = [&m] (int status) { int note = m.note, velocity = m.velocity; return m.mapping.MapNote (status, note, velocity); };
        EXPECT_EQ (press (0x90), 3124) << m.what;
        clock.Advance (150);
        EXPECT_EQ (press (0x90), 3830) << m.what;
        clock.Advance (49); // 199 ms after the accepted press
        EXPECT_EQ (press (0x90), 3830) << m.what;
        // At exactly 200 ms the window is over. It runs from the press that returned 3124, and the
        // help presses don't extend it: this press comes only 50 ms after the first of them and
        // still counts as a new one.
        clock.Advance (1);
        EXPECT_EQ (press (0x90), 3124) << m.what;
        EXPECT_EQ (press (0x80), 3124) << m.what; // a release neither asks for help nor restarts the time
        clock.Advance (200);
        EXPECT_EQ (press (0x90), 3124) << m.what;
    }
}

TEST_F (MappingFixture, TheButtonPairTogglesFollowOnceAndPagesAlone)
{
    // The full-size pair is note 17 with button ids 37 (X) and 36 (Y); the small one is notes 36 (X) and 37 (Y).
    struct Model { const char* what; VXDHWItemMapping& mapping; bool full; };
    Model models[] = { { "full size", full, true }, { "small", mini, false } };
    for (auto& m : models)
    {
        client.values.clear();
        // Cleared for each model so that the counts below start from zero; the full-size run has
        // left events for 2986 behind.
        client.events.clear();
        Apply ({ { 2986, 0.0f } });
        int velocity = 0;
        // Builds the message for either model. The full-size buttons send their id as velocity for
        // press and release alike, so only the status tells the two apart; the small ones have a
        // note each. The velocity lives outside the lambda so that the test can read what MapNote
        // wrote to it.
        const auto button = [&] (bool x, bool press) {
            int note = m.full ? 17 : (x ? 36 : 37);
            velocity = m.full ? (x ? 37 : 36) : (press ? 100 : 0);
            return m.mapping.MapNote (press ? 0x90 : 0x80, note, velocity);
        };
        EXPECT_EQ (button (true, true), 3803) << m.what;
        EXPECT_EQ (velocity, 1) << m.what;
        // The second button joins one that is already held, so it must not page. The pair then
        // acts once: the first release returns 2986, the other release returns nothing, and one
        // event is queued in all.
        EXPECT_EQ (button (false, true), -1) << m.what;
        EXPECT_EQ (button (true, false), 2986) << m.what;
        EXPECT_EQ (button (false, false), -1) << m.what; // the pair's second release pages nowhere
        EXPECT_EQ (QueuedCount (2986), 1) << m.what;
        EXPECT_FLOAT_EQ (Queued (2986), 1.0f) << m.what;
        EXPECT_EQ (client.events.back().flags, 5) << m.what;

        // With both buttons up the pair is forgotten, and a single button pages again. Its release
        // returns the same target with velocity 0.
        EXPECT_EQ (button (false, true), 3804) << m.what;
        EXPECT_EQ (button (false, false), 3804) << m.what;
        EXPECT_EQ (velocity, 0) << m.what;
        EXPECT_EQ (QueuedCount (2986), 1) << m.what;

        // Held the other way round, and the pair toggles back.
        client.values[2986] = 1.0f;
        // 2986 now reads 1, so this time the pair must queue 0. Pressing and releasing Y first
        // shows that either button can begin and end the pair.
        EXPECT_EQ (button (false, true), 3804) << m.what;
        EXPECT_EQ (button (true, true), -1) << m.what;
        EXPECT_EQ (button (false, false), 2986) << m.what;
        EXPECT_EQ (button (true, false), -1) << m.what;
        EXPECT_FLOAT_EQ (Queued (2986), 0.0f) << m.what;
        EXPECT_EQ (button (true, true), 3803) << m.what; // a fresh press after the pair pages again
    }
}

TEST_F (MappingFixture, TheStripTouchesWhenBothEndsAreHeld)
{
    // Mode 0 in 3863 is the filter, and -1 in 3840 leaves it unstepped. A touch in this mode
    // queues 0 for 6 and repeats the type held in 5; the release queues 1 for 6.
    Apply ({ { 3863, 0.0f }, { 3840, -1.0f }, { 5, 0.25f } });
    // Note 65 is end B, and its position counts down from the top of the velocity range: (127 -
    // 27) / 127 is 100/127.
    int note = 65, velocity = 27;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), -1);
    EXPECT_NEAR (full.GetStripPositionB(), 100.0f / 127.0f, 1.0e-5f);
    EXPECT_EQ (QueuedCount (3800), 0); // B alone is no touch
    note = 64;
    velocity = 127;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), -1);
    EXPECT_FLOAT_EQ (Queued (3800), 1.0f);
    EXPECT_FLOAT_EQ (Queued (6), 0.0f);
    EXPECT_FLOAT_EQ (Queued (5), 0.25f); // the filter type is sent again

    note = 64;
    velocity = 0;
    // Letting go of one end finishes the touch at once and sets both positions to -1, although B
    // has sent no release yet.
    full.MapNote (0x80, note, velocity);
    EXPECT_FLOAT_EQ (Queued (3800), 0.0f);
    EXPECT_FLOAT_EQ (Queued (6), 1.0f);
    EXPECT_FLOAT_EQ (full.GetStripPositionA(), -1.0f);
    EXPECT_FLOAT_EQ (full.GetStripPositionB(), -1.0f);

    // Touched again from the other end; letting go of B first releases as well.
    note = 64;
    velocity = 127;
    full.MapNote (0x90, note, velocity);
    EXPECT_EQ (QueuedCount (3800), 2); // A alone is no touch either
    note = 65;
    velocity = 27;
    full.MapNote (0x90, note, velocity);
    // Each touch and each release queues one event for 3800, so the count runs from 1 to 4 over
    // the two touches. An extra event at any point would break the sequence.
    EXPECT_EQ (QueuedCount (3800), 3);
    EXPECT_FLOAT_EQ (Queued (3800), 1.0f);
    note = 65;
    velocity = 0;
    full.MapNote (0x80, note, velocity);
    EXPECT_FLOAT_EQ (Queued (3800), 0.0f);
    EXPECT_FLOAT_EQ (full.GetStripPositionA(), -1.0f);
    EXPECT_FLOAT_EQ (full.GetStripPositionB(), -1.0f);
    note = 64;
    full.MapNote (0x80, note, velocity);
    EXPECT_EQ (QueuedCount (3800), 4); // the second end's release is no second release
}

TEST_F (MappingFixture, AssignmentKnobsStepOncePer300Ms)
{
    // Pad mode 1 turns the instrument knobs into assignment knobs: the target becomes 770, the
    // assignment itself, and the value is the next parameter in the list. 838 selects effect 2 for
    // the first insert, whose knob flags are entry 22 + 2.
    client.effectKnobs[22 + 2] = { true, false, true };
    Apply ({ { 3124, 1.0f }, { 770, 39.0f }, { 838, 2.0f }, { 854, 0.0f } });
    float out = 0.0f;
    bool relative = false;
    EXPECT_EQ (full.MapController (0, 70.0f, out, relative), 770);
    EXPECT_FLOAT_EQ (out, 346.0f); // after 39 comes the first insert's group
    // The next step starts from the value the client holds, so the test has to store each result
    // before turning again.
    client.values[770] = out;
    // 100 ms after a step the turn is refused. The refusal doesn't restart the wait: the following
    // turn comes 250 ms after it, but 350 ms after the step, and is accepted.
    clock.Advance (100);
    EXPECT_EQ (full.MapController (0, 70.0f, out, relative), -1);
    clock.Advance (250);
    EXPECT_EQ (full.MapController (0, 70.0f, out, relative), 770);
    EXPECT_FLOAT_EQ (out, 335.0f);
    // Jumps to the last entry of the insert's group to test the ends of the list: up from 337
    // wraps to 143, and down from 143 wraps back to 337.
    client.values[770] = 337.0f;
    clock.Advance (300);
    EXPECT_EQ (full.MapController (0, 70.0f, out, relative), 770);
    EXPECT_FLOAT_EQ (out, 143.0f); // no second group: round to the start
    client.values[770] = 143.0f;
    clock.Advance (300);
    EXPECT_EQ (full.MapController (0, 10.0f, out, relative), 770);
    EXPECT_FLOAT_EQ (out, 337.0f); // back from the start: the end of the last group
}

TEST_F (MappingFixture, AftertouchIsBoundedToThePads)
{
    // The pads are notes 0 to 7 on the full-size device and 60 to 67 on the small one. The result
    // is the pad's index, plus 8 in the second half, so 67 gives 7 + 8 = 15. The refused notes
    // include the direct neighbours 8, 59 and 68, and numbers outside the MIDI range such as -1
    // and 250.
    float out = 0.0f;
    EXPECT_EQ (full.MapAftertouch (3, 80.0f, out), 3);
    client.values[3123] = 1.0f;
    EXPECT_EQ (full.MapAftertouch (7, 80.0f, out), 15);
    for (const int note : { 8, 17, 64, 127, -1, 250 })
        EXPECT_EQ (full.MapAftertouch (note, 80.0f, out), -1) << note;
    client.values[3123] = 0.0f;
    EXPECT_EQ (mini.MapAftertouch (61, 80.0f, out), 1);
    client.values[3123] = 1.0f;
    EXPECT_EQ (mini.MapAftertouch (67, 80.0f, out), 15);
    for (const int note : { 0, 59, 68, 127, 255 })
        EXPECT_EQ (mini.MapAftertouch (note, 80.0f, out), -1) << note;
}

TEST_F (MappingFixture, LoopPositionNeverDividesByZeroAndStaysInRange)
{
    struct Case { Settings settings; int length; float value; float expected; };
    // One step moves the loop by one position, as a fraction of all positions. With 106 at 0.5 and
    // 3140 at 2 there are three, so 0.5 becomes 0.8333. With 107 on, the loop moves in finer
    // steps, 1/8 here, and 66 adds two of them: 0.25 becomes 0.5. Lengths 0 and 1 are the cases
    // where the count of positions could fall to zero, and they must still end at 1.
    const Case cases[] = {
        { { { 108, 0.5f }, { 106, 0.0f }, { 3140, 0.0f } }, 16, 65.0f, 0.5f + 1.0f / 1.0f }, // 16 / 8 = 2 - 1 = 1 position
        { { { 108, 0.5f }, { 106, 0.5f }, { 3140, 2.0f } }, 16, 65.0f, 0.5f + 1.0f / 3.0f },
        { { { 108, 0.25f }, { 106, 0.0f }, { 3140, 0.0f }, { 107, 1.0f } }, 16, 66.0f, 0.25f + 2.0f / 8.0f },
        { { { 108, 0.5f } }, 0, 70.0f, 1.0f },
        { { { 108, 0.99f }, { 107, 1.0f } }, 1, 127.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        client.values.clear();
        Apply (c.settings);
        client.patternLength = c.length;
        float out = 0.0f;
        bool relative = true;
        EXPECT_EQ (full.MapController (33, c.value, out, relative), 108);
        // The table keeps the plain sum, 1.5 in the first case, and the upper bound of 1 is
        // applied here.
        EXPECT_NEAR (out, std::min (c.expected, 1.0f), 1.0e-5f);
    }
}

//==============================================================================
TEST_F (MappingFixture, SmallKnobsAreRelative)
{
    // Most small knobs return the change and not the new value: main volume at 0.9 with 74 gives
    // 10/127, neither added nor clipped, with the relative flag set. Tempo nudge, loop divide,
    // loop position, jog, assignment and strip rows return the finished value with the flag off.
    const float step = 1.0f / 127.0f;
    // Knobs 49 to 51 act on the selected drum. With 3116 at 2/15 knob 1 reads its assignment from
    // 786 + 2 = 788, and 159 + 2 makes the target 161. A latch of touch modes 3 to 5 moves knobs 0
    // and 1 to the two parameters of the mode in use, while knob 2 stays with its instrument. Jog
    // in tune mode is clipped to -16 and 17: -15 - 4 stops at -16. The strip's controllers are 58
    // for B and 59 for A.
    CheckControllers (*this, mini, {
        { "main volume", { { 0, 0.9f } }, 47, 74.0f, 0, 10.0f * step, true },
        { "tempo", {}, 48, 94.0f, 3114, 0.01f, true },
        { "tempo nudge is absolute", { { 3124, 1.0f }, { 3824, 0.5f } }, 48, 94.0f, 3824, 0.51f, false },
        { "tempo follows the host: no action", { { 3017, 1.0f } }, 48, 94.0f, -1, 0.0f },
        { "knob 0 of instrument 2", { { 3116, 2.0f / 15.0f }, { 772, 39.0f } }, 49, 60.0f, 41, -4.0f * step, true },
        { "knob 1 of instrument 2", { { 3116, 2.0f / 15.0f }, { 788, 159.0f } }, 50, 60.0f, 161, -4.0f * step, true },
        { "knob 2 of instrument 2", { { 3116, 2.0f / 15.0f }, { 804, 143.0f } }, 51, 60.0f, 145, -4.0f * step, true },
        { "knob 0 in pad mode 1 steps the assignment, absolute", { { 3124, 1.0f }, { 3116, 2.0f / 15.0f }, { 772, 39.0f } }, 49,
          70.0f, 772, 143.0f, false },
        { "touch mode 3 latched: knob 1 on resonance", { { 3848, 1.0f }, { 3863, 3.0f } }, 50, 66.0f, 3120, 2.0f * step, true },
        { "touch mode 4 latched: knob 0 on send 1", { { 3849, 1.0f }, { 3863, 4.0f } }, 49, 66.0f, 3121, 2.0f * step, true },
        { "touch mode 5 latched: knob 0 on volume", { { 3850, 1.0f }, { 3863, 5.0f } }, 49, 66.0f, 3117, 2.0f * step, true },
        { "any latch serves the mode in use", { { 3848, 1.0f }, { 3863, 5.0f } }, 50, 62.0f, 3118, -2.0f * step, true },
        { "latched, knob 2 stays on its instrument", { { 3848, 1.0f }, { 3863, 3.0f }, { 3116, 2.0f / 15.0f }, { 804, 143.0f } },
          51, 60.0f, 145, -4.0f * step, true },
        { "a latch of modes 0 to 2 leaves the knobs alone", { { 3845, 1.0f }, { 3863, 0.0f }, { 770, 39.0f } }, 49, 60.0f, 39,
          -4.0f * step, true },
        { "touch mode 3 latched: knob 0 on cutoff", { { 3848, 1.0f }, { 3863, 3.0f } }, 49, 66.0f, 3119, 2.0f * step, true },
        { "touch mode 4 latched: knob 1 on send 2", { { 3849, 1.0f }, { 3863, 4.0f } }, 50, 66.0f, 3122, 2.0f * step, true },
        { "touch mode 5 latched: knob 1 on pan", { { 3850, 1.0f }, { 3863, 5.0f } }, 50, 66.0f, 3118, 2.0f * step, true },
        { "latched, but the filter mode: no action", { { 3848, 1.0f }, { 3863, 0.0f } }, 49, 66.0f, -1, 0.0f },
        { "loop divide is absolute", { { 106, 0.5f }, { 3140, 2.0f } }, 52, 65.0f, 106, 1.0f },
        { "jog", {}, 54, 60.0f, 3790, -4.0f },
        { "jog in tune mode", { { 3870, 1.0f }, { 3836, 1.0f }, { 3837, -15.0f } }, 54, 60.0f, 3837, -16.0f },
        { "jog in tune mode stops at 17", { { 3870, 1.0f }, { 3836, 1.0f }, { 3837, 15.0f } }, 54, 127.0f, 3837, 17.0f },
        { "jog, tune mode needs 3870 of 1", { { 3870, 2.0f }, { 3836, 1.0f } }, 54, 60.0f, 3790, -4.0f },
        { "strip needs a touch", {}, 58, 60.0f, -1, 0.0f },
        { "strip B, filter resonance", { { 3800, 1.0f }, { 3840, -1.0f } }, 58, 127.0f, P::masterFilterResonance, 1.0f },
        { "strip A, filter cutoff", { { 3800, 1.0f }, { 3840, -1.0f } }, 59, 0.0f, P::masterFilterCutoff, 0.0f },
        { "loop position is absolute", { { 108, 0.0f }, { 106, 0.0f }, { 3140, 0.0f } }, 53, 64.0f, 108, 0.0f },
        { "strip A, stepped filter", { { 3800, 1.0f }, { 3863, 0.0f }, { 3840, 0.0f }, { 3841, 0.0f } }, 59, 40.0f, 5, 1.0f / 7.0f },
        { "controller 0 is not mapped", {}, 0, 60.0f, -1, 0.0f },
        { "controller 46 is not mapped", {}, 46, 60.0f, -1, 0.0f },
        { "controller 55 is not mapped", {}, 55, 60.0f, -1, 0.0f },
        { "controller 64 is not mapped", {}, 64, 60.0f, -1, 0.0f },
    });
}

TEST_F (MappingFixture, SmallButtonsAndPads)
{
    // Each small button has its own note, and MapNote puts the number its target needs into the
    // velocity: 20, 22 and 23 become 38, 40 and 39, the ids the full-size buttons send. 3844 sets
    // what the step keys do: 1 selects banks with the first four keys and nothing with key 5, 2
    // selects patterns. A played pad keeps its MIDI note, plus 8 in the second half, 67 becoming
    // 75, while a selecting pad gives the drum number. Notes 22 and 23 follow 20 at the same
    // moment and still return 3124, so the help window is for note 20 alone.
    CheckNotes (*this, mini, {
        { "step key, mode 0", {}, 0x90, 4, 100, 3764, 4, 4 },
        { "step key 2, bank mode", { { 3844, 1.0f } }, 0x90, 2, 100, 3058, 2, 100 },
        { "step key 5, bank mode: none", { { 3844, 1.0f } }, 0x90, 5, 100, -1, 0, 0 },
        { "step key 3, bank mode", { { 3844, 1.0f } }, 0x90, 3, 100, 3059, 3, 100 },
        { "step key 0, pattern mode", { { 3844, 2.0f } }, 0x90, 0, 100, 3060, 0, 100 },
        { "step key 15, pattern mode", { { 3844, 2.0f } }, 0x90, 15, 100, 3075, 15, 100 },
        { "step key 15 released, mode 0", {}, 0x80, 15, 0, 3764, 15, 15 },
        { "pattern mode, but tuning", { { 3844, 2.0f }, { 3836, 1.0f } }, 0x90, 15, 100, 3764, 15, 15 },
        { "pattern mode, but pad mode 1", { { 3844, 2.0f }, { 3124, 1.0f } }, 0x90, 15, 100, 3764, 15, 15 },
        { "step key mode", {}, 0x90, 17, 100, 3844, 17, 17 },
        { "step key mode 16", {}, 0x90, 16, 100, 3844, 16, 16 },
        { "step key mode 18", {}, 0x90, 18, 100, 3844, 18, 18 },
        { "live effect 0", {}, 0x90, 30, 100, 3863, 30, 0 },
        { "jog mode 2", {}, 0x90, 38, 100, 3801, 38, 2 },
        { "jog mode 1", {}, 0x90, 39, 100, 3801, 39, 1 },
        { "the strip's touch gives no target", {}, 0x90, 57, 100, -1, 0, 0 },
        { "pad mode button", {}, 0x90, 20, 100, 3124, 20, 38 },
        { "second half", {}, 0x90, 21, 100, 3123, 21, 100 },
        { "mode 40", {}, 0x90, 22, 100, 3124, 22, 40 },
        { "mode 39", {}, 0x90, 23, 100, 3124, 23, 39 },
        { "record", {}, 0x90, 24, 100, 3146, 24, 100 },
        { "record release: none", {}, 0x80, 24, 0, -1, 0, 0 },
        { "a note on of velocity 0 is a release", {}, 0x90, 24, 0, -1, 0, 0 },
        { "stop", {}, 0x90, 25, 100, 3149, 25, 100 },
        { "play", {}, 0x90, 26, 100, 3148, 26, 100 },
        { "loop", {}, 0x90, 27, 100, 105, 27, 100 },
        { "copy", {}, 0x90, 28, 100, 3781, 28, 2 },
        { "erase", {}, 0x90, 29, 100, 3781, 29, 1 },
        { "live effect 5", {}, 0x90, 35, 100, 3863, 35, 5 },
        { "page left", {}, 0x90, 36, 100, 3803, 36, 1 },
        { "page left released", {}, 0x80, 36, 0, 3803, 36, 0 },
        { "page right", {}, 0x90, 37, 100, 3804, 37, 1 },
        { "page right released", {}, 0x80, 37, 0, 3804, 37, 0 },
        { "jog mode 0", {}, 0x90, 40, 100, 3801, 40, 0 },
        { "loop move", {}, 0x90, 55, 100, 107, 55, 100 },
        { "jog push", {}, 0x90, 56, 100, 3791, 56, 100 },
        { "pad 0", {}, 0x90, 60, 100, 3040, 60, 100 },
        { "pad 7, second half", { { 3123, 1.0f } }, 0x90, 67, 100, 3055, 75, 100 },
        { "pad 2 selects", { { 3124, 1.0f } }, 0x90, 62, 100, 3116, 2, 100 },
        { "pad 2 mutes", { { 3124, 2.0f } }, 0x90, 62, 100, 9, 62, 100 },
        { "pad 2 solos, full velocity", { { 3124, 3.0f }, { 3835, 1.0f } }, 0x90, 62, 100, 25, 62, 127 },
        { "note 41: none", {}, 0x90, 41, 100, -1, 0, 0 },
        { "note 68: none", {}, 0x90, 68, 100, -1, 0, 0 },
        { "note 54: none", {}, 0x90, 54, 100, -1, 0, 0 },
        { "note 58: none", {}, 0x90, 58, 100, -1, 0, 0 },
    });
}

TEST_F (MappingFixture, SmallTuneButtonTogglesOrEntersTuneMode)
{
    // Note 19 has two jobs. Outside pad mode 1 it turns on 3836, which the jog wheel needs for
    // tuning; in pad mode 1 it flips 3031 instead. Both are queued by the mapping, so both calls
    // return -1, and the two events differ in their flags, 5 and 0.
    int note = 19, velocity = 100;
    EXPECT_EQ (mini.MapNote (0x90, note, velocity), -1);
    EXPECT_FLOAT_EQ (Queued (3836), 1.0f);
    EXPECT_EQ (client.events.back().flags, 5);
    client.values[3124] = 1.0f;
    client.values[3031] = 1.0f;
    velocity = 100;
    EXPECT_EQ (mini.MapNote (0x90, note, velocity), -1);
    EXPECT_FLOAT_EQ (Queued (3031), 0.0f);
    EXPECT_EQ (client.events.back().flags, 0);
}

//==============================================================================
struct HeldStepFixture : MappingFixture
{
    // The fixture owns the pattern data and the client is handed the bare pointer. A test that
    // replaces the store must therefore pass the new pointer on before the next mapping call.
    std::unique_ptr<VXDPatternRecallInfoReader> store = std::make_unique<VXDPatternRecallInfoReader>();
    HeldStepFixture() { client.patternEditor = store.get(); }
};

TEST_F (HeldStepFixture, AKnobEditsTheHeldStepsLanes)
{
    // Steps 1 and 3 of page 3 held in bank 1 pattern 2; drum 4 selected; recording on.
    Apply ({ { 3764, 10.0f }, { 3139, 3.0f }, { 3133, 1.0f }, { 3134, 2.0f }, { 3116, 4.0f / 15.0f }, { 3146, 1.0f },
             { 3117, 0.5f } });
    // 3764 is a bit mask of the held step keys: 10 is binary 1010, so keys 1 and 3. Pages have 16
    // steps, so page 3 starts at 48 and the held steps are 49 and 51.
    const uint8_t lane = 2; // volume
    for (uint8_t sub = 0; sub < 4; ++sub)
    {
        // -2 stands for a lane value that isn't set. Step 49 therefore starts from the parameter's
        // 0.5 and step 51 from its own 0.2, and the turn of 12.7 adds 0.1 to each, in all four
        // sub-steps.
        store->SetLaneValue (lane, 1, 2, 4, 49, sub, -2.0f);
        store->SetLaneValue (lane, 1, 2, 4, 51, sub, 0.2f);
    }
    float out = 0.0f;
    bool relative = true;
    // While steps are held the call changes the lanes through the pattern editor. What it returns
    // is 3872 plus the drum, with the lane's number as the value instead of the knob's new
    // position.
    EXPECT_EQ (full.MapController (24, 64.0f + 12.7f, out, relative), 3872 + 4);
    EXPECT_FLOAT_EQ (out, (float) lane);
    // Recording was on, and the edit has to queue it off.
    EXPECT_FLOAT_EQ (Queued (3146), 0.0f);
    for (uint8_t sub = 0; sub < 4; ++sub)
    {
        EXPECT_NEAR (store->GetLaneValue (lane, 1, 2, 4, 49, sub), 0.6f, 1.0e-5f); // unset took the knob's value
        EXPECT_NEAR (store->GetLaneValue (lane, 1, 2, 4, 51, sub), 0.3f, 1.0e-5f);
    }
}

TEST_F (HeldStepFixture, EveryStepEditKnobEditsItsOwnLane)
{
    // Step 0 of page 0 held; drum 4 selected. Each knob edits the lane of its parameter and then previews it.
    struct Case { const char* what; VXDHWItemMapping* mapping; int controller; int parameter; int track; uint8_t lane; };
    // Lanes 0 to 5 are cutoff, resonance, volume, pan, send 1 and send 2, and the parameters from
    // 39 up share lane 2 with the volume. The sends move in a straight line here: 0.2 + 0.1 = 0.3,
    // where their curve would give about 0.51.
    const Case cases[] = {
        { "volume", &full, 24, 3117, 4, 2 },
        { "pan", &full, 25, 3118, 4, 3 },
        { "send 2, not curved while steps are held", &full, 26, 3122, 4, 5 },
        { "send 1, not curved while steps are held", &full, 27, 3121, 4, 4 },
        { "resonance", &full, 28, 3120, 4, 1 },
        { "cutoff", &full, 29, 3119, 4, 0 },
        { "instrument knob of pad 1 selects drum 1", &full, 3, 39 + 1, 1, 2 },
        { "small instrument knob, absolute", &mini, 49, 39 + 4, 4, 2 },
    };
    for (const auto& c : cases)
    {
        client.values.clear();
        client.events.clear();
        // A new store for each case leaves every lane value but one unset. This line frees the old
        // store, so the client needs the new pointer before the mapping runs.
        store = std::make_unique<VXDPatternRecallInfoReader>();
        client.patternEditor = store.get();
        // The assignments at 770, 771 and 774 make an instrument knob act on 39 plus its
        // instrument. Controller 3 is pad 1's first knob, so it reads 771 and reaches 40; the
        // small knob follows the selected drum 4, reads 774 and reaches 43.
        Apply ({ { 3764, 1.0f }, { 3116, 4.0f / 15.0f }, { 770, 39.0f }, { 771, 39.0f }, { 774, 39.0f }, { c.parameter, 0.5f } });
        store->SetLaneValue (c.lane, 0, 0, (uint8_t) c.track, 0, 0, 0.2f);
        float out = 0.0f;
        bool relative = true;
        EXPECT_EQ (c.mapping->MapController (c.controller, 64.0f + 12.7f, out, relative), 3872 + c.track) << c.what;
        EXPECT_FLOAT_EQ (out, (float) c.lane) << c.what;
        EXPECT_FALSE (relative) << c.what; // a lane edit is never relative
        EXPECT_NEAR (store->GetLaneValue (c.lane, 0, 0, (uint8_t) c.track, 0, 0), 0.3f, 1.0e-5f) << c.what;
        EXPECT_NEAR (store->GetLaneValue (c.lane, 0, 0, (uint8_t) c.track, 0, 1), 0.6f, 1.0e-5f) << c.what; // unset took 0.5
        // Drum 4 is already selected, so its edits must queue no selection. The knob of pad 1
        // moves the selection to drum 1, queued as 1/15.
        if (c.track == 4)
        {
            EXPECT_EQ (QueuedCount (3116), 0) << c.what;
        }
        else
        {
            EXPECT_FLOAT_EQ (Queued (3116), (float) c.track / 15.0f) << c.what;
        }
    }
}

TEST_F (HeldStepFixture, AnyPageNumberStaysInsideThePattern)
{
    // 32768 is bit 15, the last key of a page, and page 9 is taken as page 3, which gives step 48
    // + 15 = 63. Unbounded, it would be 9 * 16 + 15 = 159, far past the pattern's end.
    Apply ({ { 3764, 32768.0f }, { 3139, 9.0f }, { 3117, 0.5f } });
    store->SetLaneValue (2, 0, 0, 0, 63, 0, 0.2f);
    float out = 0.0f;
    bool relative = true;
    EXPECT_EQ (full.MapController (24, 70.0f, out, relative), 3872);
    EXPECT_NEAR (store->GetLaneValue (2, 0, 0, 0, 63, 0), 0.2f + 6.0f / 127.0f, 1.0e-5f); // the last step of the last page
}

TEST_F (HeldStepFixture, PadPressureRaisesAndLowersTheVelocity)
{
    Apply ({ { 3764, 1.0f } });
    store->SetStepVelocity (0, 0, 0, 2, 100);
    float out = 0.0f;
    struct Press { int advanceMs; float pressure; int velocity; };
    // The rows build on each other. Below a full press the velocity moves a tenth of the way to
    // the pressure and is cut to a whole number: from 100 towards 27 is 92.7, so 92; from 92
    // towards 120 is 94.8, so 94; and once the hold is over, from 94 towards 27 is 87.3, so 87.
    const Press presses[] = {
        { 0, 27.0f, 92 },    // lowering a tenth of the way
        { 0, 120.0f, 94 },   // raising, which holds the velocity 200 ms
        { 0, 27.0f, 94 },    // too soon after the last lowering
        { 200, 27.0f, 87 },  // the hold is over
        { 0, 127.0f, 127 },  // a full press goes to the top
    };
    for (const auto& p : presses)
    {
        clock.Advance (p.advanceMs);
        // With a step held, pressure edits that step for the pressed pad's drum: the target is
        // 3872 + 2, and the value is 38 whatever the pressure.
        EXPECT_EQ (full.MapAftertouch (2, p.pressure, out), 3874);
        EXPECT_FLOAT_EQ (out, 38.0f);
        EXPECT_EQ (store->GetStepVelocity (0, 0, 0, 2), p.velocity) << p.pressure;
    }
    EXPECT_FLOAT_EQ (Queued (3116), 2.0f / 15.0f); // the pressed pad's drum is selected

    store->SetStepVelocity (0, 0, 0, 2, 1);
    // Waits past the 200 ms hold, so that the hold can't be what keeps the velocity. A tenth of
    // the way from 1 to 0 is 0.9, which would be cut to 0 without the lower bound.
    clock.Advance (500);
    full.MapAftertouch (2, 0.0f, out);
    EXPECT_EQ (store->GetStepVelocity (0, 0, 0, 2), 1); // never below 1

    client.values[3764] = 0.0f;
    EXPECT_EQ (full.MapAftertouch (2, 50.0f, out), 2); // nothing held: pad pressure
}

TEST_F (MappingFixture, TheSmallStripTouchesOnItsOwnNote)
{
    // 3863 at 1 selects the slicer, and 3846 is that mode's latch, off at first. A touch queues 0
    // for 110 and repeats the 0.5 held in 111; the release queues 1 for 110 as long as the latch
    // is off.
    Apply ({ { 3863, 1.0f }, { 3840, -1.0f }, { 111, 0.5f }, { 3846, 0.0f } });
    // Here one note reports the whole touch, where the full-size strip waits for both of its ends.
    int note = 57, velocity = 100;
    EXPECT_EQ (mini.MapNote (0x90, note, velocity), -1);
    EXPECT_FLOAT_EQ (Queued (3800), 1.0f);
    EXPECT_FLOAT_EQ (Queued (110), 0.0f); // the slicer switched on
    EXPECT_FLOAT_EQ (Queued (111), 0.5f);
    velocity = 0;
    mini.MapNote (0x80, note, velocity);
    EXPECT_FLOAT_EQ (Queued (3800), 0.0f);
    EXPECT_FLOAT_EQ (Queued (110), 1.0f);

    // A latched mode stays on when the strip is let go.
    client.values[3846] = 1.0f;
    velocity = 100;
    mini.MapNote (0x90, note, velocity);
    velocity = 0;
    mini.MapNote (0x80, note, velocity);
    // The first release left a 1 for 110 among the events, which are not cleared. Reading 0 here
    // shows both that the second touch queued its 0 and that the latched release added no 1 after
    // it.
    EXPECT_FLOAT_EQ (Queued (110), 0.0f);
}
