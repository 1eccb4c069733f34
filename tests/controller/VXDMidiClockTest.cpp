/*
 * Feeds realtime bytes with made-up times into the clock input manager and reads back the events
 * it queues, then checks which bytes the clock output manager passes to fake ports. The input
 * tests need no thread of their own: a byte goes in, and its events are popped afterwards. The
 * output manager queues bytes that its own thread may send at any moment, so the fakes lock their
 * records and are declared before the manager, which makes them outlive it.
 */
#include "ControllerTestFakes.h"

#include "platform/midi/LoopbackMidiBus.h"
#include "platform/midi/MidiOutputPort.h"
#include "controller/VXDMidiClockInManager.h"
#include "controller/VXDMidiClockOutManager.h"
#include "controller/VXDMidiInputs.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <cmath>

#include <atomic>
#include <mutex>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
// MIDI clock runs at 24 ticks per quarter note, so at 120 beats per minute a tick lasts 60 / 2880,
// about 0.0208 seconds.
constexpr double clockSeconds120 = 60.0 / (120.0 * 24.0);

struct Event
{
    int kind = 0;
    double position = 0.0, tempo = 0.0;
    bool beat = false, first = false;
};

// Empties the queue, so a later call returns just the events that were added since. PopEvent fills
// the fields of one reused record, which is copied into the list each time.
std::vector<Event> PopAll (VXDMidiClockInManager& clock)
{
    std::vector<Event> events;
    Event e;
    while (clock.PopEvent (e.kind, e.position, e.tempo, e.beat, e.first))
        events.push_back (e);
    return events;
}

// Stands in for a real port. The clock thread and the test may both cause sends, so the list of
// bytes is guarded.
class FakeOutput : public MidiOutputPort
{
public:
    juce::String GetName() const override { return "out"; }
    void SendMessageNow (const juce::MidiMessage& message) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        // The first byte is enough, since start, clock, continue and stop are messages of a single
        // byte.
        bytes.push_back (message.getRawData()[0]);
    }
    std::vector<uint8_t> Sent()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return bytes;
    }
    std::mutex lock;
    std::vector<uint8_t> bytes;
};

/** An output that its owner closes: a byte sent after that is one sent on a port that is gone. */
class ClosableOutput : public FakeOutput
{
public:
    // Late bytes are counted rather than asserted on here, because this may run on the clock
    // thread; the test reads the count at the end. The byte is recorded either way.
    void SendMessageNow (const juce::MidiMessage& message) override
    {
        if (closed.load())
            ++sentAfterClose;
        FakeOutput::SendMessageNow (message);
    }
    std::atomic<bool> closed { false };
    std::atomic<int> sentAfterClose { 0 };
};
} // namespace

TEST (VXDMidiClockInManagerTest, ClocksEvery20msGive120BeatsAndQuarterBoundaries)
{
    FakeLinkClient parameters;
    // In this mode clocks count only after a start or continue, so the start byte has to come
    // first.
    parameters.values[ParameterIds::clockInSyncMode] = 1.0f;
    VXDMidiClockInManager clock (nullptr);
    clock.SetParameterSource (&parameters);

    clock.HandleRealtimeByte (0xFA, 10.0);
    auto events = PopAll (clock);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].kind, VXDMidiClockInManager::startEvent);

    std::vector<Event> clocks;
    for (int tick = 0; tick < 30; ++tick)
    {
        // Times are in seconds and worked out from the tick number instead of being added up,
        // which keeps rounding errors from growing.
        clock.HandleRealtimeByte (0xF8, 10.0 + tick * clockSeconds120);
        for (const auto& e : PopAll (clock))
            clocks.push_back (e);
    }
    ASSERT_EQ (clocks.size(), 30u);
    EXPECT_NEAR (clock.GetTempo(), 120.0, 1e-6);
    EXPECT_NEAR (clocks.back().tempo, 120.0, 1e-6);
    EXPECT_TRUE (clocks[0].beat && clocks[0].first) << "the first clock after a start";
    EXPECT_EQ (clocks[0].position, 0.0);
    EXPECT_FALSE (clocks[1].beat);
    // Positions are in quarter notes: the sixth clock stands at 5/24, and the 25th, index 24,
    // reaches exactly 1.0 and is the next beat.
    EXPECT_NEAR (clocks[5].position, 5.0 / 24.0, 1e-12);
    EXPECT_TRUE (clocks[24].beat) << "the next quarter";
    EXPECT_FALSE (clocks[24].first);
    EXPECT_EQ (clocks[24].position, 1.0);
    EXPECT_EQ (clock.GetTickTotal(), 30);
}

TEST (VXDMidiClockInManagerTest, ClocksWithNoTimeBetweenThemNeverDivideByZero)
{
    FakeLinkClient parameters;
    VXDMidiClockInManager clock (nullptr);
    clock.SetParameterSource (&parameters);
    clock.HandleRealtimeByte (0xFA, 5.0);
    // The same moment again and again, then a clock that goes back in time.
    for (int tick = 0; tick < 30; ++tick)
        clock.HandleRealtimeByte (0xF8, 5.0);
    // The interval is now minus one second, after a run of intervals of zero. Neither may produce
    // an infinite, zero or negative tempo.
    clock.HandleRealtimeByte (0xF8, 4.0);
    int clocks = 0;
    for (const auto& e : PopAll (clock))
    {
        if (e.kind != VXDMidiClockInManager::clockEvent)
            continue;
        ++clocks;
        EXPECT_TRUE (std::isfinite (e.tempo) && e.tempo > 0.0);
        EXPECT_TRUE (std::isfinite (e.position));
    }
    // Guards against an empty pass: with no clock events the checks in the loop would not have run
    // at all.
    EXPECT_GT (clocks, 0);
    EXPECT_TRUE (std::isfinite (clock.GetTempo()) && clock.GetTempo() > 0.0);
}

TEST (VXDMidiClockInManagerTest, TheSyncModeDecidesWhatAClockDoesWhileStopped)
{
    FakeLinkClient parameters;
    VXDMidiClockInManager free (nullptr);
    free.SetParameterSource (&parameters);
    // In mode 0 a clock that arrives while stopped starts the transport itself, so one byte yields
    // a start event followed by its clock event.
    parameters.values[ParameterIds::clockInSyncMode] = 0.0f;
    free.HandleRealtimeByte (0xF8, 1.0);
    auto events = PopAll (free);
    ASSERT_EQ (events.size(), 2u) << "the first clock acts as a start";
    EXPECT_EQ (events[0].kind, VXDMidiClockInManager::startEvent);
    EXPECT_EQ (events[1].kind, VXDMidiClockInManager::clockEvent);

    VXDMidiClockInManager synced (nullptr);
    synced.SetParameterSource (&parameters);
    parameters.values[ParameterIds::clockInSyncMode] = 1.0f;
    synced.HandleRealtimeByte (0xF8, 1.0);
    EXPECT_TRUE (PopAll (synced).empty()) << "stopped: clocks are ignored";
    // Continue opens the gate, one clock passes and stop closes it again. The clock at 2.03 is
    // ignored, which leaves three events from four bytes.
    synced.HandleRealtimeByte (0xFB, 2.0);
    synced.HandleRealtimeByte (0xF8, 2.01);
    synced.HandleRealtimeByte (0xFC, 2.02);
    synced.HandleRealtimeByte (0xF8, 2.03);
    events = PopAll (synced);
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].kind, VXDMidiClockInManager::continueEvent);
    EXPECT_EQ (events[1].kind, VXDMidiClockInManager::clockEvent);
    EXPECT_EQ (events[2].kind, VXDMidiClockInManager::stopEvent);
}

TEST (VXDMidiClockInManagerTest, AFullQueueDropsAndDiscardEmpties)
{
    VXDMidiClockInManager clock (nullptr);
    // 40 starts are more than the queue keeps; the surplus is dropped without disturbing what is
    // already stored.
    for (int i = 0; i < 40; ++i)
        clock.HandleRealtimeByte (0xFA, i);
    EXPECT_EQ (PopAll (clock).size(), (size_t) VXDMidiClockInManager::queueRecords);
    // The queue was just emptied, so this stop does find room, and the discard has something to
    // remove.
    clock.HandleRealtimeByte (0xFC, 1.0);
    clock.DiscardEvents();
    EXPECT_TRUE (PopAll (clock).empty());
}

TEST (VXDMidiClockInManagerTest, TheInputIsChosenThroughTheHub)
{
    LoopbackMidiBus bus;
    bus.AddLoopbackPort ("clock source");
    VXDMidiInputs hub (bus);
    VXDMidiClockInManager clock (&hub);
    clock.InputSelected ("clock source");
    EXPECT_TRUE (clock.IsInputSelected ("clock source"));
    ASSERT_EQ (bus.GetOpenInputCount(), 1);

    // Bytes of the chosen input reach the clock; many-byte messages do not count.
    bus.SendFromDevice ("clock source", juce::MidiMessage::midiStart());
    // A note-on has three bytes and must leave no event, so the start sent before it accounts for
    // the single one expected.
    bus.SendFromDevice ("clock source", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1));
    bus.WaitUntilIdle();
    EXPECT_EQ (PopAll (clock).size(), 1u);

    // Choosing the no-clock entry must also close the port at the hub, not just forget its name.
    clock.InputSelected (VXDMidiClockInManager::noClockName);
    EXPECT_FALSE (clock.IsInputSelected ("clock source"));
    EXPECT_FALSE (hub.IsOpen ("clock source")) << "the previous input is released";
    clock.InputSelected ("missing");
    EXPECT_FALSE (clock.IsInputSelected ("missing"));
}

TEST (VXDMidiClockOutManagerTest, BytesGoOutOnlyOnceAnOutputIsChosen)
{
    FakeLinkClient processor;
    FakeOutput output; // outlives the manager: its thread may be sending until the manager is gone
    VXDMidiClockOutManager clock;
    clock.Init (&processor, nullptr);
    EXPECT_FALSE (clock.SendStart()) << "no output chosen";

    // Choosing an output also raises the processor's clock flag, which the sends depend on.
    clock.OutputSelected (&output);
    EXPECT_TRUE (clock.SendStart());
    EXPECT_TRUE (processor.clockFlag) << "the output became current";
    EXPECT_TRUE (clock.SendClock());
    EXPECT_TRUE (clock.SendContinue());
    EXPECT_TRUE (clock.SendStop());
    // Flushes from the test's own thread, so the check need not wait for the clock thread to wake
    // up.
    clock.GetThread().SendPending();
    EXPECT_EQ (output.Sent(), (std::vector<uint8_t> { 0xFA, 0xF8, 0xFB, 0xFC }));

    processor.clockFlag = false;
    EXPECT_FALSE (clock.SendClock()) << "clock output switched off";

    clock.RequestReset();
    // The flag is raised again so that the missing output is the one reason left for a refusal.
    // The second call checks that the refusal lasts.
    processor.clockFlag = true;
    EXPECT_FALSE (clock.SendClock()) << "a reset forgets the outputs";
    EXPECT_FALSE (clock.SendClock());
}

TEST (VXDMidiClockOutManagerTest, ChoosingNoOutputLetsGoOfTheOldOne)
{
    FakeLinkClient processor;
    ClosableOutput first, second; // outlive the manager: its thread may be sending until the manager is gone
    VXDMidiClockOutManager clock;
    clock.Init (&processor, nullptr);
    clock.OutputSelected (&first);
    ASSERT_TRUE (clock.SendStart());
    clock.GetThread().SendPending();
    ASSERT_EQ (first.Sent(), (std::vector<uint8_t> { 0xFA }));

    // "No clock output": from here on the old output may be closed by its owner.
    clock.OutputSelected (nullptr);
    first.closed = true;
    EXPECT_FALSE (clock.SendClock()) << "nothing is sent without an output";
    EXPECT_FALSE (clock.SendStop());
    // Would push out anything still queued, so a byte meant for the closed port could not stay
    // hidden.
    clock.GetThread().SendPending();
    EXPECT_EQ (first.sentAfterClose.load(), 0);

    clock.OutputSelected (&second);
    EXPECT_TRUE (clock.SendStart()) << "a new choice is used again";
    clock.GetThread().SendPending();
    EXPECT_EQ (second.Sent(), (std::vector<uint8_t> { 0xFA }));
    EXPECT_EQ (first.Sent().size(), 1u);
}

TEST (VXDMidiClockOutManagerTest, OnceAChoiceReturnsTheThreadNeverSendsOnThePreviousOutput)
{
    // The audio thread queues bytes and wakes the clock thread all along, while the
    // message thread moves the output between two ports and none, closing the one it left.
    FakeLinkClient processor;
    ClosableOutput outputs[2];
    VXDMidiClockOutManager clock;
    clock.Init (&processor, nullptr);
    clock.OutputSelected (&outputs[0]);
    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        while (! done.load())
        {
            clock.SendClock();
            clock.NotifyThread();
            std::this_thread::yield();
        }
    });
    for (int turn = 0; turn < 200; ++turn)
    {
        // The turns alternate between the ports, and every third one selects none: turn 0 picks
        // port 1, turn 1 picks port 0, turn 2 picks nothing.
        ClosableOutput& next = outputs[(turn + 1) % 2];
        // Has to be reopened before it is selected, or bytes sent right after the choice would be
        // counted as late.
        next.closed = false;
        clock.OutputSelected (turn % 3 == 2 ? nullptr : &next);
        // Closed only after the choice has returned, since that return is the promise under test.
        outputs[turn % 2].closed = true;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    done = true;
    // The audio thread uses the manager and both ports, so it must end before the counts are read
    // and those objects go away.
    audio.join();
    EXPECT_EQ (outputs[0].sentAfterClose.load() + outputs[1].sentAfterClose.load(), 0);
}

TEST (VXDMidiClockOutManagerTest, TheThreadIsWokenOnlyAfterBlocksThatQueuedBytes)
{
    FakeLinkClient processor;
    processor.clockFlag = true;
    FakeOutput output; // outlives the manager: its thread may be sending until the manager is gone
    VXDMidiClockOutManager clock;
    clock.Init (&processor, nullptr);
    for (int block = 0; block < 300; ++block)
        clock.NotifyThread();
    EXPECT_EQ (clock.GetWakeCount(), 0) << "no output, nothing queued";

    clock.OutputSelected (&output);
    ASSERT_TRUE (clock.SendStart());
    ASSERT_TRUE (clock.SendClock());
    // Start and clock were both queued before this call, and together they cost one wake.
    clock.NotifyThread();
    EXPECT_EQ (clock.GetWakeCount(), 1) << "one wake for the block's bytes";
    clock.NotifyThread();
    clock.NotifyThread();
    EXPECT_EQ (clock.GetWakeCount(), 1) << "blocks without bytes wake nothing";
    ASSERT_TRUE (clock.SendClock());
    clock.NotifyThread();
    EXPECT_EQ (clock.GetWakeCount(), 2);
}

TEST (VXDMidiClockOutManagerTest, AFullQueueRefuses)
{
    FakeLinkClient processor;
    processor.clockFlag = true;
    FakeOutput output; // outlives the manager: its thread may be sending until the manager is gone
    VXDMidiClockOutManager clock;
    clock.Init (&processor, nullptr);
    clock.OutputSelected (&output);
    int queued = 0;
    // The limit keeps the loop finite if the queue never refuses; in that case the count reaches
    // 1000 and the last check fails.
    while (clock.SendClock() && queued < 1000)
        ++queued;
    // The clock thread may have sent a few meanwhile; the ring holds 64.
    EXPECT_GE (queued, VXDMidiClockOutManager::queueRecords);
    EXPECT_LT (queued, 1000);
}
