/*
 * Runs template transfers from the hardware manager to a simulated controller and checks the
 * frames that cross the bus. A transfer is a start frame, data frames of up to 16 bytes and an end
 * frame, and each must be acknowledged by a reply with its own sequence number before the next one
 * goes out. The link's clock is moved by hand, so time-outs happen when a test advances it. The
 * last test drives the sender without a manager, through a port that makes the clock jump while a
 * frame is being sent.
 */
#include "controller/VXDHWManager.h"
#include "controller/VXDConnector.h"
#include "controller/VXDHWMidiMessage.h"
#include "controller/VXDMidiInputs.h"
#include "controller/VXDTemplateSender.h"
#include "controller/VexelFrame.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;

namespace
{
using Frame = SimulatedVexelController::Frame;
using Outcome = VXDTemplateSender::Outcome;

// Counts the ends of transfers, whatever their outcome. The counter is atomic because a transfer
// may run on a thread of its own while the test reads it.
class EndCounter : public VXDHWManagerListener
{
public:
    void HandleHardwareEvent (int event, int, int, const VXDHWMidiMessage*) override
    {
        if (event == templateTransferEnded)
            ++ends;
    }
    std::atomic<int> ends { 0 };
};

// Fills a block with a sequence that repeats only after 256 bytes, since 29 is odd, so swapped or
// shifted 16-byte chunks show up in a comparison. Byte 0 is 131, byte 1 is 160, and byte 5 is 276,
// which wraps to 20.
juce::MemoryBlock Pattern (size_t size)
{
    juce::MemoryBlock bytes (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<uint8_t*> (bytes.getData())[i] = (uint8_t) (i * 29 + 131); // high bits too: the frames pack them
    return bytes;
}

/** A reply of command 10 cut or spoiled as a bad controller might send it. */
juce::MidiMessage Damaged (int sequence, int how)
{
    VexelFrame::Buffer frame;
    const uint8_t status = 0;
    VexelFrame::BuildReply (sequence, VXDTemplateSender::replyCommand, &status, 1, true, frame);
    std::vector<uint8_t> bytes (frame.bytes, frame.bytes + frame.count);
    // Each variant stays a well-formed sysex message, so it is the frame check that has to reject
    // it. Case 0 keeps the header, whose length byte still says 1, and puts the F7 where the
    // payload began. Case 1 flips just the lowest bit, which keeps the byte below 0x80. Case 2
    // inserts before the closing F7.
    switch (how)
    {
        case 0: bytes.resize (10); bytes.back() = 0xF7; break;           // claims a byte, carries no packed payload
        case 1: bytes[9] ^= 0x01; break;                                  // the checksum does not add up
        case 2: bytes.insert (bytes.end() - 1, (uint8_t) 0x00); break;    // one packed byte too many
        default: break;
    }
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}

class VXDTemplateSenderTest : public ::testing::Test
{
protected:
    VXDTemplateSenderTest()
    {
        // Gives the timers a way to let the bus finish its deliveries. It is set before the
        // manager exists, so it already holds when the manager first uses the timers.
        timers.SetSettle ([this] { bus.WaitUntilIdle(); });
        manager = std::make_unique<VXDHWManager> (hub, VXDHWLinkProfile::Studio(), &timers);
        manager->AddListener (&ends);
    }
    ~VXDTemplateSenderTest() override
    {
        // The manager must go here and not with the other members: `ends` is declared after it and
        // would be destroyed first, while still registered as its listener.
        manager->RemoveListener (&ends);
        manager.reset();
    }

    void Connect()
    {
        manager->StartSearch (true);
        bus.WaitUntilIdle();
        // The search moves on only as the clock is advanced. The limit of 100 ticks turns a search
        // that never ends into a failure instead of a hang.
        for (int step = 0; step < 100 && manager->IsSearching(); ++step)
            timers.Advance (VXDHWManager::searchTickMs);
        ASSERT_TRUE (manager->IsConnected());
    }

    // Picks out the transfer's frames by command range, dropping the traffic of the search and the
    // connection. The result covers all transfers so far, so a test with several of them notes the
    // count beforehand.
    std::vector<Frame> TemplateFrames() const
    {
        std::vector<Frame> found;
        for (const auto& frame : controller->GetFrames())
            if (frame.command >= VXDTemplateSender::startCommand && frame.command <= VXDTemplateSender::endCommand)
                found.push_back (frame);
        return found;
    }

    /** Sends on a thread of its own; once `stalled` holds, the link's clock moves past the time-out. */
    Outcome SendUntilStalled (const juce::MemoryBlock& bytes, const std::function<bool()>& stalled, bool cancel = false)
    {
        // Written by the sending thread and read after the join, so it needs no lock; `done` is
        // what may be polled meanwhile.
        Outcome outcome = Outcome::refused;
        std::atomic<bool> done { false };
        std::thread sender ([&] {
            outcome = manager->SendTemplate (bytes, false);
            done.store (true);
        });
        // Also stops when the transfer has ended by itself, so an early refusal does not leave the
        // test waiting for a stall.
        while (! done.load() && ! stalled())
        {
            bus.WaitUntilIdle();
            std::this_thread::yield();
        }
        bus.WaitUntilIdle();
        if (cancel)
        {
            // Cancel needs a running sender to act on, so this waits until the manager shows one
            // or the transfer is over.
            while (! done.load() && manager->GetRunningTemplateSender() == nullptr)
                std::this_thread::yield();
            if (auto running = manager->GetRunningTemplateSender())
                running->Cancel();
        }
        else
        {
            // One millisecond past the limit, so the wait has expired whether the limit itself
            // counts or not.
            timers.Advance (VXDTemplateSender::replyTimeoutMs + 1);
        }
        sender.join();
        return outcome;
    }

    // Order matters: the hub is built on the bus, the controller joins the same bus, and the
    // manager uses the hub and the timers. Each is declared after what it needs.
    LoopbackMidiBus bus;
    VXDMidiInputs hub { bus };
    ManualHWLinkTimers timers;
    std::unique_ptr<SimulatedVexelController> controller
        = std::make_unique<SimulatedVexelController> (bus, "Vexel", VexelIdentity::Member::fullSizeMidiMode);
    std::unique_ptr<VXDHWManager> manager;
    EndCounter ends;
};
} // namespace

TEST_F (VXDTemplateSenderTest, ATemplateGoesOverInAcknowledgedFramesThatCarryItsBytes)
{
    Connect();
    struct Case
    {
        size_t size;
        size_t dataFrames;
        size_t lastChunk;
    };
    // Data frames are the size divided by 16, rounded up: 2992 is exactly 187 full chunks, while
    // 17 gives one of 16 and one of 1. The first case makes 189 frames with start and end, enough
    // for the 7-bit sequence number to wrap: frame 127 carries 127, frame 128 carries 0 and the
    // last carries 60.
    const Case cases[] = { { 2992, 187, 16 }, { 16, 1, 16 }, { 17, 2, 1 }, { 1, 1, 1 } };
    for (const auto& c : cases)
    {
        const size_t before = TemplateFrames().size();
        const juce::MemoryBlock bytes = Pattern (c.size);
        ASSERT_EQ (manager->SendTemplate (bytes, false), Outcome::sent) << c.size;
        bus.WaitUntilIdle();

        const auto all = TemplateFrames();
        // Cuts off the frames of the earlier cases, which the controller still has on record.
        const std::vector<Frame> frames (all.begin() + (long) before, all.end());
        ASSERT_EQ (frames.size(), c.dataFrames + 2) << c.size;
        EXPECT_EQ (frames.front().command, VXDTemplateSender::startCommand);
        EXPECT_TRUE (frames.front().payload.empty());
        EXPECT_EQ (frames.back().command, VXDTemplateSender::endCommand);
        EXPECT_TRUE (frames.back().payload.empty());
        for (size_t i = 0; i < frames.size(); ++i)
        {
            EXPECT_EQ (frames[i].sequence, (int) (i % 128)) << "each transfer numbers its frames from 0";
            EXPECT_EQ (frames[i].unpackResult, 0);
            if (i > 0 && i + 1 < frames.size())
            {
                EXPECT_EQ (frames[i].command, VXDTemplateSender::dataCommand);
                // The last data frame sits just before the end frame, hence i + 2; it alone may be
                // shorter than 16 bytes.
                EXPECT_EQ (frames[i].payload.size(), i + 2 == frames.size() ? c.lastChunk : 16u);
            }
        }
        const auto received = controller->GetReceivedTemplate();
        ASSERT_EQ (received.size(), c.size);
        EXPECT_EQ (0, std::memcmp (received.data(), bytes.getData(), c.size)) << "byte for byte";
        EXPECT_TRUE (controller->HasTemplateEnded());
    }
    EXPECT_EQ (ends.ends.load(), 4) << "every transfer's end is told";
}

TEST_F (VXDTemplateSenderTest, TheProgressRunsFromZeroToOneAsTheDataFramesGo)
{
    Connect();
    std::vector<double> progress;
    // Called for each frame before its reply goes out, so it samples the progress while the sender
    // is still waiting for that frame's acknowledgement.
    controller->SetTemplateReplyMaker ([&] (const Frame& frame) {
        if (auto running = manager->GetRunningTemplateSender())
            progress.push_back (running->GetProgress());
        return std::vector<juce::MidiMessage> { SimulatedVexelController::MakeTemplateReply (frame.sequence) };
    });
    ASSERT_EQ (manager->SendTemplate (Pattern (64), false), Outcome::sent);
    ASSERT_EQ (progress.size(), 6u); // at the start, after each of 4 data frames, at the end
    EXPECT_DOUBLE_EQ (progress.front(), 0.0);
    // Index 0 is the start frame, so index 2 is the second of four data frames, 2 / 4. A data
    // frame counts once it is sent, not once it is answered: index 4 already reads 1.0 before the
    // fourth reply exists.
    EXPECT_DOUBLE_EQ (progress[2], 0.5);
    EXPECT_DOUBLE_EQ (progress[4], 1.0) << "after the last data frame";
}

TEST_F (VXDTemplateSenderTest, AReplyWithAnotherSequenceNumberDoesNotAdvance)
{
    Connect();
    controller->SetTemplateReplyMaker ([] (const Frame& frame) {
        // The third data frame is answered with the number of the frame before it.
        const int sequence = frame.sequence == 3 ? 2 : frame.sequence;
        return std::vector<juce::MidiMessage> { SimulatedVexelController::MakeTemplateReply (sequence) };
    });
    // Four frames are the start (0) and data frames 1, 2 and 3. The stale number 2 answers frame
    // 3, so the sender goes on waiting until the clock is moved.
    const Outcome outcome = SendUntilStalled (Pattern (2992), [this] { return TemplateFrames().size() >= 4; });
    EXPECT_EQ (outcome, Outcome::timedOut);
    const auto frames = TemplateFrames();
    ASSERT_EQ (frames.size(), 4u) << "nothing after the frame whose answer never came";
    EXPECT_EQ (frames.back().sequence, 3);
    EXPECT_FALSE (controller->HasTemplateEnded());
    EXPECT_EQ (ends.ends.load(), 1);
}

TEST_F (VXDTemplateSenderTest, ARepliesSizeAndPackingAreChecked)
{
    Connect();
    for (int how = 0; how < 3; ++how)
    {
        // A spoiled reply first, then the proper one: only the proper one moves the transfer on.
        controller->SetTemplateReplyMaker ([how] (const Frame& frame) {
            return std::vector<juce::MidiMessage> { Damaged (frame.sequence, how), SimulatedVexelController::MakeTemplateReply (frame.sequence) };
        });
        const size_t before = TemplateFrames().size();
        ASSERT_EQ (manager->SendTemplate (Pattern (40), false), Outcome::sent) << how;
        bus.WaitUntilIdle();
        // 40 bytes go as 16, 16 and 8, so three data frames plus start and end. A spoiled reply
        // taken as valid, or a frame sent again because of one, would change the course of the
        // transfer.
        EXPECT_EQ (TemplateFrames().size() - before, 5u) << how;

        // Spoiled replies alone acknowledge nothing.
        controller->SetTemplateReplyMaker ([how] (const Frame& frame) {
            return std::vector<juce::MidiMessage> { Damaged (frame.sequence, how) };
        });
        // Taken after the good transfer, so that the stall is recognised by this transfer's own
        // start frame.
        const size_t stalledAt = TemplateFrames().size();
        EXPECT_EQ (SendUntilStalled (Pattern (40), [&] { return TemplateFrames().size() > stalledAt; }), Outcome::timedOut) << how;
        EXPECT_EQ (TemplateFrames().size(), stalledAt + 1) << "only the start frame: " << how;
    }
}

TEST_F (VXDTemplateSenderTest, ASilentControllerTimesOutAndCancelEndsTheTransfer)
{
    Connect();
    controller->SetTemplateReplyMaker ([] (const Frame&) { return std::vector<juce::MidiMessage> {}; });
    EXPECT_EQ (SendUntilStalled (Pattern (32), [this] { return ! TemplateFrames().empty(); }), Outcome::timedOut);
    // The timed-out transfer left one start frame behind, so a count of two means that the second
    // transfer has begun.
    EXPECT_EQ (SendUntilStalled (Pattern (32), [this] { return TemplateFrames().size() >= 2; }, true), Outcome::cancelled);
    EXPECT_EQ (manager->GetRunningTemplateSender(), nullptr);
    EXPECT_FALSE (VXDTemplateSender::Describe (Outcome::timedOut).isEmpty());
}

TEST_F (VXDTemplateSenderTest, NothingToSendOrNoControllerIsRefusedAtOnce)
{
    EXPECT_EQ (manager->SendTemplate (Pattern (32), false), Outcome::refused) << "no controller";
    Connect();
    // Refused before the start frame, as the empty frame list below confirms for both calls.
    EXPECT_EQ (manager->SendTemplate (juce::MemoryBlock(), false), Outcome::refused) << "an empty template never loops";
    bus.WaitUntilIdle();
    EXPECT_TRUE (TemplateFrames().empty());
}

TEST_F (VXDTemplateSenderTest, AReplyWithNoTransferRunningChangesNothing)
{
    Connect();
    // Counts frames of every command, not just template ones, so any answer to the stray reply
    // would be noticed.
    const size_t framesBefore = controller->GetFrames().size();
    controller->Send (SimulatedVexelController::MakeTemplateReply (0));
    bus.WaitUntilIdle();
    EXPECT_TRUE (manager->IsConnected());
    EXPECT_EQ (controller->GetFrames().size(), framesBefore);
    EXPECT_EQ (ends.ends.load(), 0);
}

TEST_F (VXDTemplateSenderTest, TheStudiosBareCommandsArePackedFramesAfterAPause)
{
    EXPECT_FALSE (manager->SendBareCommand (23)) << "nothing without a controller";
    Connect();
    const size_t pausesBefore = timers.GetPauses().size();
    ASSERT_TRUE (manager->SendBareCommand (24));
    ASSERT_TRUE (manager->SendCommandWithByte (18, 5));
    bus.WaitUntilIdle();
    const auto frames = controller->GetFrames();
    ASSERT_GE (frames.size(), 2u);
    EXPECT_EQ (frames[frames.size() - 2].command, 24);
    EXPECT_TRUE (frames[frames.size() - 2].payload.empty());
    EXPECT_EQ (frames.back().command, 18);
    EXPECT_EQ (frames.back().payload, std::vector<uint8_t> { 5 });
    const auto pauses = timers.GetPauses();
    // Each of the two commands asks for a pause, and the first new entry belongs to the first
    // command. More entries are allowed, as other parts of the link may pause too.
    ASSERT_GE (pauses.size(), pausesBefore + 2);
    EXPECT_EQ (pauses[pausesBefore], VXDHWManager::commandPauseMs);
}

namespace
{
/** The sender's port on a slow machine: the link's clock has passed the
    time-out by the time the sending thread goes on after a frame. The start
    frame is acknowledged at once (the controller is quick), the frame
    `slowAfter` (0 the start, 1 the first data frame) is never answered. */
class SlowMachinePort final : public MidiOutputPort
{
public:
    SlowMachinePort (VXDTemplateSender& receiver, std::atomic<uint32_t>& linkClock, int slowAfterFrame)
        : sender (receiver), clock (linkClock), slowAfter (slowAfterFrame)
    {
    }
    juce::String GetName() const override { return "Slow"; }
    void SendMessageNow (const juce::MidiMessage& message) override
    {
        const VXDHWMidiMessage frame (message);
        // The count before this frame is its index. With slowAfter 1, frame 0 is acknowledged and
        // frame 1 moves the clock; a later frame would merely be counted, which the test then sees
        // as one too many.
        const int index = sent++;
        if (index == slowAfter)
            clock += (uint32_t) VXDTemplateSender::replyTimeoutMs + 1;
        else if (index < slowAfter)
            sender.HandleReply (VXDHWMidiMessage (SimulatedVexelController::MakeTemplateReply (frame.GetBody()[VexelFrame::sequenceIndex])));
    }

    VXDTemplateSender& sender;
    std::atomic<uint32_t>& clock;
    const int slowAfter;
    std::atomic<int> sent { 0 };
};

// The sender needs a connector to refer to; this one lets a time-out pass without disconnecting
// anything.
class NoConnector final : public VXDConnector
{
public:
    void Disconnect (bool, bool) override {}
};
} // namespace

TEST (VXDTemplateSenderTimeoutTest, TheWaitForAReplyCountsFromWhenTheFrameLeftNotFromWhenTheThreadWentOn)
{
    for (const int slowAfter : { 0, 1 })
    {
        NoConnector connector;
        VXDTemplateSender sender (connector);
        // Stands still at 5000 except for the one jump in the port. A sender that read its
        // starting time after the send would start from the jumped value and never see the
        // time-out pass.
        std::atomic<uint32_t> clock { 5000 };
        auto port = std::make_shared<SlowMachinePort> (sender, clock, slowAfter);
        std::atomic<bool> done { false };
        Outcome outcome = Outcome::refused;
        std::thread sending ([&] {
            outcome = sender.SendTemplate (port, Pattern (40), [&clock] { return clock.load(); }, false);
            done = true;
        });
        // The time-out has passed on the link's clock: the transfer ends without the clock moving again.
        for (int waitedMs = 0; waitedMs < 5000 && ! done; waitedMs += 10)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        EXPECT_TRUE (done.load()) << "a wait that began after the time-out had passed: " << slowAfter;
        // Releases a sender that is still waiting, so that the join returns and the test fails
        // instead of hanging.
        if (! done)
            sender.Cancel();
        sending.join();
        EXPECT_EQ (outcome, Outcome::timedOut) << slowAfter;
        EXPECT_EQ (port->sent.load(), slowAfter + 1) << slowAfter;
    }
}
