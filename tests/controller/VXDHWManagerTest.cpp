/*
 * Exercises the link between a VXDHWManager and a hardware controller by running the manager
 * against a LoopbackMidiBus, simulated controllers and a clock the tests advance by hand. A search
 * sends identity requests to the bus's outputs in turn, a controller's replies come back through
 * VXDMidiInputs, and what the manager concludes arrives as events in an EventLog. Ports are added
 * first, since the order of adding sets the probe order; then the search starts, the bus goes idle
 * and the clock moves on. Reading the log empties it, so a check sees just what was raised since
 * the last read. The last test adds a second thread that sends while the link is dropped and
 * rebuilt.
 */
#include "ControllerTestFakes.h"

#include "controller/VXDHWManager.h"
#include "controller/VXDMidiInputs.h"
#include "controller/VexelFrame.h"
#include "controller/VexelHWMessageSender.h"
#include "controller/VexelMiniMessageSender.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"
#include "tests/support/controllers/SimulatedVexelMiniController.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Member = VexelIdentity::Member;

// One event as the listener received it. The message is a copy, so it can be examined after the
// callback has returned, and it stays empty when the manager passed a null pointer.
struct Raised
{
    int event = 0, a = 0, b = 0;
    std::optional<juce::MidiMessage> message;
};

class EventLog : public VXDHWManagerListener
{
public:
    void HandleHardwareEvent (int event, int a, int b, const VXDHWMidiMessage* message) override
    {
        // The callback may run on another thread than the test body that reads the events, so both
        // sides take the same lock.
        const std::lock_guard<std::mutex> guard (lock);
        Raised e { event, a, b, {} };
        if (message != nullptr)
            e.message = *message;
        events.push_back (e);
    }
    // Hands over the events raised so far and leaves the log empty, which lets a test discard the
    // connection event before it checks what follows.
    std::vector<Raised> Take()
    {
        const std::lock_guard<std::mutex> guard (lock);
        // A moved-from vector is valid but its contents are unspecified; the clear below makes it
        // certainly empty for the next event.
        auto taken = std::move (events);
        events.clear();
        return taken;
    }
    // Drains the log like Take, so a second call in a row returns an empty list. It must not lock
    // here: Take locks the same non-recursive mutex.
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const auto& e : Take())
            codes.push_back (e.event);
        return codes;
    }

private:
    std::mutex lock;
    std::vector<Raised> events;
};

// Counts from the bus's record of sent messages, so the figure is a running total for the port: 1
// means probed, 2 means probed and then asked to confirm.
int IdentityRequests (LoopbackMidiBus& bus, const juce::String& port)
{
    int count = 0;
    for (const auto& message : bus.GetSentMessages (port))
        if (message.isSysEx() && VexelIdentity::IsRequest (message.getSysExData(), message.getSysExDataSize()))
            ++count;
    return count;
}

// Holds one bus, hub, clock, log and manager for the tests that need a single link. Tests that
// loop over cases build their own local set per case instead and never call Make, which leaves the
// manager null there.
class VXDHWManagerTest : public ::testing::Test
{
protected:
    VXDHWManagerTest()
    {
        // Gives the clock a way to wait until the bus has delivered its messages, so that replies
        // set off by a timer step are handled before the test looks at the outcome.
        timers.SetSettle ([this] { bus.WaitUntilIdle(); });
    }

    // The manager goes first, while the log it reports to and the hub and timers it was given
    // still exist.
    ~VXDHWManagerTest() override { manager.reset(); }

    // Separate from the constructor so that a test can put its ports and simulated controllers on
    // the bus first. It must run before Search, which uses the manager unchecked.
    void Make (const VXDHWLinkProfile& profile = VXDHWLinkProfile::PlugIn())
    {
        manager = std::make_unique<VXDHWManager> (hub, profile, &timers);
        manager->AddListener (&log);
    }

    /** Starts a search and lets time run until it connected or ended. */
    void Search()
    {
        manager->StartSearch (true);
        bus.WaitUntilIdle();
        // The limit of 100 ticks turns a search that never ends into a failed expectation instead
        // of a hanging test.
        for (int step = 0; step < 100 && manager->IsSearching(); ++step)
            timers.Advance (VXDHWManager::searchTickMs);
    }

    // The order of these members matters: the hub refers to the bus, and the manager to the hub,
    // the timers and the log. Members are destroyed in reverse order, so users go before what they
    // use.
    LoopbackMidiBus bus;
    VXDMidiInputs hub { bus };
    ManualHWLinkTimers timers;
    EventLog log;
    std::unique_ptr<VXDHWManager> manager;
};
} // namespace

TEST_F (VXDHWManagerTest, TheSearchFindsTheControllerOnTheThirdOutputAndItShowsWhatIsSent)
{
    bus.AddLoopbackPort ("Loop A");
    bus.AddLoopbackPort ("Loop B");
    // Added after two loopback ports, the controller becomes output 2. Its version bytes 1, 2, 3,
    // 4 read with the lowest byte first give 0x04030201.
    SimulatedVexelController controller (bus, "Vexel", Member::fullSize, { 1, 2, 3, 4 });
    Make();
    Search();

    const auto events = log.Take();
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].event, VXDHWManagerListener::connectedFullSize);
    EXPECT_EQ (events[0].a, 0);
    EXPECT_EQ (events[0].b, 0x04030201) << "the simulator's version, byte 0 lowest";
    EXPECT_TRUE (manager->IsConnected());
    EXPECT_EQ (manager->GetControllerOutputName(), "Vexel");
    EXPECT_EQ (manager->GetControllerInputName(), "Vexel");
    EXPECT_EQ (manager->GetFirmwareVersion(), 0x04030201u);
    EXPECT_EQ (IdentityRequests (bus, "Loop A"), 1);
    EXPECT_EQ (IdentityRequests (bus, "Loop B"), 1);
    EXPECT_EQ (controller.GetIdentityRequestCount(), 2) << "probed, then asked once more to confirm";

    // One open input per port: Loop A, Loop B and the controller. They outlast the connection
    // until the closing delay has run.
    EXPECT_EQ (bus.GetOpenInputCount(), 3);
    timers.Advance (VXDHWManager::closeInputsDelayMs);
    EXPECT_EQ (bus.GetOpenInputCount(), 1) << "50 ms later only the controller's input stays open";

    // 68 is the highest light code accepted here and 69 the first one refused. The refused call
    // must send nothing, which is why the light log below holds two entries for three calls.
    EXPECT_TRUE (manager->SetLed (68, true));
    EXPECT_TRUE (manager->SetLed (3, false));
    EXPECT_FALSE (manager->SetLed (69, true)) << "no such light on the full-size controller";
    EXPECT_TRUE (manager->SetScreenLines ("Kit Loaded", "Drums"));
    EXPECT_TRUE (manager->SetScreenText ("A very long second line", true));
    bus.WaitUntilIdle();

    const auto lights = controller.GetLightLog();
    ASSERT_EQ (lights.size(), 2u);
    EXPECT_EQ (lights[0].code, 68);
    EXPECT_TRUE (lights[0].on);
    EXPECT_EQ (lights[1].code, 3);
    EXPECT_FALSE (lights[1].on);
    // Screen lines are 16 characters wide. "Kit Loaded" has 10, so 3 blanks go on each side;
    // "Drums" has 5, and of the 11 blanks the odd one goes to the left, 6 before and 5 after.
    // Longer text is cut after 16 characters.
    const auto lines = controller.GetScreenLog();
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_EQ (lines[0].command, 5);
    EXPECT_EQ (lines[0].text, "   Kit Loaded   ");
    EXPECT_EQ (lines[1].command, 6);
    EXPECT_EQ (lines[1].text, "      Drums     ");
    EXPECT_EQ (lines[2].text, "A very long seco");
    for (const auto& frame : controller.GetFrames())
        EXPECT_EQ (frame.unpackResult, 0) << "every frame checks out with the unpacker";
}

// Follows one pass over three ports that never identify themselves, checking at chosen moments how
// many requests each has been sent. No count goes beyond 1, as the second, confirming request is
// made only after an answer.
TEST_F (VXDHWManagerTest, OutputsAreProbedOneAfterAnotherAfterTheStartDelayAndAPassEndsOnce)
{
    // The start delay must hold on either side of the counter's wrap.
    for (const uint32_t start : { 1000u, 0xFFFFFE00u })
    {
        LoopbackMidiBus ports;
        for (const char* name : { "A", "B", "C" })
            ports.AddLoopbackPort (name);
        VXDMidiInputs inputs (ports);
        // The second start value lies 512 below the 32-bit wrap, so the counter passes zero
        // between the rows for 0 and 700 ms, while the search is still in its start delay.
        ManualHWLinkTimers clock (start);
        clock.SetSettle ([&] { ports.WaitUntilIdle(); });
        EventLog events;
        VXDHWManager link (inputs, VXDHWLinkProfile::PlugIn(), &clock);
        link.AddListener (&events);

        link.StartSearch (true);
        ports.WaitUntilIdle();
        // A moment counted from the start of the search, with the total number of requests each
        // port must have received by then.
        struct Row
        {
            int ms;
            int a, b, c;
        };
        // The first output is probed at once, the second between 700 and 800 ms, and the third
        // between 1000 and 1100 ms. The rows in between show that no probe goes out early.
        const Row rows[] = { { 0, 1, 0, 0 },   { 700, 1, 0, 0 },  { 800, 1, 1, 0 },  { 1000, 1, 1, 0 },
                             { 1100, 1, 1, 1 }, { 1300, 1, 1, 1 }, { 3000, 1, 1, 1 } };
        int elapsed = 0;
        for (const auto& row : rows)
        {
            // Rows hold absolute times but the clock takes steps, so only the difference is
            // advanced: 700, then 100, then 200 and so on.
            clock.Advance (row.ms - elapsed);
            elapsed = row.ms;
            EXPECT_EQ (IdentityRequests (ports, "A"), row.a) << row.ms << " ms from " << start;
            EXPECT_EQ (IdentityRequests (ports, "B"), row.b) << row.ms << " ms from " << start;
            EXPECT_EQ (IdentityRequests (ports, "C"), row.c) << row.ms << " ms from " << start;
            if (row.ms == 1300)
            {
                // Codes empties the log, but here it must be empty already, so the count of events
                // after the loop still covers the whole pass.
                EXPECT_TRUE (events.Codes().empty()) << "the pass still waits for output 2's answer";
            }
        }
        EXPECT_FALSE (link.IsSearching());
        EXPECT_EQ (events.Codes(), std::vector<int> { VXDHWManagerListener::nothingFound }) << "one pass, one event";
        EXPECT_FALSE (link.IsConnected());
        EXPECT_EQ (ports.GetOpenInputCount(), 0) << "every input is closed again";
    }
}

// The controller is output 2, between loopback ports, and its reply is held back for a set time
// after its probe. Whatever the delay, the link must not end up on Loop D, the output probed next.
TEST_F (VXDHWManagerTest, ALateReplyIsNeverPairedWithTheOutputProbedAfterIt)
{
    struct Case
    {
        int delayMs;
        bool connects;
    };
    // 150 ms: in time. 250 ms: late, before the next probe. 350 ms: late, and
    // 50 ms after the next probe went to a loopback port, which never confirms.
    for (const auto& c : { Case { 150, true }, Case { 250, false }, Case { 350, false } })
    {
        LoopbackMidiBus ports;
        ports.AddLoopbackPort ("Loop A");
        ports.AddLoopbackPort ("Loop B");
        SimulatedVexelController controller (ports, "Vexel");
        ports.AddLoopbackPort ("Loop D");
        VXDMidiInputs inputs (ports);
        ManualHWLinkTimers clock;
        clock.SetSettle ([&] { ports.WaitUntilIdle(); });
        EventLog events;
        VXDHWManager link (inputs, VXDHWLinkProfile::PlugIn(), &clock);
        link.AddListener (&events);

        // Must be set before the search starts; otherwise the controller would answer its probe at
        // once and no reply could be late.
        controller.HoldReplies (true);
        link.StartSearch (true);
        clock.Advance (1100); // output 2, the controller, is probed now
        ASSERT_EQ (controller.GetIdentityRequestCount(), 1);
        clock.Advance (c.delayMs);
        // Holding ends before the release, so that the answer to the confirming request, which
        // follows the released reply, is not held as well.
        controller.HoldReplies (false);
        controller.ReleaseHeldReplies();
        ports.WaitUntilIdle();
        clock.Advance (2000);

        EXPECT_EQ (link.IsConnected(), c.connects) << c.delayMs;
        if (c.connects)
        {
            EXPECT_EQ (link.GetControllerOutputName(), "Vexel");
            EXPECT_EQ (events.Codes(), std::vector<int> { VXDHWManagerListener::connectedFullSize });
            continue;
        }
        EXPECT_NE (link.GetControllerOutputName(), "Loop D") << c.delayMs;
        EXPECT_EQ (events.Codes(), std::vector<int> { VXDHWManagerListener::nothingFound }) << c.delayMs;
        // Only the 250 ms reply counts as late, because no probe was waiting for an answer when it
        // came. At 350 ms Loop D's probe is waiting, so the reply is taken as a candidate for Loop
        // D and dropped when the confirming request brings no answer.
        EXPECT_EQ (link.GetLateReplyCount(), c.delayMs == 250 ? 1 : 0) << c.delayMs;
        if (c.delayMs == 350)
        {
            EXPECT_EQ (IdentityRequests (ports, "Loop D"), 2) << "the answer was checked on Loop D and not confirmed";
        }
    }
}

// One simulated controller is given different member codes and met by both profiles. The same code
// can raise different events: 01 02 gives 0 in the plug-in profile and 1 in the studio one, while
// 01 04 gives 2 and 0.
TEST_F (VXDHWManagerTest, EachProfileMapsTheMemberCodesToItsOwnEventsAndSenders)
{
    struct Case
    {
        const char* what;
        bool studio;
        uint8_t high, low;
        int event; // -1: the reply is not taken
        bool smallSender;
    };
    // Expected events are written as plain numbers, so renumbering the listener's constants makes
    // this table fail. The last column tells whether the link must use VexelMiniMessageSender; 02
    // 01 is the row where a small controller's code does not bring it.
    const Case cases[] = {
        { "plug-in, full-size", false, 0x01, 0x02, 0, false },
        { "plug-in, full-size MIDI mode", false, 0x01, 0x04, 2, false },
        { "plug-in, small", false, 0x02, 0x00, 13, true },
        { "plug-in, small MIDI mode keeps the full-size sender", false, 0x02, 0x01, 15, false },
        { "plug-in, member 01 05", false, 0x01, 0x05, -1, false },
        { "studio, MIDI mode", true, 0x01, 0x04, 0, false },
        { "studio, drum-machine mode", true, 0x01, 0x02, 1, false },
        { "studio, small", true, 0x02, 0x00, -1, false },
        { "studio, small MIDI mode", true, 0x02, 0x01, -1, false },
    };
    for (const auto& c : cases)
    {
        LoopbackMidiBus ports;
        SimulatedVexelController controller (ports, "Controller");
        controller.SetMemberCode (c.high, c.low);
        VXDMidiInputs inputs (ports);
        ManualHWLinkTimers clock;
        clock.SetSettle ([&] { ports.WaitUntilIdle(); });
        EventLog events;
        VXDHWManager link (inputs, c.studio ? VXDHWLinkProfile::Studio() : VXDHWLinkProfile::PlugIn(), &clock);
        link.AddListener (&events);
        link.StartSearch (true);
        ports.WaitUntilIdle();
        // Long enough for a pass over the single port to end, so that a refused member code has
        // led to nothingFound by the time the log is read.
        clock.Advance (2000);

        const auto codes = events.Codes();
        if (c.event < 0)
        {
            EXPECT_EQ (codes, std::vector<int> { VXDHWManagerListener::nothingFound }) << c.what;
            EXPECT_FALSE (link.IsConnected()) << c.what;
            continue;
        }
        EXPECT_EQ (codes, std::vector<int> { c.event }) << c.what;
        auto sender = link.GetMessageSender();
        // Checked before the cast, because a dynamic_cast of a null pointer gives null and would
        // pass as "not the small sender".
        ASSERT_NE (sender, nullptr) << c.what;
        EXPECT_EQ (dynamic_cast<VXDHWManager::VexelMiniMessageSender*> (sender.get()) != nullptr, c.smallSender) << c.what;
    }
}

TEST_F (VXDHWManagerTest, TheConnectedControllersMessagesBecomeEvents)
{
    bus.AddLoopbackPort ("Loop A");
    SimulatedVexelController controller (bus, "Vexel");
    Make();
    Search();
    ASSERT_TRUE (manager->IsConnected());
    // Drops the connection event, so that the cases below see only what their own message raised.
    log.Take();

    // Another input is still open for 50 ms, but only the controller counts.
    bus.SendFromDevice ("Loop A", juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100));
    bus.WaitUntilIdle();
    EXPECT_TRUE (log.Take().empty());

    // One message from the controller and the event it must raise, with -1 for none. The last
    // field tells whether the event carries the original message.
    struct Case
    {
        const char* what;
        std::function<void()> play;
        int event, a, b;
        bool withMessage;
    };
    // In the held setting row the data byte 200 arrives as -56, since it is read as a signed 8-bit
    // value: 200 - 256 = -56. That reply comes already decoded, without its message, while notices
    // come with the message and zeros for both values. Releasing a pad raises the same note event
    // as a hit, with velocity 0.
    const Case cases[] = {
        { "pad", [&] { controller.HitPad (36, 100); }, VXDHWManagerListener::note, 36, 100, true },
        { "pad released", [&] { controller.ReleasePad (36); }, VXDHWManagerListener::note, 36, 0, true },
        { "knob on channel 10", [&] { controller.TurnKnob (7, 64, 10); }, VXDHWManagerListener::controlChange, 7, 64, true },
        { "pressure", [&] { controller.Press (40, 77); }, VXDHWManagerListener::aftertouch, 40, 77, true },
        { "notice", [&] { controller.SendFrame (13); }, VXDHWManagerListener::controllerNotice, 0, 0, true },
        { "calibration 18", [&] { controller.SendFrame (18); }, VXDHWManagerListener::calibrationNotice, 0, 0, true },
        { "calibration 23", [&] { controller.SendFrame (23, { 1 }); }, VXDHWManagerListener::calibrationNotice, 0, 0, true },
        { "held setting", [&] { controller.SendFrame (26, { 200 }); }, VXDHWManagerListener::commandReply, 26, -56, false },
        { "template reply", [&] { controller.SendFrame (10); }, -1, 0, 0, false },
        { "loader status", [&] { controller.SendFrame (4, { 1 }); }, -1, 0, 0, false },
        { "unknown command", [&] { controller.SendFrame (99); }, -1, 0, 0, false },
        { "held setting with a bad checksum", [&] {
              VexelFrame::Buffer frame;
              const uint8_t value = 5;
              VexelFrame::BuildReply (0, 26, &value, 1, true, frame);
              // Flipping a bit after the frame was built makes its checksum and contents disagree.
              // Command 26 would otherwise raise commandReply, as in the held setting row, so the
              // silence shows that the checksum is tested.
              frame.bytes[9] ^= 1;
              controller.Send (frame.ToMessage());
          }, -1, 0, 0, false },
        { "clock", [&] { controller.Send (juce::MidiMessage::midiClock()); }, -1, 0, 0, false },
    };
    for (const auto& c : cases)
    {
        c.play();
        bus.WaitUntilIdle();
        const auto events = log.Take();
        if (c.event < 0)
        {
            EXPECT_TRUE (events.empty()) << c.what;
            continue;
        }
        // Must stop the test on a mismatch, because the lines below index the first event.
        ASSERT_EQ (events.size(), 1u) << c.what;
        EXPECT_EQ (events[0].event, c.event) << c.what;
        EXPECT_EQ (events[0].a, c.a) << c.what;
        EXPECT_EQ (events[0].b, c.b) << c.what;
        EXPECT_EQ (events[0].message.has_value(), c.withMessage) << c.what;
    }
}

// A controller can go by sending a leave message or by announcing another mode, and both must end
// alike. Sending is refused at once, but the connection and its event last a further 1000 ms,
// checked as 999 ms of silence and then 1 more.
TEST_F (VXDHWManagerTest, AControllerThatLeavesIsLetGoOneSecondLaterAndHearsNothingMeanwhile)
{
    for (const bool byModeChange : { false, true })
    {
        LoopbackMidiBus ports;
        SimulatedVexelController controller (ports, "Vexel");
        VXDMidiInputs inputs (ports);
        ManualHWLinkTimers clock;
        clock.SetSettle ([&] { ports.WaitUntilIdle(); });
        EventLog events;
        VXDHWManager link (inputs, VXDHWLinkProfile::PlugIn(), &clock);
        link.AddListener (&events);
        link.StartSearch (true);
        ports.WaitUntilIdle();
        ASSERT_TRUE (link.IsConnected());
        events.Take();

        if (byModeChange)
        {
            // The small controller's MIDI controller mode announces itself with an identity reply.
            controller.SetMember (Member::smallMidiMode);
            controller.SendIdentityReply();
        }
        else
        {
            controller.SendLeave();
        }
        ports.WaitUntilIdle();
        EXPECT_TRUE (link.HasControllerLeft());
        EXPECT_FALSE (link.SetLed (5, true)) << "refused after the controller left";
        EXPECT_FALSE (link.SetScreenLines ("a", "b"));
        clock.Advance (999);
        EXPECT_TRUE (events.Codes().empty());
        clock.Advance (1);
        EXPECT_EQ (events.Codes(), std::vector<int> { VXDHWManagerListener::controllerLeft });
        EXPECT_FALSE (link.IsConnected());
        EXPECT_FALSE (link.IsSearching()) << "no new search";
        ports.WaitUntilIdle();
        // Confirms on the controller's side that the refused SetLed call really sent nothing.
        EXPECT_TRUE (controller.GetLightLog().empty());
        for (const auto& frame : controller.GetFrames())
            EXPECT_NE (frame.command, VXDHWManager::leaveCommand) << "a controller that left is not told to leave";
    }
}

TEST_F (VXDHWManagerTest, DisconnectingTellsTheControllerAndMaySearchAgain)
{
    SimulatedVexelController controller (bus, "Vexel");
    Make();
    Search();
    ASSERT_TRUE (manager->IsConnected());
    // The first argument sends the controller the leave command, the second starts a new search
    // afterwards. The calls in this test cover three of the four combinations.
    manager->Disconnect (true, false);
    bus.WaitUntilIdle();
    const auto frames = controller.GetFrames();
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (frames[0].command, VXDHWManager::leaveCommand);
    EXPECT_FALSE (manager->IsConnected());
    EXPECT_FALSE (manager->IsControllerOutputOpen());
    EXPECT_FALSE (manager->IsSearching());
    EXPECT_EQ (bus.GetOpenInputCount(), 0);
    EXPECT_FALSE (manager->SetLed (1, true)) << "nothing is sent without a controller output";

    // The bind delay: a quiet leave, then a new search that finds the controller again.
    log.Take();
    manager->StartBindTimer();
    timers.Advance (999);
    // The 2 requests are the probe and the confirmation from the first search, so 1 ms before the
    // bind delay ends nothing new has been asked.
    EXPECT_EQ (controller.GetIdentityRequestCount(), 2);
    timers.Advance (1);
    EXPECT_TRUE (manager->IsConnected());
    EXPECT_EQ (log.Codes(), std::vector<int> { VXDHWManagerListener::connectedFullSize });
    EXPECT_EQ (controller.GetFrames().size(), 1u) << "no second leave";

    // Searching again after a disconnection, and a search started while one runs.
    manager->Disconnect (false, true);
    bus.WaitUntilIdle();
    EXPECT_TRUE (manager->IsConnected()) << "the new search found it at once";
    manager->Disconnect (false, false);
    // With the controller replaced by a loopback port nobody answers, so the search is still
    // running when StartSearch is called a second time. The assertion between the two calls makes
    // sure of that.
    bus.RemovePort ("Vexel");
    bus.AddLoopbackPort ("Loop");
    manager->StartSearch (true);
    bus.WaitUntilIdle();
    ASSERT_TRUE (manager->IsSearching());
    manager->StartSearch (true);
    bus.WaitUntilIdle();
    EXPECT_EQ (IdentityRequests (bus, "Loop"), 1) << "starting a search while one runs changes nothing";
}

TEST_F (VXDHWManagerTest, EverySixteenthMessageThroughTheGateWaitsTenMilliseconds)
{
    SimulatedVexelController controller (bus, "Vexel");
    Make();
    Search();
    ASSERT_TRUE (manager->IsConnected());
    // Codes stay within 0 to 15, which the controller accepts, so all 32 calls send. One pause for
    // every 16 messages gives exactly two.
    for (int i = 0; i < 32; ++i)
        manager->SetLed (i % 16, true);
    EXPECT_EQ (timers.GetPauses(), (std::vector<int> { 10, 10 }));
    bus.WaitUntilIdle();
    EXPECT_EQ (controller.GetLightLog().size(), 32u);
}

// The internal port sits between two loopback ports. An ordinary pass must skip it, and it is
// tried only once that pass has found nothing and the fallback is on.
TEST_F (VXDHWManagerTest, TheInternalPortIsTheFallbackOfASearchThatFoundNothing)
{
    for (const bool fallback : { true, false })
    {
        LoopbackMidiBus ports;
        ports.AddLoopbackPort ("Loop A");
        SimulatedVexelController internal (ports, VXDHWManager::internalPortName);
        ports.AddLoopbackPort ("Loop C");
        VXDMidiInputs inputs (ports);
        ManualHWLinkTimers clock;
        clock.SetSettle ([&] { ports.WaitUntilIdle(); });
        EventLog events;
        // The switch belongs to the class, not to one manager, so it outlives this loop. It is set
        // back to true below; an ASSERT placed between the two calls could return early and leave
        // it off for later tests.
        VXDHWManager::InternalPortFallback (fallback);
        VXDHWManager link (inputs, VXDHWLinkProfile::PlugIn(), &clock);
        link.AddListener (&events);
        link.StartSearch (true);
        ports.WaitUntilIdle();
        // By 800 ms the second probe has gone out. It went to Loop C, the third port, so the
        // internal port took up no turn in the pass.
        clock.Advance (800);
        EXPECT_EQ (IdentityRequests (ports, "Loop C"), 1) << "the ordinary pass leaves the internal port out";
        EXPECT_EQ (internal.GetIdentityRequestCount(), 0);
        clock.Advance (2000);
        VXDHWManager::InternalPortFallback (true);

        EXPECT_EQ (link.IsConnected(), fallback);
        EXPECT_EQ (events.Codes(), std::vector<int> { fallback ? VXDHWManagerListener::connectedFullSize : VXDHWManagerListener::nothingFound });
        if (! fallback)
        {
            EXPECT_EQ (internal.GetIdentityRequestCount(), 0);
        }
    }
}

TEST_F (VXDHWManagerTest, TheSmallControllersHeldSettingReachesTheBoundInstance)
{
    SimulatedVexelMiniController controller (bus, "Mini");
    // The held setting is the one at 65, 4. Its starting value 2 is what the first request below
    // must bring back.
    controller.SetSetting (65, 4, 2);
    Make();
    Search();
    ASSERT_TRUE (manager->IsConnected());
    FakeLinkClient processor;
    manager->SetProcessor (&processor);

    // Command 26 without data asks for the held setting; the reply reaches the bound processor as
    // an absolute integer for controllerHeldSetting.
    EXPECT_TRUE (manager->SendCommand (26, nullptr, 0));
    bus.WaitUntilIdle();
    ASSERT_EQ (processor.events.size(), 1u);
    EXPECT_EQ (processor.events[0].kind, ControllerEvent::absoluteInteger);
    EXPECT_EQ (processor.events[0].target, ParameterIds::controllerHeldSetting);
    EXPECT_EQ (processor.events[0].value, 2);
    EXPECT_EQ (processor.events[0].flags, 1);

    // 0x85 is 133; with the top bit dropped, 133 - 128 = 5 is what the controller stores and
    // reports back.
    const uint8_t value = 0x85;
    EXPECT_TRUE (manager->SendCommand (27, &value, 1));
    bus.WaitUntilIdle();
    EXPECT_EQ (controller.GetSetting (65, 4), 5) << "the low 7 bits";
    ASSERT_EQ (processor.events.size(), 2u) << "the controller confirms the new value";
    EXPECT_EQ (processor.events[1].value, 5);

    controller.ReportSetting (65, 3, 9); // another global: not the held setting
    // The manager lives until the fixture is destroyed, while the processor is a local that goes
    // at the end of this test, so it is unbound first. The report that follows must no longer
    // reach it.
    manager->SetProcessor (nullptr);
    controller.ReportSetting (65, 4, 1);
    bus.WaitUntilIdle();
    EXPECT_EQ (processor.events.size(), 2u);
}

namespace
{
/** The bus's ports, with outputs that take their time to send: a send is
    still running when another thread lets the output go. */
class SlowOutputs : public MidiPortSystem
{
public:
    // Keeps only a reference, so the bus must outlive this object and the outputs opened through
    // it.
    explicit SlowOutputs (LoopbackMidiBus& ports) : bus (ports) {}

    juce::StringArray GetInputNames() override { return bus.GetInputNames(); }
    juce::StringArray GetOutputNames() override { return bus.GetOutputNames(); }
    std::unique_ptr<MidiInputPort> OpenInput (const juce::String& name, MidiInputReceiver& receiver) override
    {
        return bus.OpenInput (name, receiver);
    }
    std::unique_ptr<MidiOutputPort> OpenOutput (int index) override
    {
        auto output = bus.OpenOutput (index);
        // A null output from the bus is passed on as null, so callers still see that opening
        // failed instead of getting a wrapper around nothing.
        return output != nullptr ? std::make_unique<Slow> (std::move (output)) : nullptr;
    }
    using MidiPortSystem::OpenOutput;

private:
    struct Slow : public MidiOutputPort
    {
        explicit Slow (std::unique_ptr<MidiOutputPort> port) : inner (std::move (port)) {}
        juce::String GetName() const override { return inner->GetName(); }
        void SendMessageNow (const juce::MidiMessage& message) override
        {
            // Yielding before the real send gives the other thread many chances to disconnect in
            // the middle of it. The inner port is used only afterwards, so an output released too
            // early would be caught in use.
            for (int i = 0; i < 200; ++i)
                std::this_thread::yield();
            inner->SendMessageNow (message);
        }
        std::unique_ptr<MidiOutputPort> inner;
    };

    LoopbackMidiBus& bus;
};
} // namespace

TEST_F (VXDHWManagerTest, TheOutputAndTheSenderStayAliveForASendInProgress)
{
    // A feedback thread keeps sending while the message thread disconnects
    // and connects again: every send keeps its output and sender alive to
    // its end, however the link moves on meanwhile.
    SimulatedVexelController controller (bus, "Vexel");
    SlowOutputs slowPorts (bus);
    VXDMidiInputs slowHub (slowPorts);
    VXDHWManager link (slowHub, VXDHWLinkProfile::PlugIn(), &timers);
    link.StartSearch (true);
    bus.WaitUntilIdle();
    // Stops the test before the thread exists; returning later with an unjoined thread would end
    // the whole process.
    ASSERT_TRUE (link.IsConnected());
    std::atomic<bool> sending { true };
    std::atomic<int> sent { 0 };
    std::thread feedback ([&] {
        int code = 0;
        while (sending.load())
        {
            // The remainder by 69 keeps the code within the valid 0 to 68, so a refusal here comes
            // from the state of the link. Only calls that report success are counted.
            if (link.SetLed (code++ % 69, true))
                sent.fetch_add (1);
            link.SetScreenLines ("Tempo", "120");
        }
    });
    // Waits for the first accepted light, so that the rounds below really overlap with sending.
    while (sent.load() == 0)
        std::this_thread::yield();
    for (int round = 0; round < 100; ++round)
    {
        // Even rounds also send the leave command, odd ones disconnect quietly. The sole port is
        // probed as soon as the search starts, so the link returns without the clock being
        // advanced.
        link.Disconnect (round % 2 == 0, false);
        link.StartSearch (true);
        // The bus never idles while the feedback thread sends: wait for the answer itself.
        while (! link.IsConnected())
            std::this_thread::yield();
    }
    sending.store (false);
    // The thread uses locals of this test by reference, so it has to finish before they go, and
    // before the totals are compared.
    feedback.join();
    bus.WaitUntilIdle();
    // A light counted as sent must have reached the controller, even when the link was dropped
    // during that send.
    EXPECT_GE ((int) controller.GetLightLog().size(), sent.load());
}
