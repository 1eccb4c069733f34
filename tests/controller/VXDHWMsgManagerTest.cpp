/*
 * Follows lights, screen texts and link state from a client through its message manager and the
 * mapper to a simulated controller. Pushing a light or a text only queues it: Tick does the work
 * of one audio block, SendStep empties the light and command queue, and ProcessScreenRecords turns
 * texts into screen lines and mirror records. The tests call these steps by hand and in that
 * order, with a manual time base for searches, blinking and pulses. Only the client bound to the
 * mapper reaches the controller. The rigs near the middle of the code build such a bound client,
 * and the light tests read the result back from the controller.
 */
#include "ControllerTestFakes.h"

#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"
#include "controller/VXDHWManager.h"
#include "controller/VXDHWMapper.h"
#include "controller/VXDMidiInputs.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "controller/VXDHWMsgManager.h"
#include "controller/VXDTimer.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** A mapper whose link runs on the loopback bus and a manual time base. */
struct MapperOnBus
{
    // The order matters: the hub uses the bus and the mapper uses hub and timers, so the mapper
    // must be destroyed first and the bus last.
    LoopbackMidiBus bus;
    VXDMidiInputs hub { bus };
    ManualHWLinkTimers timers;
    VXDHWMapper mapper { &hub, &timers };
};

// A mirror record is text packed into 32-bit words. The extra zero byte ends the string even when
// the record is filled completely.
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
    // The timers never advance in this test, so no search runs, and the connection is handed in by
    // hand below.
    mapper.Bind (&first);
    EXPECT_EQ (mapper.GetPendingProcessor(), &first);
    EXPECT_EQ (mapper.GetBoundProcessor(), nullptr);

    // A full-size controller answers: the pending instance is bound and told the link state and version.
    mapper.HandleHardwareEvent (VXDHWMapper::connectedFullSize, 0, 0x04030201, nullptr);
    EXPECT_EQ (mapper.GetBoundProcessor(), &first);
    // The version 0x04030201 is split into four events, lowest byte first (1, 2, 3, 4), and the
    // link state follows as the fifth.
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
    // 3793 is queued, as every write of the link: with GUI echo and screen display, not the engine.
    ASSERT_EQ (first.events.size(), 10u);
    EXPECT_EQ (first.events[5].target, ParameterIds::controllerState);
    EXPECT_EQ (first.events[5].value, 0);
    EXPECT_EQ (first.events[5].flags, 5);
    EXPECT_EQ (first.events.back().value, 0) << "the old instance's version is cleared";
    // When a binding moves, the state comes first and the version after it, the reverse of a new
    // connection.
    ASSERT_EQ (second.events.size(), 5u);
    EXPECT_EQ (second.events[0].target, ParameterIds::controllerState);
    EXPECT_EQ (second.events[0].value, 1);
    EXPECT_EQ (second.events.back().value, 4) << "version byte 3";
    EXPECT_TRUE (first.setCalls.empty() && second.setCalls.empty()) << "the link never writes parameters directly";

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
    // The client is told state 0 and is no longer pending, so a controller found later does not
    // bind it unasked.
    EXPECT_EQ (mapper.GetPendingProcessor(), nullptr);
    mapper.HandleHardwareEvent (VXDHWMapper::controlChange, 7, 64, nullptr); // nothing bound, no mapping: dropped
    EXPECT_EQ (processor.events.size(), 1u);
}

TEST (VXDHWMapperTest, TheBoundInstancesLightsAndScreenLinesReachTheControllerAndNoOtherInstances)
{
    MapperOnBus link;
    link.timers.SetSettle ([&] { link.bus.WaitUntilIdle(); });
    // The version bytes run downwards here, so a mix-up of their order would show in the first
    // event, which must carry 4.
    SimulatedVexelController controller (link.bus, "Vexel", VexelIdentity::Member::fullSize, { 4, 3, 2, 1 });
    FakeLinkClient processor, other;
    VXDHWMsgManager feedback (processor, &link.mapper, false);
    // Both managers use the same mapper but belong to different clients. Only the first client
    // gets bound.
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
    // The push succeeds without a binding, because it only queues. Whether the light is sent is
    // decided in SendStep.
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
    // Each line is centred in 16 places. Five characters leave 11 blanks, and the odd one goes to
    // the left: 6 before and 5 after.
    EXPECT_EQ (controller.GetScreenLine (1), "      Drums     ");

    link.mapper.Bind (nullptr);
    link.bus.WaitUntilIdle();
    ASSERT_FALSE (controller.GetFrames().empty());
    // The leave frame must be the last one, so nothing else may be sent to the controller after
    // the release.
    EXPECT_EQ (controller.GetFrames().back().command, VXDHWManager::leaveCommand) << "a release tells the controller";
    EXPECT_FALSE (link.mapper.GetManager().IsConnected());
}

TEST (VXDHWMsgManagerTest, ScreenTextsAndParameterDisplaysBecomeMirrorRecords)
{
    FakeLinkClient processor;
    processor.names[0] = "Volume";
    processor.values[0] = 0.5f;
    // Without a mapper there is no controller to write to, but the mirror records are still
    // produced.
    VXDHWMsgManager manager (processor, nullptr, false);

    const char text[] = "Kit Loaded\nDrums";
    // The length leaves out the closing zero, and the line break separates the two screen lines.
    ASSERT_TRUE (manager.PushScreenText (text, (int) strlen (text), 0, 0));
    manager.ProcessScreenRecords();
    int32_t words[VXDHWMsgManager::mirrorRecordSize] {};
    ASSERT_TRUE (manager.PopKernelCommand (words));
    EXPECT_EQ (MirrorText (words), "Kit Loaded\nDrums");

    ASSERT_TRUE (manager.PushParameterDisplay (0));
    manager.ProcessScreenRecords();
    ASSERT_TRUE (manager.PopKernelCommand (words));
    EXPECT_EQ (MirrorText (words), "Volume\n0.50");

    // A parameter without a name shows nothing; a line longer than the screen shows its start.
    ASSERT_TRUE (manager.PushParameterDisplay (1));
    manager.ProcessScreenRecords();
    EXPECT_FALSE (manager.PopKernelCommand (words));
    const char longText[] = "A very long first line of text";
    manager.PushScreenText (longText, (int) strlen (longText), 0, 0);
    manager.ProcessScreenRecords();
    ASSERT_TRUE (manager.PopKernelCommand (words));
    // The line is cut after 16 characters. The line break is written even though there is no
    // second line.
    EXPECT_EQ (MirrorText (words), "A very long firs\n");
}

TEST (VXDHWMsgManagerTest, AScreenRecordThatDoesNotFitWaitsAndTheNewestWins)
{
    FakeLinkClient processor;
    VXDHWMsgManager manager (processor, nullptr, false);
    manager.PushScreenText ("one", 3, 0, 0);
    // False means that the record found no place right now, not that it is lost. It waits, and a
    // newer one that also finds no place takes over its waiting position, so "two" is replaced by
    // "three".
    EXPECT_FALSE (manager.PushScreenText ("two", 3, 0, 0));
    EXPECT_FALSE (manager.PushScreenText ("three", 5, 0, 0));
    manager.ProcessScreenRecords();
    // Processing has freed the place of "one", and the next block moves the waiting record into
    // it. Without this call the second pass would find nothing.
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
        // Fills the queue until a push is refused. The limit of 10000 ends the loop should that
        // never happen, and the remainder keeps the codes within 0 to 96.
        while (manager.PushLed (pushed % 97, 1) && pushed < 10000)
            ++pushed;
        manager.SendStep();
        // There is room again only if SendStep empties the queue for an unbound client too;
        // otherwise a client without a controller would fill it once and be refused from then on.
        EXPECT_TRUE (manager.PushLed (1, 1)) << "the queue was emptied, round " << round;
    }

    manager.OnParameterChanged (P::heldSteps, 1.0f);
    // Held steps only start a countdown of 100 blocks, while a change of play asks for a full
    // refresh at once.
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
    // The lambdas capture nothing and therefore convert to the plain function pointers in Case.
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
        // Further blocks find the same work still queued but do not wake the thread again, so the
        // audio thread pays for one wake per piece of work.
        EXPECT_EQ (manager.GetTickWakeCount(), before + 1) << "once";
        // Empties the queue, so that the next case starts with nothing waiting.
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
    // The valid groups end at groupCount - 1. An entry outside them is ignored and must not show
    // up in the calls below.
    timer.AddListener (VXDTimer::groupCount, &a); // no such group
    timer.timerCallback();
    // The first tick turns the phase to true. The groups run in rising order, whatever the order
    // of registration: a was added to 5 first but hears 2 first.
    EXPECT_EQ (a.calls, (std::vector<std::pair<int, bool>> { { 2, true }, { 5, true } }));
    EXPECT_EQ (b.calls, (std::vector<std::pair<int, bool>> { { 2, true } }));
    timer.RemoveListener (2, &a);
    timer.timerCallback();
    EXPECT_EQ (a.calls.back(), std::make_pair (5, false));
    // Two calls from the first tick and one from the second, since only the entry in group 5 is
    // left for a.
    EXPECT_EQ (a.calls.size(), 3u);
}

namespace
{
/** A bound instance's feedback manager with the full-size controller on the bus. */
struct BoundFeedback
{
    MapperOnBus link;
    SimulatedVexelController controller { link.bus, "Vexel", VexelIdentity::Member::fullSize, { 1, 0, 0, 0 } };
    FakeLinkClient processor;
    VXDHWMsgManager feedback { processor, &link.mapper, false };

    // Binds the client and runs the search by hand. A constructor cannot use the ASSERT macros, so
    // each test that needs the binding checks it first.
    BoundFeedback()
    {
        link.timers.SetSettle ([this] { link.bus.WaitUntilIdle(); });
        link.mapper.Bind (&processor);
        link.timers.Advance (1000);
        // A reply that missed its probe is asked again on the search's next ticks.
        for (int step = 0; step < 100 && link.mapper.GetBoundProcessor() != &processor; ++step)
            link.timers.Advance (VXDHWManager::searchTickMs);
    }
};
} // namespace

TEST (VXDHWMsgManagerTest, ALongDisplayScrollsBetweenItsStartAndItsEnd)
{
    BoundFeedback f;
    ASSERT_EQ (f.link.mapper.GetBoundProcessor(), &f.processor);
    f.processor.names[0] = "Filter Cutoff Freq A"; // 20 characters
    f.processor.values[0] = 0.25f;
    ASSERT_TRUE (f.feedback.PushParameterDisplay (0));
    f.feedback.ProcessScreenRecords();
    f.link.bus.WaitUntilIdle();
    EXPECT_EQ (f.controller.GetScreenLine (0), "Filter Cutoff Fr");

    // 20 characters are 4 more than the screen shows, so the far position starts at character 4.
    // Each tick changes between the two positions instead of moving by one character.
    for (const char* line : { "er Cutoff Freq A", "Filter Cutoff Fr", "er Cutoff Freq A" })
    {
        f.feedback.RunScrollTick();
        f.link.bus.WaitUntilIdle();
        EXPECT_EQ (f.controller.GetScreenLine (0), line);
    }
    const auto log = f.controller.GetScreenLog();
    // The first display and the three ticks each wrote the line, which makes at least four
    // entries.
    ASSERT_GE (log.size(), 4u);

    // A short text stops the scrolling: the next ticks send nothing.
    const char text[] = "Kit\nLoaded";
    ASSERT_TRUE (f.feedback.PushScreenText (text, (int) strlen (text), 0, 0));
    f.feedback.ProcessScreenRecords();
    f.link.bus.WaitUntilIdle();
    // The count is taken after the short text has arrived, so any further entry would come from a
    // scroll that is still running.
    const size_t settled = f.controller.GetScreenLog().size();
    f.feedback.RunScrollTick();
    f.link.bus.WaitUntilIdle();
    EXPECT_EQ (f.controller.GetScreenLog().size(), settled);
    EXPECT_EQ (f.controller.GetScreenLine (1), "     Loaded     ");
}

TEST (VXDHWMsgManagerTest, TheAudioThreadAndAnotherThreadPushLightsAtOnceAndNoneIsLost)
{
    BoundFeedback f;
    ASSERT_EQ (f.link.mapper.GetBoundProcessor(), &f.processor);
    // Nothing is sent until both threads have finished, so the manager has to hold all 6000 lights
    // at once without refusing one.
    constexpr int perThread = 3000;
    std::atomic<int> refused { 0 };
    std::thread audio ([&] {
        // Has to run on the pushing thread itself and before its first push, since it marks the
        // thread that calls it.
        f.feedback.MarkAudioThread();
        for (int i = 0; i < perThread; ++i)
            refused += f.feedback.PushLed (0, 1) ? 0 : 1; // step light 0 on
    });
    std::thread parameters ([&] {
        for (int i = 0; i < perThread; ++i)
            refused += f.feedback.PushLed (61, 1) ? 0 : 1;
    });
    audio.join();
    parameters.join();
    EXPECT_EQ (refused.load(), 0);
    f.feedback.SendStep();
    f.link.bus.WaitUntilIdle();
    int stepLights = 0, padLights = 0, others = 0;
    // The code picks the counter that is raised. Switched-off lights add 0, so the totals compare
    // only the lights that were pushed on.
    for (const auto& light : f.controller.GetLightLog())
        (light.code == 0 ? stepLights : light.code == 61 ? padLights : others) += light.on ? 1 : 0;
    EXPECT_EQ (stepLights, perThread);
    EXPECT_EQ (padLights, perThread);
    EXPECT_EQ (others, 0);
}

namespace
{
/** A bound instance whose panel lights go the way the processor sends them: into its feedback manager. */
struct LightRig
{
    struct Client : FakeLinkClient
    {
        // The base class records the light for the tests, and the manager then queues it for the
        // controller. The pointer stays null until the rig has built the manager, so the test for
        // null is needed.
        void SetControllerLed (int code, int state, bool mirror, bool wake) override
        {
            FakeLinkClient::SetControllerLed (code, state, mirror, wake);
            if (feedback != nullptr)
                feedback->PushLed (code, state);
        }
        VXDHWMsgManager* feedback = nullptr;
    };

    MapperOnBus link;
    SimulatedVexelController controller { link.bus, "Vexel", VexelIdentity::Member::fullSize, { 1, 0, 0, 0 } };
    Client processor;
    std::unique_ptr<VXDPatternRecallInfoReader> store = std::make_unique<VXDPatternRecallInfoReader>();
    std::unique_ptr<VXDHWMsgManager> feedback;

    // The manager needs the client and the client needs the manager, so the client is built first
    // and gets its pointers here. This happens before Bind, because lights may be set as soon as
    // the client is bound.
    LightRig()
    {
        link.timers.SetSettle ([this] { link.bus.WaitUntilIdle(); });
        feedback = std::make_unique<VXDHWMsgManager> (processor, &link.mapper, false);
        processor.feedback = feedback.get();
        processor.patternEditor = store.get();
        link.mapper.Bind (&processor);
        link.timers.Advance (1000);
        for (int step = 0; step < 100 && link.mapper.GetBoundProcessor() != &processor; ++step)
            link.timers.Advance (VXDHWManager::searchTickMs);
    }
    // The manager is declared after the client and is destroyed first. Clearing the pointer keeps
    // the client from pushing a light into a manager that is gone.
    ~LightRig() { processor.feedback = nullptr; }

    void Send()
    {
        feedback->SendStep();
        link.bus.WaitUntilIdle();
    }
    // The value is stored before the manager is told, because the manager reads other parameters
    // from the client while it works out the lights.
    void Set (int id, float value)
    {
        processor.values[id] = value;
        feedback->OnParameterChanged (id, value);
    }
};
} // namespace

TEST (VXDHWMsgManagerLightsTest, AFullRefreshShowsTheEngineStateOnceTheInstanceIsBound)
{
    LightRig rig;
    ASSERT_EQ (rig.link.mapper.GetBoundProcessor(), &rig.processor);
    // The selected drum is a fraction of 15, so 3 / 15 stands for drum 3. The values -1 mean that
    // no pattern or bank is queued, which would otherwise blink.
    rig.processor.values = { { P::selectedDrum, 3.0f / 15.0f }, { P::shift, 2.0f }, { P::trackMute + 3, 1.0f },
                             { P::currentBank, 1.0f }, { P::currentPattern, 5.0f }, { P::loopMode, 1.0f },
                             { P::play, 0.0f }, { P::selectedLiveEffect, 1.0f }, { P::nextPatternSelection, -1.0f },
                             { P::nextBankSelection, -1.0f } };
    // Bank 1 and pattern 5 match currentBank and currentPattern above; a trig stored in another
    // pattern would not light the step.
    rig.store->SetStepVelocity (1, 5, 2, 3, 100); // a trig on step 2 of drum 3
    rig.feedback->RefreshAllLeds();
    // The refresh is only noted by the call before. Tick works out the lights and clears the
    // request, and Send brings them to the controller.
    rig.feedback->Tick();
    EXPECT_FALSE (rig.feedback->IsFullRefreshRequested());
    rig.Send();

    struct Expected { int code; bool on; };
    // Lit lights are paired with dark ones of the same group, so a refresh that simply lights
    // everything fails. Pattern 5 is 16 + 5, bank 1 is 32 + 1, mute 3 is 53 + 3 and the selected
    // drum is 61 + 3. With play at 0, light 51 is on and 50 is off.
    const Expected lights[] = {
        { 61 + 3, true }, { 61, false }, { 53 + 3, true }, { 53, false }, { 40, true }, { 38, false }, { 39, false },
        { 16 + 5, true }, { 16, false }, { 32 + 1, true }, { 32, false }, { 46, true }, { 51, true }, { 50, false },
        { 42, true }, { 41, false }, { 2, true }, { 3, false },
    };
    for (const auto& light : lights)
        EXPECT_EQ (rig.controller.IsLightOn (light.code), light.on) << light.code;
}

TEST (VXDHWMsgManagerLightsTest, AnUnboundInstanceKeepsItsRefreshForLater)
{
    FakeLinkClient processor;
    MapperOnBus link;
    VXDHWMsgManager manager (processor, &link.mapper, false);
    manager.RefreshAllLeds();
    manager.Tick();
    // The request must outlive the block. Clearing it without a binding would leave the panel dark
    // once the client is bound.
    EXPECT_TRUE (manager.IsFullRefreshRequested());
    EXPECT_TRUE (processor.lights.empty());
}

TEST (VXDHWMsgManagerLightsTest, ParameterChangesMoveTheirLights)
{
    LightRig rig;
    ASSERT_EQ (rig.link.mapper.GetBoundProcessor(), &rig.processor);
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> before;
        int id;
        float value;
        std::vector<std::pair<int, bool>> lights;
    };
    // All cases share one rig and run in this order, so a parameter keeps its value from earlier
    // cases unless "before" sets it again. The case that clears the pads, for example, starts from
    // the mutes lit before it. Drum 9 on the second half is pad 9 - 8 = 1, hence light 61 + 1.
    const std::vector<Case> cases = {
        { "loop", {}, P::loopMode, 1.0f, { { 46, true } } },
        { "follow", {}, P::followMode, 1.0f, { { 36, true }, { 37, true } } },
        { "page left while following darkens 37", { { P::followMode, 1.0f } }, P::pageLeft, 1.0f, { { 37, false } } },
        { "page right without following", { { P::followMode, 0.0f } }, P::pageRight, 1.0f, { { 36, true } } },
        { "accent", {}, P::accentMode, 1.0f, { { 47, true } } },
        { "song mode", {}, P::songMode, 1.0f, { { 45, true } } },
        { "record button", {}, P::record, 1.0f, { { 52, true } } },
        { "second half", { { P::shift, 0.0f }, { P::selectedDrum, 9.0f / 15.0f } }, P::shownInstrumentHalf, 1.0f,
          { { 44, true }, { 61 + 1, true } } },
        { "select drum 2 on the first half", { { P::shownInstrumentHalf, 0.0f }, { P::shift, 1.0f } }, P::selectedDrum,
          2.0f / 15.0f, { { 61 + 2, true }, { 53 + 2, true } } },
        { "mute mode shows the mutes", { { P::shownInstrumentHalf, 0.0f }, { P::trackMute + 4, 1.0f } }, P::shift, 2.0f,
          { { 40, true }, { 38, false }, { 39, false }, { 53 + 4, true }, { 53, false } } },
        { "a mute in mute mode", { { P::shift, 2.0f }, { P::shownInstrumentHalf, 0.0f } }, P::trackMute + 6, 1.0f,
          { { 53 + 6, true } } },
        { "play mode clears the pads", {}, P::shift, 0.0f, { { 38, false }, { 40, false }, { 53 + 4, false } } },
        { "live effect 2", {}, P::selectedLiveEffect, 2.0f, { { 43, true }, { 41, false } } },
    };
    for (const auto& c : cases)
    {
        // The preparations go through Set too, so they may move lights themselves. Only the state
        // after the tested change is compared.
        for (const auto& [id, value] : c.before)
            rig.Set (id, value);
        rig.Set (c.id, c.value);
        rig.Send();
        for (const auto& [code, on] : c.lights)
            EXPECT_EQ (rig.controller.IsLightOn (code), on) << c.what << ": light " << code;
    }
}

TEST (VXDHWMsgManagerLightsTest, HeldStepsRefreshTheStepLightsAHundredBlocksLater)
{
    LightRig rig;
    rig.processor.values[P::selectedDrum] = 0.0f;
    rig.store->SetStepVelocity (0, 0, 5, 0, 90);
    // Starts the countdown. The trig was written straight into the store, so nothing else tells
    // the manager that step 5 has changed.
    rig.Set (P::heldSteps, 1.0f);
    // 99 blocks leave the countdown at 1. The single Tick further down is the hundredth and brings
    // the refresh.
    for (int block = 0; block < 99; ++block)
        rig.feedback->Tick();
    rig.Send();
    EXPECT_FALSE (rig.controller.IsLightOn (5));
    rig.feedback->Tick();
    rig.Send();
    EXPECT_TRUE (rig.controller.IsLightOn (5));
}

TEST (VXDHWMsgManagerLightsTest, TheTempoLightStaysOnFor50MsAndAQueuedPatternBlinks)
{
    LightRig rig;
    rig.feedback->RequestTempoPulse();
    rig.feedback->Tick();
    rig.Send();
    EXPECT_TRUE (rig.controller.IsLightOn (VXDHWMsgManager::tempoLight));
    // The pulse is measured in time and not in blocks: at 49 ms the light is still on, and one
    // more millisecond ends it.
    rig.link.timers.Advance (49);
    rig.feedback->Tick();
    rig.Send();
    EXPECT_TRUE (rig.controller.IsLightOn (VXDHWMsgManager::tempoLight));
    rig.link.timers.Advance (1);
    rig.feedback->Tick();
    rig.Send();
    EXPECT_FALSE (rig.controller.IsLightOn (VXDHWMsgManager::tempoLight));

    rig.processor.values[P::currentPattern] = 0.0f;
    rig.processor.values[P::currentBank] = 0.0f;
    // -1 means that no bank is queued, so the queued pattern belongs to the current bank.
    rig.processor.values[P::nextBankSelection] = -1.0f;
    rig.Set (P::nextPatternSelection, 7.0f);
    EXPECT_EQ (rig.feedback->GetQueuedPattern(), 7);
    bool seen[2] {};
    // Four half periods pass through both phases. After each one the light of pattern 7, code 16 +
    // 7 = 23, must agree with the phase.
    for (int half = 0; half < 4; ++half)
    {
        rig.link.timers.Advance (VXDHWMsgManager::blinkMs);
        rig.feedback->Tick();
        rig.Send();
        EXPECT_EQ (rig.controller.IsLightOn (16 + 7), rig.feedback->GetBlinkPhase());
        seen[rig.feedback->GetBlinkPhase() ? 1 : 0] = true;
    }
    EXPECT_TRUE (seen[0] && seen[1]);
    rig.Set (P::currentPattern, 7.0f); // the queued pattern started
    // Once the queued pattern is the current one, nothing is left to wait for and the blinking
    // ends with -1.
    EXPECT_EQ (rig.feedback->GetQueuedPattern(), -1);
}

TEST (VXDHWMsgManagerLightsTest, AJogModeEnteredOverASecondAgoBlinksOnTheScreen)
{
    LightRig rig;
    // The parameter holds the counter reading at which the mode was entered, so its age follows
    // from the manual time base.
    rig.processor.values[P::jogModeTime] = (float) rig.link.timers.GetMillisecondCounter();
    rig.link.timers.Advance (VXDHWMsgManager::blinkMs);
    rig.feedback->Tick();
    rig.feedback->ProcessScreenRecords();
    EXPECT_TRUE (rig.controller.GetScreenLog().empty()) << "not yet a second";
    for (int half = 0; half < 3; ++half)
    {
        rig.link.timers.Advance (VXDHWMsgManager::blinkMs);
        rig.feedback->Tick();
        rig.feedback->ProcessScreenRecords();
        rig.link.bus.WaitUntilIdle();
        // The text is centred on the screen and has to be trimmed for the comparison. In the dark
        // phase the line is blank, which trims to an empty text.
        EXPECT_EQ (rig.controller.GetScreenLine (0).trim(), rig.feedback->GetBlinkPhase() ? "Jog Mode" : "");
    }
}

TEST (VXDHWMsgManagerTest, SomeParametersShowTheirPairOrTheirAssignment)
{
    FakeLinkClient processor;
    // The names stand at the indexes the assignments must lead to: 159 + 2 = 161 for instrument 2,
    // and 335 + 12 = 347 for instrument 1, where one instrument takes 12 places.
    processor.names = { { 3, "Cutoff" }, { 4, "Reso" }, { P::selectedDrumVolume, "Vol" }, { P::selectedDrumPan, "Pan" },
                        { P::shownStepPage, "Page" }, { 770 + 2, "Knob 1" }, { 161, "Tom Lo Decay" },
                        { 335 + 12, "Fx1 Dist Drive" }, { 771, "Knob 1" } };
    processor.values = { { 3, 0.5f }, { 4, 0.25f }, { P::selectedDrumVolume, 1.0f }, { P::selectedDrumPan, 0.5f },
                         { 772, 159.0f }, { 771, 335.0f } };
    VXDHWMsgManager manager (processor, nullptr, false);
    struct Case { const char* what; std::vector<std::pair<int, float>> set; int id; const char* shown; };
    // Asking for one half of a pair shows both, in a fixed order: parameter 4 still puts 3 on the
    // first line. An assignment shows only the last word of the assigned name, filled up to 16
    // places. The values that a case sets stay in force for the cases after it.
    const Case cases[] = {
        { "the filter pair", {}, 4, "Cutoff: 0.50\nReso: 0.25" },
        { "the selected drum's pan and volume", {}, P::selectedDrumVolume, "Pan:0.50\nVol:1.00" },
        { "the page", { { P::shift, 0.0f } }, P::shownStepPage, "Page\n0.00" },
        { "no page in pad mode 1", { { P::shift, 1.0f } }, P::shownStepPage, nullptr },
        { "an assignment, instrument 2", {}, 772, "Knob 1\nDecay           " },
        { "an insert assignment moves 12 per instrument", {}, 771, "Knob 1\nDrive           " },
    };
    int32_t words[VXDHWMsgManager::mirrorRecordSize] {};
    for (const auto& c : cases)
    {
        for (const auto& [id, value] : c.set)
            processor.values[id] = value;
        ASSERT_TRUE (manager.PushParameterDisplay (c.id));
        manager.ProcessScreenRecords();
        if (c.shown == nullptr)
        {
            // The push itself was accepted. The decision to show nothing falls in
            // ProcessScreenRecords, so the missing record is the only sign of it.
            EXPECT_FALSE (manager.PopKernelCommand (words)) << c.what;
            continue;
        }
        ASSERT_TRUE (manager.PopKernelCommand (words)) << c.what;
        EXPECT_EQ (MirrorText (words), c.shown) << c.what;
    }
}
