#include "ControllerTestFakes.h"

#include "controller/VexelHWItemMapping.h"
#include "controller/VexelMiniItemMapping.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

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

float FloatOf (int32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

struct MappingFixture : ::testing::Test
{
    FakeLinkClient client;
    ManualHWLinkTimers clock { 5000 };
    VexelHWItemMapping full { client, clock };
    VexelMiniItemMapping mini { client, clock };

    void Apply (const Settings& settings)
    {
        for (const auto& [id, value] : settings)
            client.values[id] = value;
    }
    /** The value of the last event queued for `id`, as a float. */
    float Queued (int id) const
    {
        for (auto it = client.events.rbegin(); it != client.events.rend(); ++it)
            if (it->target == id)
                return it->kind == ControllerEvent::absoluteFloat ? FloatOf (it->value) : (float) it->value;
        return -999.0f;
    }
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
    float value;
    int target;
    float outValue; // checked when the target is not negative
    bool relative = false;
};

void CheckControllers (MappingFixture& f, VXDHWItemMapping& mapping, const std::vector<ControllerCase>& cases)
{
    for (const auto& c : cases)
    {
        f.client.values.clear();
        f.Apply (c.settings);
        float out = 0.0f;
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

void CheckNotes (MappingFixture& f, VXDHWItemMapping& mapping, const std::vector<NoteCase>& cases)
{
    for (const auto& c : cases)
    {
        f.client.values.clear();
        f.Apply (c.settings);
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
    const float step = 1.0f / 127.0f;
    CheckControllers (*this, full, {
        { "instrument knob 0 of pad 0", { { 770, 39.0f }, { 39, 0.5f } }, 0, 65.0f, 39, 0.5f + step },
        { "instrument knob 0, second half: instrument 8", { { 3123, 1.0f }, { 778, 39.0f }, { 47, 0.5f } }, 0, 65.0f, 47, 0.5f + step },
        { "instrument 7 knob 2", { { 770 + 32 + 7, 143.0f } }, 23, 70.0f, 150, 6.0f * step },
        { "an insert parameter moves 12 per instrument", { { 770 + 3, 336.0f }, { 372, 0.2f } }, 9, 63.0f, 372, 0.2f - step },
        { "volume of the selected drum", { { 3117, 0.25f } }, 24, 74.0f, 3117, 0.25f + 10.0f * step },
        { "pan", { { 3118, 1.0f } }, 25, 100.0f, 3118, 1.0f },
        { "resonance", { { 3120, 0.0f } }, 28, 10.0f, 3120, 0.0f },
        { "cutoff", { { 3119, 0.5f } }, 29, 64.0f, 3119, 0.5f },
        { "send 2 is curved", { { 3122, 0.5f } }, 26, 64.0f, 3122, 0.5f },
        { "send 1 is curved, up from 0", { { 3121, 0.0f } }, 27, 64.0f + 12.7f, 3121, 0.50119f },
        { "jog", {}, 30, 61.0f, 3790, -3.0f },
        { "jog in tune mode", { { 3801, -1.0f }, { 3836, 1.0f }, { 3837, 16.0f } }, 30, 70.0f, 3837, 17.0f },
        { "jog, tune mode needs 3836", { { 3801, -1.0f } }, 30, 70.0f, 3790, 6.0f },
        { "main volume at 64 stays", { { 0, 0.3f } }, 31, 64.0f, 0, 0.3f },
        { "shuffle", { { 2, 0.5f } }, 32, 64.0f + 12.7f, 2, 0.55f },
        { "loop divide over 4 divisions", { { 106, 0.5f }, { 3140, 4.0f } }, 34, 65.0f, 106, 0.75f },
        { "loop divide with no divisions never divides by 0", { { 106, 0.5f }, { 3140, 0.0f } }, 34, 63.0f, 106, 0.0f },
        { "tempo", { { 3114, 0.5f } }, 35, 94.0f, 3114, 0.51f },
        { "tempo follows the host: no action", { { 3017, 1.0f } }, 35, 94.0f, -1, 0.0f },
        { "tempo nudge in pad mode 1", { { 3780, 1.0f }, { 3017, 1.0f }, { 3124, 1.0f }, { 3824, 0.5f } }, 35, 34.0f, 3824, 0.49f },
        { "strip without a touch: no action", {}, 64, 100.0f, -1, 0.0f },
        { "filter cutoff from strip A", { { 3800, 1.0f }, { 3840, -1.0f } }, 64, 127.0f, P::masterFilterCutoff, 1.0f },
        { "stepped filter type", { { 3800, 1.0f }, { 3863, 0.0f }, { 3840, 0.0f }, { 3841, 1.0f } }, 64, 70.0f, 5, 2.0f / 7.0f },
        { "stepped slicer at the top stays in range", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, 1.0f }, { 3841, 7.0f } }, 64,
          127.0f, 111, 1.0f },
        { "stepped slicer 0", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, 1.0f }, { 3841, 1.0f } }, 64, 0.0f, 111, 0.0f },
        { "stepped roller, strip B low adds 4", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, 2.0f }, { 3841, 2.0f } }, 65, 10.0f,
          3839, 6.0f / 16.0f },
        { "slicer size from strip A", { { 3800, 1.0f }, { 3863, 1.0f }, { 3840, -1.0f } }, 64, 127.0f, P::slicerSize, 0.4f },
        { "roller rate from strip A", { { 3800, 1.0f }, { 3863, 2.0f }, { 3840, -1.0f }, { 3839, 0.0f } }, 64, 63.5f,
          P::rollerRate, 4.0f },
        { "touch mode 5, strip B on volume", { { 3800, 1.0f }, { 3863, 5.0f }, { 3840, -1.0f } }, 65, 127.0f, 3117, 1.0f },
        { "controller 36 is not mapped", {}, 36, 100.0f, -1, 0.0f },
        { "a negative controller is not mapped", {}, -5, 100.0f, -1, 0.0f },
    });
}

TEST_F (MappingFixture, FullSizeButtonsPadsAndTheStrip)
{
    CheckNotes (*this, full, {
        { "pad 0 plays", {}, 0x90, 0, 100, 3040, 0, 100 },
        { "pad 7 in the second half", { { 3123, 1.0f } }, 0x90, 7, 100, 3055, 15, 100 },
        { "pad in select mode", { { 3124, 1.0f } }, 0x91, 2, 90, 3116, 2, 90 },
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
        { "jog push", {}, 0x90, 17, 53, 3791, 17, 53 },
        { "loop move", {}, 0x90, 17, 54, 107, 17, 54 },
        { "button 55: none", {}, 0x90, 17, 55, -1, 0, 0 },
        { "button 255: none", {}, 0x90, 17, 255, -1, 0, 0 },
        { "note 8: none", {}, 0x90, 8, 100, -1, 0, 0 },
        { "note 127: none", {}, 0x90, 127, 100, -1, 0, 0 },
    });
}

TEST_F (MappingFixture, FullSizePadModeTogglesInsteadOfTargets)
{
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
    int note = 17, velocity = 38;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), 3124);
    clock.Advance (150);
    velocity = 38;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), 3830);
    clock.Advance (250);
    velocity = 38;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), 3124);
}

TEST_F (MappingFixture, TheButtonPairTogglesFollowOnceAndPagesAlone)
{
    Apply ({ { 2986, 0.0f } });
    int note = 17, velocity = 37;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), 3803);
    EXPECT_EQ (velocity, 1);
    velocity = 36;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), -1);
    velocity = 37;
    EXPECT_EQ (full.MapNote (0x80, note, velocity), 2986);
    velocity = 36;
    EXPECT_EQ (full.MapNote (0x80, note, velocity), -1); // the pair's second release pages nowhere
    EXPECT_EQ (QueuedCount (2986), 1);
    EXPECT_FLOAT_EQ (Queued (2986), 1.0f);

    velocity = 36;
    EXPECT_EQ (full.MapNote (0x90, note, velocity), 3804);
    velocity = 36;
    EXPECT_EQ (full.MapNote (0x80, note, velocity), 3804);
    EXPECT_EQ (velocity, 0);
    EXPECT_EQ (QueuedCount (2986), 1);
}

TEST_F (MappingFixture, TheStripTouchesWhenBothEndsAreHeld)
{
    Apply ({ { 3863, 0.0f }, { 3840, -1.0f }, { 5, 0.25f } });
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
    full.MapNote (0x80, note, velocity);
    EXPECT_FLOAT_EQ (Queued (3800), 0.0f);
    EXPECT_FLOAT_EQ (Queued (6), 1.0f);
    EXPECT_FLOAT_EQ (full.GetStripPositionA(), -1.0f);
    EXPECT_FLOAT_EQ (full.GetStripPositionB(), -1.0f);
}

TEST_F (MappingFixture, AssignmentKnobsStepOncePer300Ms)
{
    client.effectKnobs[22 + 2] = { true, false, true };
    Apply ({ { 3124, 1.0f }, { 770, 39.0f }, { 838, 2.0f }, { 854, 0.0f } });
    float out = 0.0f;
    bool relative = false;
    EXPECT_EQ (full.MapController (0, 70.0f, out, relative), 770);
    EXPECT_FLOAT_EQ (out, 346.0f); // after 39 comes the first insert's group
    client.values[770] = out;
    clock.Advance (100);
    EXPECT_EQ (full.MapController (0, 70.0f, out, relative), -1);
    clock.Advance (250);
    EXPECT_EQ (full.MapController (0, 70.0f, out, relative), 770);
    EXPECT_FLOAT_EQ (out, 335.0f);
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
        EXPECT_NEAR (out, std::min (c.expected, 1.0f), 1.0e-5f);
    }
}

//==============================================================================
TEST_F (MappingFixture, SmallKnobsAreRelative)
{
    const float step = 1.0f / 127.0f;
    CheckControllers (*this, mini, {
        { "main volume", { { 0, 0.9f } }, 47, 74.0f, 0, 10.0f * step, true },
        { "tempo", {}, 48, 94.0f, 3114, 0.01f, true },
        { "tempo nudge is absolute", { { 3124, 1.0f }, { 3824, 0.5f } }, 48, 94.0f, 3824, 0.51f, false },
        { "knob 0 of instrument 2", { { 3116, 2.0f / 15.0f }, { 772, 39.0f } }, 49, 60.0f, 41, -4.0f * step, true },
        { "knob 2 of instrument 2", { { 3116, 2.0f / 15.0f }, { 804, 143.0f } }, 51, 60.0f, 145, -4.0f * step, true },
        { "touch mode 3 latched: knob 0 on cutoff", { { 3848, 1.0f }, { 3863, 3.0f } }, 49, 66.0f, 3119, 2.0f * step, true },
        { "touch mode 4 latched: knob 1 on send 2", { { 3849, 1.0f }, { 3863, 4.0f } }, 50, 66.0f, 3122, 2.0f * step, true },
        { "touch mode 5 latched: knob 1 on pan", { { 3850, 1.0f }, { 3863, 5.0f } }, 50, 66.0f, 3118, 2.0f * step, true },
        { "latched, but the filter mode: no action", { { 3848, 1.0f }, { 3863, 0.0f } }, 49, 66.0f, -1, 0.0f },
        { "loop divide is absolute", { { 106, 0.5f }, { 3140, 2.0f } }, 52, 65.0f, 106, 1.0f },
        { "jog", {}, 54, 60.0f, 3790, -4.0f },
        { "jog in tune mode", { { 3870, 1.0f }, { 3836, 1.0f }, { 3837, -15.0f } }, 54, 60.0f, 3837, -16.0f },
        { "strip needs a touch", {}, 58, 60.0f, -1, 0.0f },
        { "strip B, filter resonance", { { 3800, 1.0f }, { 3840, -1.0f } }, 58, 127.0f, P::masterFilterResonance, 1.0f },
        { "strip A, filter cutoff", { { 3800, 1.0f }, { 3840, -1.0f } }, 59, 0.0f, P::masterFilterCutoff, 0.0f },
        { "loop position is absolute", { { 108, 0.0f }, { 106, 0.0f }, { 3140, 0.0f } }, 53, 64.0f, 108, 0.0f },
        { "controller 0 is not mapped", {}, 0, 60.0f, -1, 0.0f },
    });
}

TEST_F (MappingFixture, SmallButtonsAndPads)
{
    CheckNotes (*this, mini, {
        { "step key, mode 0", {}, 0x90, 4, 100, 3764, 4, 4 },
        { "step key 2, bank mode", { { 3844, 1.0f } }, 0x90, 2, 100, 3058, 2, 100 },
        { "step key 5, bank mode: none", { { 3844, 1.0f } }, 0x90, 5, 100, -1, 0, 0 },
        { "step key 15, pattern mode", { { 3844, 2.0f } }, 0x90, 15, 100, 3075, 15, 100 },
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
        { "stop", {}, 0x90, 25, 100, 3149, 25, 100 },
        { "play", {}, 0x90, 26, 100, 3148, 26, 100 },
        { "loop", {}, 0x90, 27, 100, 105, 27, 100 },
        { "copy", {}, 0x90, 28, 100, 3781, 28, 2 },
        { "erase", {}, 0x90, 29, 100, 3781, 29, 1 },
        { "live effect 5", {}, 0x90, 35, 100, 3863, 35, 5 },
        { "page left", {}, 0x90, 36, 100, 3803, 36, 1 },
        { "jog mode 0", {}, 0x90, 40, 100, 3801, 40, 0 },
        { "loop move", {}, 0x90, 55, 100, 107, 55, 100 },
        { "jog push", {}, 0x90, 56, 100, 3791, 56, 100 },
        { "pad 0", {}, 0x90, 60, 100, 3040, 60, 100 },
        { "pad 7, second half", { { 3123, 1.0f } }, 0x90, 67, 100, 3055, 75, 100 },
        { "note 41: none", {}, 0x90, 41, 100, -1, 0, 0 },
        { "note 68: none", {}, 0x90, 68, 100, -1, 0, 0 },
    });
}

TEST_F (MappingFixture, SmallTuneButtonTogglesOrEntersTuneMode)
{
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
    std::unique_ptr<VXDPatternRecallInfoReader> store = std::make_unique<VXDPatternRecallInfoReader>();
    HeldStepFixture() { client.patternEditor = store.get(); }
};

TEST_F (HeldStepFixture, AKnobEditsTheHeldStepsLanes)
{
    // Steps 1 and 3 of page 3 held in bank 1 pattern 2; drum 4 selected; recording on.
    Apply ({ { 3764, 10.0f }, { 3139, 3.0f }, { 3133, 1.0f }, { 3134, 2.0f }, { 3116, 4.0f / 15.0f }, { 3146, 1.0f },
             { 3117, 0.5f } });
    const uint8_t lane = 2; // volume
    for (uint8_t sub = 0; sub < 4; ++sub)
    {
        store->SetLaneValue (lane, 1, 2, 4, 49, sub, -2.0f);
        store->SetLaneValue (lane, 1, 2, 4, 51, sub, 0.2f);
    }
    float out = 0.0f;
    bool relative = true;
    EXPECT_EQ (full.MapController (24, 64.0f + 12.7f, out, relative), 3872 + 4);
    EXPECT_FLOAT_EQ (out, (float) lane);
    EXPECT_FLOAT_EQ (Queued (3146), 0.0f);
    for (uint8_t sub = 0; sub < 4; ++sub)
    {
        EXPECT_NEAR (store->GetLaneValue (lane, 1, 2, 4, 49, sub), 0.6f, 1.0e-5f); // unset took the knob's value
        EXPECT_NEAR (store->GetLaneValue (lane, 1, 2, 4, 51, sub), 0.3f, 1.0e-5f);
    }
}

TEST_F (HeldStepFixture, AnyPageNumberStaysInsideThePattern)
{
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
        EXPECT_EQ (full.MapAftertouch (2, p.pressure, out), 3874);
        EXPECT_FLOAT_EQ (out, 38.0f);
        EXPECT_EQ (store->GetStepVelocity (0, 0, 0, 2), p.velocity) << p.pressure;
    }
    EXPECT_FLOAT_EQ (Queued (3116), 2.0f / 15.0f); // the pressed pad's drum is selected

    store->SetStepVelocity (0, 0, 0, 2, 1);
    clock.Advance (500);
    full.MapAftertouch (2, 0.0f, out);
    EXPECT_EQ (store->GetStepVelocity (0, 0, 0, 2), 1); // never below 1

    client.values[3764] = 0.0f;
    EXPECT_EQ (full.MapAftertouch (2, 50.0f, out), 2); // nothing held: pad pressure
}

TEST_F (MappingFixture, TheSmallStripTouchesOnItsOwnNote)
{
    Apply ({ { 3863, 1.0f }, { 3840, -1.0f }, { 111, 0.5f }, { 3846, 0.0f } });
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
    EXPECT_FLOAT_EQ (Queued (110), 0.0f);
}
