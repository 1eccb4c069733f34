#include "ControllerTestFakes.h"

#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"
#include "controller/VXDHWManager.h"
#include "controller/VXDHWMapper.h"
#include "controller/VXDMidiInputs.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "controller/VXDHWMsgManager.h"
#include "controller/VXDTimer.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** A mapper whose link runs on the loopback bus and a manual time base. */
struct MapperOnBus
{
    LoopbackMidiBus bus;
    VXDMidiInputs hub { bus };
    ManualHWLinkTimers timers;
    VXDHWMapper mapper { &hub, &timers };
};

std::string MirrorText (const int32_t* words)
{
    char bytes[VXDHWMsgManager::mirrorRecordBytes + 1] {};
    std::memcpy (bytes, words, VXDHWMsgManager::mirrorRecordBytes);
    return bytes;
}
} // namespace

TEST (VXDHWMapperTest, ABindWithoutAControllerWaitsAndAConnectionBindsAndMoves)
{
    MapperOnBus link;
    VXDHWMapper& mapper = link.mapper;
    FakeLinkClient first, second;
    mapper.Bind (&first);
    EXPECT_EQ (mapper.GetPendingProcessor(), &first);
    EXPECT_EQ (mapper.GetBoundProcessor(), nullptr);

    // A full-size controller answers: the pending instance is bound and told the link state and version.
    mapper.HandleHardwareEvent (VXDHWMapper::connectedFullSize, 0, 0x04030201, nullptr);
    EXPECT_EQ (mapper.GetBoundProcessor(), &first);
    ASSERT_EQ (first.events.size(), 5u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (first.events[(size_t) i].target, ParameterIds::controllerFirmwareVersion + i);
        EXPECT_EQ (first.events[(size_t) i].value, i + 1);
    }
    EXPECT_EQ (first.events[4].target, ParameterIds::controllerState);
    EXPECT_EQ (first.events[4].value, 1);
    EXPECT_EQ (first.events[4].flags, 7);

    // Binding another instance moves the link state and the version to it.
    first.values[ParameterIds::controllerState] = 1.0f;
    mapper.Bind (&second);
    EXPECT_EQ (mapper.GetBoundProcessor(), &second);
    EXPECT_EQ (first.values[ParameterIds::controllerState], 0.0f);
    EXPECT_EQ (second.values[ParameterIds::controllerState], 1.0f);
    EXPECT_EQ (second.events.back().value, 4) << "version byte 3";

    mapper.Bind (nullptr);
    EXPECT_EQ (mapper.GetBoundProcessor(), nullptr);
    EXPECT_EQ (second.events.back().value, 0) << "the version is cleared on release";
}

TEST (VXDHWMapperTest, ASearchWithoutResultClearsThePendingInstance)
{
    MapperOnBus link;
    VXDHWMapper& mapper = link.mapper;
    FakeLinkClient processor;
    mapper.Bind (&processor);
    mapper.HandleHardwareEvent (VXDHWMapper::nothingFound, 0, 0, nullptr);
    ASSERT_EQ (processor.events.size(), 1u);
    EXPECT_EQ (processor.events[0].target, ParameterIds::controllerState);
    EXPECT_EQ (processor.events[0].value, 0);
    EXPECT_EQ (mapper.GetPendingProcessor(), nullptr);
    mapper.HandleHardwareEvent (VXDHWMapper::controlChange, 7, 64, nullptr); // nothing bound, no mapping: dropped
    EXPECT_EQ (processor.events.size(), 1u);
}

TEST (VXDHWMapperTest, TheBoundInstancesLightsAndScreenLinesReachTheControllerAndNoOtherInstances)
{
    MapperOnBus link;
    link.timers.SetSettle ([&] { link.bus.WaitUntilIdle(); });
    SimulatedVexelController controller (link.bus, "Vexel", VexelIdentity::Member::fullSize, { 4, 3, 2, 1 });
    FakeLinkClient processor, other;
    VXDHWMsgManager feedback (processor, &link.mapper, false);
    VXDHWMsgManager otherFeedback (other, &link.mapper, false);

    link.mapper.Bind (&processor);
    EXPECT_EQ (link.mapper.GetPendingProcessor(), &processor);
    link.timers.Advance (999);
    EXPECT_EQ (controller.GetIdentityRequestCount(), 0) << "the search starts one second after the request";
    link.timers.Advance (1);
    ASSERT_EQ (link.mapper.GetBoundProcessor(), &processor);
    ASSERT_FALSE (processor.events.empty());
    EXPECT_EQ (processor.events.back().target, ParameterIds::controllerState);
    EXPECT_EQ (processor.events.back().value, 1);
    EXPECT_EQ (processor.events.front().value, 4) << "version byte 0";

    ASSERT_TRUE (feedback.PushLed (61, 1));
    ASSERT_TRUE (otherFeedback.PushLed (62, 1));
    feedback.SendStep();
    otherFeedback.SendStep();
    const char text[] = "Kit Loaded\nDrums";
    ASSERT_TRUE (feedback.PushScreenText (text, (int) strlen (text), 0, 0));
    feedback.ProcessScreenRecords();
    link.bus.WaitUntilIdle();
    EXPECT_TRUE (controller.IsLightOn (61));
    EXPECT_FALSE (controller.IsLightOn (62)) << "only the bound instance's lights reach the controller";
    EXPECT_EQ (controller.GetScreenLine (0), "   Kit Loaded   ");
    EXPECT_EQ (controller.GetScreenLine (1), "      Drums     ");

    link.mapper.Bind (nullptr);
    link.bus.WaitUntilIdle();
    ASSERT_FALSE (controller.GetFrames().empty());
    EXPECT_EQ (controller.GetFrames().back().command, VXDHWManager::leaveCommand) << "a release tells the controller";
    EXPECT_FALSE (link.mapper.GetManager().IsConnected());
}

TEST (VXDHWMsgManagerTest, ScreenTextsAndParameterDisplaysBecomeMirrorRecords)
{
    FakeLinkClient processor;
    processor.names[3] = "Cutoff";
    processor.values[3] = 0.5f;
    VXDHWMsgManager manager (processor, nullptr, false);

    const char text[] = "Kit Loaded\nDrums";
    ASSERT_TRUE (manager.PushScreenText (text, (int) strlen (text), 0, 0));
    manager.ProcessScreenRecords();
    int32_t words[VXDHWMsgManager::mirrorRecordSize] {};
    ASSERT_TRUE (manager.PopKernelCommand (words));
    EXPECT_EQ (MirrorText (words), "Kit Loaded\nDrums");

    ASSERT_TRUE (manager.PushParameterDisplay (3));
    manager.ProcessScreenRecords();
    ASSERT_TRUE (manager.PopKernelCommand (words));
    EXPECT_EQ (MirrorText (words), "Cutoff\n0.50");

    // A parameter without a name shows nothing; a line longer than the screen shows its start.
    ASSERT_TRUE (manager.PushParameterDisplay (4));
    manager.ProcessScreenRecords();
    EXPECT_FALSE (manager.PopKernelCommand (words));
    const char longText[] = "A very long first line of text";
    manager.PushScreenText (longText, (int) strlen (longText), 0, 0);
    manager.ProcessScreenRecords();
    ASSERT_TRUE (manager.PopKernelCommand (words));
    EXPECT_EQ (MirrorText (words), "A very long firs\n");
}

TEST (VXDHWMsgManagerTest, AScreenRecordThatDoesNotFitWaitsAndTheNewestWins)
{
    FakeLinkClient processor;
    VXDHWMsgManager manager (processor, nullptr, false);
    manager.PushScreenText ("one", 3, 0, 0);
    EXPECT_FALSE (manager.PushScreenText ("two", 3, 0, 0));
    EXPECT_FALSE (manager.PushScreenText ("three", 5, 0, 0));
    manager.ProcessScreenRecords();
    manager.Tick(); // the pending record gets its place
    manager.ProcessScreenRecords();
    int32_t words[VXDHWMsgManager::mirrorRecordSize] {};
    ASSERT_TRUE (manager.PopKernelCommand (words));
    EXPECT_EQ (MirrorText (words), "one\n");
    ASSERT_TRUE (manager.PopKernelCommand (words));
    EXPECT_EQ (MirrorText (words), "three\n");
}

TEST (VXDHWMsgManagerTest, AnUnboundInstanceDropsItsLightsAndCommands)
{
    FakeLinkClient processor;
    MapperOnBus link;
    VXDHWMapper& mapper = link.mapper;
    VXDHWMsgManager manager (processor, &mapper, false);
    for (int round = 0; round < 3; ++round)
    {
        int pushed = 0;
        while (manager.PushLed (pushed % 97, 1) && pushed < 10000)
            ++pushed;
        manager.SendStep();
        EXPECT_TRUE (manager.PushLed (1, 1)) << "the queue was emptied, round " << round;
    }

    manager.OnParameterChanged (P::heldSteps, 1.0f);
    EXPECT_EQ (manager.GetStepCountdown(), 100);
    manager.OnParameterChanged (P::play, 1.0f);
    EXPECT_TRUE (manager.IsFullRefreshRequested());
}

TEST (VXDHWMsgManagerTest, ATickWakesTheThreadOnlyForQueuedWork)
{
    FakeLinkClient processor;
    VXDHWMsgManager manager (processor, nullptr, false);
    for (int block = 0; block < 500; ++block)
        manager.Tick();
    EXPECT_EQ (manager.GetTickWakeCount(), 0) << "nothing queued, nothing to wake for";

    struct Case
    {
        const char* what;
        bool (*queue) (VXDHWMsgManager&);
    };
    const Case cases[] = {
        { "a light", [] (VXDHWMsgManager& m) { return m.PushLed (16, 1); } },
        { "a command", [] (VXDHWMsgManager& m) { const uint8_t byte = 3; return m.PushCommand (27, &byte, 1); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = manager.GetTickWakeCount();
        ASSERT_TRUE (c.queue (manager));
        manager.Tick();
        EXPECT_EQ (manager.GetTickWakeCount(), before + 1) << "the block that queued it wakes the thread";
        manager.Tick();
        manager.Tick();
        EXPECT_EQ (manager.GetTickWakeCount(), before + 1) << "once";
        manager.SendStep();
    }
}

TEST (VXDTimerTest, ATickFlipsThePhaseAndCallsTheGroupsInOrder)
{
    struct Recorder : public VXDTimerListener
    {
        void BlinkTick (int group, bool phase) override { calls.push_back ({ group, phase }); }
        std::vector<std::pair<int, bool>> calls;
    };
    Recorder a, b;
    VXDTimer timer;
    timer.AddListener (5, &a);
    timer.AddListener (2, &b);
    timer.AddListener (2, &a);
    timer.AddListener (VXDTimer::groupCount, &a); // no such group
    timer.timerCallback();
    EXPECT_EQ (a.calls, (std::vector<std::pair<int, bool>> { { 2, true }, { 5, true } }));
    EXPECT_EQ (b.calls, (std::vector<std::pair<int, bool>> { { 2, true } }));
    timer.RemoveListener (2, &a);
    timer.timerCallback();
    EXPECT_EQ (a.calls.back(), std::make_pair (5, false));
    EXPECT_EQ (a.calls.size(), 3u);
}
