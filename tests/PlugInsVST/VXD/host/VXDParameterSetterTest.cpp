/*
 * Drives a VXDParameterSetter against an in-memory host and checks which parts of the program one
 * parameter change reaches, in what order, and with what messages. A test sets up the host's value
 * table, sub-block counter or staging capacity, makes a change, then reads back the letter trace
 * and the staged messages. The setter keeps its own state between calls, namely pending
 * announcements and echo times, so a case that needs a clean start builds a new setter on the same
 * host. ClearLog rewinds the trace and the staging area but leaves the value table as it was.
 */
#include "VXD/parameters/ParameterId.h"
#include "VXD/host/VXDParameterSetter.h"
#include "VXD/host/VXDParameterSetterHost.h"
#include "VXD/formats/KernelMessage.h"

#include "tests/support/AudioThreadAllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
namespace P = ParameterIds;

/** The setter's surroundings: a value table, a log of what was reached in
    which order, and a staging area of a chosen size. */
class FakeSetterHost : public VXDParameterSetterHost
{
public:
    static constexpr int stagingCapacity = 64;

    float GetParameter (int id) override { return id >= 0 && id < P::count ? values[(size_t) id] : 0.0f; }
    void StoreParameter (int id, float value) override
    {
        // There is no range check here, unlike in GetParameter, so the setter has to turn away ids
        // outside the table before it stores.
        values[(size_t) id] = value;
        Log ('s', id);
    }
    void NotifyControllerParameter (int id, float) override { Log ('c', id); }
    void OfferAssignEntry (int type, int value) override
    {
        // For this call the log's id slot holds the entry's value; the erase test reads the
        // captured parameter id from there.
        Log ('a', value);
        lastAssignType = type;
    }
    void ApplyKernelParameter (int id, float, bool argument) override
    {
        Log ('k', id);
        lastKernelArgument = argument;
    }
    void RecordLaneAutomation (int id, float) override { Log ('r', id); }
    void SuspendLane (int enableId) override { Log ('x', enableId); }
    uint64_t GetCurrentStepLaneMask (int track) override { return track == maskTrack ? mask : 0; }
    KernelMessage* AllocOutgoing (int bytes) override
    {
        // A null return stands for a full staging area. Tests lower capacity to force it, and
        // because this is the only bound before the index below, capacity must not exceed
        // stagingCapacity.
        if (bytes > KernelMessage::byteCount || staged >= capacity)
            return nullptr;
        KernelMessage& message = staging[(size_t) staged++];
        // Slots are used again after ClearLog, so the words are zeroed to keep an earlier message
        // from showing through.
        std::memset (message.words, 0, sizeof (message.words));
        return &message;
    }
    int64_t GetSubBlockCounter() override { return counter; }
    float GetFramesPerMillisecond() override { return framesPerMs; }

    void Log (char what, int id)
    {
        // Entries past the 256th are dropped, so a long run has to reset logCount if its later
        // entries matter.
        if (logCount < (int) log.size())
            log[(size_t) logCount++] = { what, id };
    }
    std::string Trace() const
    {
        std::string text;
        for (int i = 0; i < logCount; ++i)
            text += log[(size_t) i].first;
        return text;
    }
    // Counts staged messages by the kind in word 1. A kind above 0xff is compared with the whole
    // word, a smaller one with the low byte only, since an echo packs its id and flags above its
    // kind. The two do not mix: 8787 has the low byte 83 (8787 - 34 * 256), not 12.
    int CountStaged (uint32_t kind) const
    {
        int n = 0;
        for (int i = 0; i < staged; ++i)
            if ((staging[(size_t) i].words[1] & (kind > 0xff ? 0xffffffffu : 0xffu)) == kind)
                ++n;
        return n;
    }
    // Also frees every staging slot, so the next message staged is staging[0] again. The values,
    // capacity, counter and last arguments stay.
    void ClearLog() { logCount = staged = 0; }

    std::array<float, P::count> values {};
    std::array<std::pair<char, int>, 256> log {};
    int logCount = 0;
    std::array<KernelMessage, stagingCapacity> staging {};
    int staged = 0;
    int capacity = stagingCapacity;
    int64_t counter = 1000;
    float framesPerMs = 44.1f;
    int lastAssignType = 0;
    bool lastKernelArgument = false;
    int maskTrack = -1;
    uint64_t mask = 0;
};

float FloatOf (uint32_t bits)
{
    // Copies the bit pattern instead of converting the number, because messages carry floats
    // inside integer words.
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

// Turns a string of letters into a flag set, so that a test case fits on one line. Order does not
// matter, and a letter that is not listed is ignored.
ParameterSetFlags Flags (const char* letters)
{
    // g gui, k kernel, c controller, h host, r record, f force, a assign, A kernel argument, u undo
    ParameterSetFlags flags;
    for (const char* l = letters; *l != 0; ++l)
        switch (*l)
        {
            case 'g': flags.gui = true; break;
            case 'k': flags.kernel = true; break;
            case 'c': flags.controller = true; break;
            case 'h': flags.host = true; break;
            case 'r': flags.record = true; break;
            case 'f': flags.force = true; break;
            case 'a': flags.assign = true; break;
            case 'A': flags.kernelArgument = true; break;
            case 'u': flags.undo = true; break;
            default: break;
        }
    return flags;
}

class ParameterSetterTest : public ::testing::Test
{
protected:
    // The host must be declared before the setter: members are built in declaration order, and the
    // setter is constructed from the host.
    FakeSetterHost host;
    VXDParameterSetter setter { host };
};
} // namespace

TEST_F (ParameterSetterTest, EachFlagReachesItsOwnPartInOrder)
{
    struct Case
    {
        const char* flags;
        int id;
        const char* trace;  // s store, c controller, k kernel, r recording
        // Expected numbers of staged messages: changes are those of kind 8787, echoes those of
        // echoKind.
        int changes, echoes;
    };
    // Recording is on for the whole table, so a missing 'r' in a trace is due to the flags alone.
    host.values[P::record] = 1.0f;
    const Case cases[] = {
        { "", 3000, "s", 0, 0 },
        { "g", 3000, "s", 0, 1 },
        { "c", 3000, "sc", 0, 0 },
        { "kA", 3000, "sk", 0, 0 },
        { "r", 3000, "sr", 0, 0 },
        { "h", 3000, "s", 0, 0 },            // no host notification above 768
        { "h", P::channelVolume + 1, "s", 1, 1 }, // a host id: announced and echoed to the host
        { "u", P::effectsBypass, "s", 1, 0 }, // undoable
        { "u", 3799, "s", 0, 0 },            // not undoable
        { "gkcru", P::trackPan, "sckr", 1, 1 },
    };
    for (const auto& c : cases)
    {
        // A setter used for an earlier case could still have the id pending or its echo time
        // noted, which would hide messages. The values do carry over: id 3000 already holds 0.5
        // from the second case on, and the store is still expected.
        VXDParameterSetter fresh (host);
        host.ClearLog();
        fresh.SetParameterWithFlags (c.id, 0.5f, Flags (c.flags));
        EXPECT_EQ (host.Trace(), c.trace) << c.flags << " " << c.id;
        EXPECT_EQ (host.CountStaged (8787), c.changes) << c.flags << " " << c.id;
        EXPECT_EQ (host.CountStaged (VXDParameterSetter::echoKind), c.echoes) << c.flags << " " << c.id;
        EXPECT_EQ (host.values[(size_t) c.id], 0.5f);
    }

    // The kernel argument is handed through; recording needs the record parameter.
    host.ClearLog();
    setter.SetParameterWithFlags (P::channelVolume + 2, 0.1f, Flags ("k"));
    EXPECT_FALSE (host.lastKernelArgument);
    host.values[P::record] = 0.0f;
    setter.SetParameterWithFlags (P::channelVolume + 2, 0.2f, Flags ("kAr"));
    EXPECT_TRUE (host.lastKernelArgument);
    // Two changes give two "sk" pairs. The second asked for recording, but with the record
    // parameter at 0 no 'r' follows.
    EXPECT_EQ (host.Trace(), "sksk");
}

TEST_F (ParameterSetterTest, AChangeIsAnnouncedOncePerGestureWithTheOldValue)
{
    host.values[P::channelVolume + 1] = 0.25f;
    setter.SetParameterWithFlags (P::channelVolume + 1, 0.5f, Flags ("h"));
    // The id is still pending from the first change, so this one is stored but not announced, even
    // though it adds the undo flag.
    setter.SetParameterWithFlags (P::channelVolume + 1, 0.75f, Flags ("hu"));
    ASSERT_EQ (host.CountStaged (8787), 1);
    // The change message is staged ahead of the echo that the host flag also causes, so it is in
    // slot 0. Word 1 holds the kind, word 2 the id, words 3 and 4 the old and new value, and word
    // 5 the host flag.
    const KernelMessage& first = host.staging[0];
    EXPECT_EQ (first.words[0], 24u);
    EXPECT_EQ (first.words[2], (uint32_t) P::channelVolume + 1);
    EXPECT_EQ (FloatOf (first.words[3]), 0.25f);
    EXPECT_EQ (FloatOf (first.words[4]), 0.5f);
    EXPECT_EQ (first.words[5], 1u);
    EXPECT_TRUE (setter.IsHostNotificationPending (P::channelVolume + 1));

    // The GUI side ends the gesture; the next change starts another.
    setter.ClearHostNotificationPending (P::channelVolume + 1);
    setter.SetParameterWithFlags (P::channelVolume + 1, 0.8f, Flags ("u"));
    ASSERT_EQ (host.CountStaged (8787), 2);
    // An undo-only change stages no echo, so the last slot is the announcement. Its old value is
    // 0.75, the unannounced second change, not the 0.5 that was announced.
    EXPECT_EQ (FloatOf (host.staging[(size_t) host.staged - 1].words[3]), 0.75f);
    EXPECT_EQ (host.staging[(size_t) host.staged - 1].words[5], 0u) << "undo only: no host flag";

    // A full staging area drops the message and leaves the id free to try again.
    setter.ClearHostNotificationPending (P::channelVolume + 1);
    // With the capacity equal to what is already staged, the next AllocOutgoing returns null.
    host.capacity = host.staged;
    setter.SetParameterWithFlags (P::channelVolume + 1, 0.9f, Flags ("h"));
    EXPECT_FALSE (setter.IsHostNotificationPending (P::channelVolume + 1));
    host.capacity = FakeSetterHost::stagingCapacity;
    setter.SetParameterWithFlags (P::channelVolume + 1, 0.95f, Flags ("h"));
    EXPECT_TRUE (setter.IsHostNotificationPending (P::channelVolume + 1));
}

TEST_F (ParameterSetterTest, EchoesOfOneIdAreTwentyMillisecondsApart)
{
    struct Case
    {
        float framesPerMs;
        // The expected numbers fit sub-blocks of 32 frames: 20 ms at 44.1 frames per ms is 882
        // frames, and 882 / 32 = 27.56 is cut to 27. At 48 it is 960 / 32 = 30 exactly.
        int intervalSubBlocks;  // the largest whole number of sub-blocks within 20 ms
    };
    for (const auto& c : { Case { 44.1f, 27 }, Case { 48.0f, 30 }, Case { 96.0f, 60 }, Case { 32.0f, 20 } })
    {
        VXDParameterSetter fresh (host);
        host.ClearLog();
        host.framesPerMs = c.framesPerMs;
        EXPECT_EQ (fresh.GetEchoIntervalSubBlocks(), c.intervalSubBlocks) << c.framesPerMs;

        // The count starts below every interval in the table, so a setter that took "no echo yet"
        // for an echo at time 0 would hold the first one back and fail.
        host.counter = 5;
        fresh.SetParameterWithFlags (P::selectedDrumVolume, 0.1f, Flags ("g")); // the first echo of an id always goes
        // Exactly the interval later is still too early; an echo needs more than that many
        // sub-blocks since the last one.
        host.counter = 5 + c.intervalSubBlocks;
        fresh.SetParameterWithFlags (P::selectedDrumVolume, 0.2f, Flags ("g")); // still within 20 ms
        EXPECT_EQ (host.CountStaged (VXDParameterSetter::echoKind), 1) << c.framesPerMs;
        fresh.SetParameterWithFlags (P::selectedDrumVolume, 0.3f, Flags ("gf")); // forced
        EXPECT_EQ (host.CountStaged (VXDParameterSetter::echoKind), 2) << c.framesPerMs;
        // One sub-block past the interval, counted from the forced echo, so this passes whether or
        // not a forced echo restarts the wait.
        host.counter += c.intervalSubBlocks + 1;
        fresh.SetParameterWithFlags (P::selectedDrumVolume, 0.4f, Flags ("g"));
        EXPECT_EQ (host.CountStaged (VXDParameterSetter::echoKind), 3) << c.framesPerMs;
        // A change within 20 ms of another id's echo is not held back.
        fresh.SetParameterWithFlags (P::selectedDrumPan, 0.4f, Flags ("g"));
        EXPECT_EQ (host.CountStaged (VXDParameterSetter::echoKind), 4) << c.framesPerMs;
    }

    // The echo's header: flags (gui bit 0, host bit 1) above the 16-bit id, kind 12.
    host.ClearLog();
    host.counter += 1000;
    setter.SetParameterWithFlags (P::trackMute, 1.0f, Flags ("gh"));
    ASSERT_EQ (host.CountStaged (VXDParameterSetter::echoKind), 1);
    // Slot 0 holds the change message that the host flag caused; the echo comes after it.
    const KernelMessage& echo = host.staging[1];
    EXPECT_EQ (echo.words[0], 12u);
    // The kind fills bits 0 to 7, the id bits 8 to 23, the gui flag is bit 24 and the host flag
    // bit 25. Both flags are set here, hence the 3.
    EXPECT_EQ (echo.words[1], ((3u << 16 | (uint32_t) P::trackMute) << 8) | 12u);
    EXPECT_EQ (FloatOf (echo.words[2]), 1.0f);
}

TEST_F (ParameterSetterTest, EraseModeCapturesLaneParametersInsteadOfSettingThem)
{
    host.values[P::erase] = 1.0f;
    setter.SetParameterWithFlags (P::trackFilterCutoff, 0.7f, Flags ("gkcua"));
    // The assign entry replaces the whole change: despite the other flags there is no store,
    // kernel call, controller call or message.
    EXPECT_EQ (host.Trace(), "a");
    EXPECT_EQ (host.lastAssignType, VXDParameterSetter::assignEntryParameter);
    EXPECT_EQ (host.log[0].second, P::trackFilterCutoff);
    EXPECT_EQ (host.values[P::trackFilterCutoff], 0.0f) << "nothing else happens";
    EXPECT_EQ (host.staged, 0);

    // Without the assign flag, for ids without a lane, or in copy mode, the change is made.
    struct Case
    {
        float mode;
        int id;
        const char* flags;
    };
    for (const auto& c : { Case { 1.0f, P::trackFilterCutoff, "gk" }, Case { 1.0f, P::selectedDrum, "gka" },
                           Case { 2.0f, P::trackFilterCutoff, "gka" }, Case { 0.0f, P::trackFilterCutoff, "gka" } })
    {
        host.ClearLog();
        host.values[P::erase] = c.mode;
        setter.SetParameterWithFlags (c.id, 0.7f, Flags (c.flags));
        EXPECT_EQ (host.Trace(), "sk") << c.mode << " " << c.id;
    }
}

TEST_F (ParameterSetterTest, IdsOutsideTheIdSpaceChangeNothing)
{
    // P::count is the first id past the end. 70000 also does not fit the 16-bit id field of an
    // echo, where it would be cut to 4464.
    for (const int id : { -1, -100000, P::count, 70000 })
    {
        setter.SetParameterWithFlags (id, 0.5f, Flags ("gkchrfaAu"));
        EXPECT_FALSE (setter.IsHostNotificationPending (id));
        setter.ClearHostNotificationPending (id);
    }
    EXPECT_EQ (host.logCount, 0);
    EXPECT_EQ (host.staged, 0);
}

TEST_F (ParameterSetterTest, LaneOperationsUseTheLaneEnables)
{
    // Enables are grouped by track, with laneCount of them in a row for each, and the resonance
    // lane is number 1 within its group.
    const int enable = P::laneEnable + P::laneCount * 4 + 1; // resonance lane of track 5 (index 4)
    host.values[enable] = 1.0f;

    EXPECT_TRUE (setter.IsLaneAutomationEnabled (P::trackFilterResonance + 4));
    setter.SetLaneAutomationEnabled (P::trackFilterResonance + 4, true);
    EXPECT_EQ (host.logCount, 0) << "already on: nothing is set";
    setter.SetLaneAutomationEnabled (P::trackFilterResonance + 4, false);
    // Switching a lane goes through the ordinary set path, so the enable is both stored and passed
    // to the kernel.
    EXPECT_EQ (host.Trace(), "sk");
    EXPECT_EQ (host.values[enable], 0.0f);
    EXPECT_FALSE (setter.IsLaneAutomationEnabled (P::trackFilterResonance + 4));
    EXPECT_FALSE (setter.IsLaneAutomationEnabled (P::loopMode)) << "no lane";

    // The selected-drum ids follow the selected drum.
    host.values[P::selectedDrum] = 4.0f / 15.0f;
    AutomationLane lane;
    ASSERT_TRUE (setter.GetAutomationLane (P::selectedDrumResonance, lane));
    // Lane values are grouped the other way round from the enables: sixteen tracks in a row for
    // each lane, so lane 1 of track index 4 is at offset 20.
    EXPECT_EQ (lane.valueId, P::automationLaneValue + 16 * 1 + 4);
    host.values[P::selectedDrum] = 2.0f; // no drum
    EXPECT_FALSE (setter.GetAutomationLane (P::selectedDrumResonance, lane));

    // Suspending switches an enabled lane off and hands it to the sequencer, once.
    host.ClearLog();
    host.values[enable] = 1.0f;
    setter.SuspendLaneAutomation (P::trackFilterResonance + 4);
    // The sequencer is told first, while the enable is still on; only then is the enable stored as
    // off and sent to the kernel.
    EXPECT_EQ (host.Trace(), "xsk");
    EXPECT_EQ (host.log[0].second, enable);
    setter.SuspendLaneAutomation (P::trackFilterResonance + 4);
    EXPECT_EQ (host.Trace(), "xsk") << "an enable that is off is not suspended again";

    // A lane's parameter is applied again with its value; other lanes do nothing.
    host.ClearLog();
    host.values[P::insertEffect2Knob + P::effectKnobCount * 1 + 0] = 0.3f;
    // Lane 24 of track index 1 maps to the first insert effect 2 knob of that track; the knobs are
    // grouped by track.
    setter.ResendLaneParameter (1, 24);
    EXPECT_EQ (host.Trace(), "sk");
    EXPECT_EQ (host.log[1].second, P::insertEffect2Knob + P::effectKnobCount * 1 + 0);
    // One past the last lane, one past the last track, and a negative track.
    for (const auto& [track, lane] : { std::pair { 1, 36 }, { 16, 0 }, { -1, 3 } })
        setter.ResendLaneParameter (track, lane);
    EXPECT_EQ (host.Trace(), "sk");

    // A lane is automated when the current step's mask has its bit.
    host.maskTrack = 3;
    // Bits 35 and 0 are set. The 1 must be widened to 64 bits before the shift, as 35 is beyond a
    // 32-bit integer.
    host.mask = uint64_t (1) << 35 | 1u;
    EXPECT_TRUE (setter.IsLaneAutomated (3, 35));
    EXPECT_TRUE (setter.IsLaneAutomated (3, 0));
    EXPECT_FALSE (setter.IsLaneAutomated (3, 1));
    EXPECT_FALSE (setter.IsLaneAutomated (2, 0));
    EXPECT_FALSE (setter.IsLaneAutomated (3, 36));
    EXPECT_FALSE (setter.IsLaneAutomated (16, 0));
}

TEST_F (ParameterSetterTest, TheParameterClassesHaveTheirRanges)
{
    // The ids in this test are bare numbers, mostly picked on both sides of a range's edge, so
    // they do not move along if the ParameterIds constants are renumbered.
    for (const int id : { 3, 4, 6, 109, 110 })
        EXPECT_TRUE (VXDParameterSetter::IsPerformanceEffectParameter (id)) << id;
    for (const int id : { 5, 7, 111 })
        EXPECT_FALSE (VXDParameterSetter::IsPerformanceEffectParameter (id)) << id;

    // Some undoable ids stand alone: 3798 and 3806 are undoable, while 3797 and 3805 here, and
    // 3799 in the first test, are not.
    for (const int id : { 0, 2, 7, 104, 110, 143, 238, 287, 768, 770, 817, 834, 869, 1635, 1637, 1735, 1750, 2984, 3037, 3039, 3078, 3798, 3806 })
        EXPECT_TRUE (VXDParameterSetter::IsUndoableParameter (id)) << id;
    for (const int id : { 3, 6, 105, 109, 111, 142, 239, 286, 769, 818, 833, 870, 1634, 1638, 1751, 2983, 3038, 3079, 3797, 3805, 4482 })
        EXPECT_FALSE (VXDParameterSetter::IsUndoableParameter (id)) << id;

    // The classes are independent of each other: 110 is a performance effect and undoable, yet is
    // not shown.
    for (const int id : { 6, 38, 110, 112, 142, 239, 286 })
        EXPECT_FALSE (VXDParameterSetter::IsShownOnControllerScreen (id)) << id;
    for (const int id : { 0, 5, 39, 109, 111, 143, 238, 287, 3116 })
        EXPECT_TRUE (VXDParameterSetter::IsShownOnControllerScreen (id)) << id;
}

TEST_F (ParameterSetterTest, SettingAllocatesNothing)
{
    host.values[P::record] = 1.0f;
    // Counting starts once the fixture is built. The fake host logs and stages into fixed arrays,
    // so it adds no allocations of its own; Trace builds a string and is therefore not called in
    // this test.
    vexel_test::ScopedAllocationCounter counter;
    for (int id = 0; id < P::count; id += 7)
    {
        setter.SetParameterWithFlags (id, 0.5f, Flags ("gkchraAu"));
        // Emptying the staging area after each id keeps AllocOutgoing succeeding, so the paths
        // that write messages are covered throughout, not just until 64 slots are used.
        host.staged = 0;
        host.logCount = 0;
    }
    EXPECT_EQ (counter.GetCount(), 0);
}
