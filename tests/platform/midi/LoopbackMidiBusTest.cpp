/*
 * Exercises an in-memory MIDI bus whose ports either loop messages back or pass them to a
 * simulated device. A message sent through an open output, or injected with SendFromDevice,
 * reaches the receiver of a started input on another thread. The tests therefore call
 * WaitUntilIdle before they look at what arrived. They also pin down how ports are listed and
 * opened, what Stop guarantees, and what happens to open ports when their device goes away and
 * returns.
 */
#include "platform/midi/LoopbackMidiBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace NORVELL_VEXEL;

namespace
{
// Keeps each message with the port and thread that delivered it. Deliveries come from another
// thread, so the lists are filled under the lock and Messages returns a copy. The tests read
// sources and threads directly, but only after WaitUntilIdle.
class Receiver : public MidiInputReceiver
{
public:
    void HandleIncomingMidi (MidiInputPort* source, const juce::MidiMessage& message) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        messages.push_back (message);
        sources.push_back (source);
        threads.push_back (std::this_thread::get_id());
        // Runs with the lock still held, so a hook that called Messages would deadlock on the
        // non-recursive mutex.
        if (onMessage)
            onMessage();
    }
    std::vector<juce::MidiMessage> Messages()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return messages;
    }
    std::function<void()> onMessage;
    std::mutex lock;
    std::vector<juce::MidiMessage> messages;
    std::vector<MidiInputPort*> sources;
    std::vector<std::thread::id> threads;
};

/** Answers every note with the note an octave up, as a device would. */
class Echo : public LoopbackMidiDevice
{
public:
    // Attaches itself by reference on construction and removes the port by name on destruction.
    // The bus must therefore outlive the Echo; the tests declare the bus first for that reason.
    Echo (LoopbackMidiBus& owner, const juce::String& portName) : bus (owner), name (portName) { bus.AttachDevice (name, *this); }
    ~Echo() override { bus.RemovePort (name); }
    void HandleMessageFromProgram (const juce::MidiMessage& message) override
    {
        // Counts whatever the program sends, a MIDI clock included, while only a note-on gets an
        // answer.
        received.fetch_add (1);
        if (message.isNoteOn())
            bus.SendFromDevice (name, juce::MidiMessage::noteOn (1, message.getNoteNumber() + 12, message.getVelocity()));
    }
    LoopbackMidiBus& bus;
    const juce::String name;
    std::atomic<int> received { 0 };
};

juce::MidiMessage Note (int note)
{
    return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100);
}
} // namespace

TEST (LoopbackMidiBusTest, PortsArePairsListedInOrderAndOpenByNameOrIndex)
{
    LoopbackMidiBus bus;
    bus.AddLoopbackPort ("Loop A");
    Echo echo (bus, "Device");
    bus.AddLoopbackPort ("Loop A"); // a second port of the same name
    EXPECT_EQ (bus.GetOutputNames(), juce::StringArray ({ "Loop A", "Device", "Loop A" }));
    EXPECT_EQ (bus.GetInputNames(), bus.GetOutputNames());

    Receiver receiver;
    EXPECT_EQ (bus.OpenInput ("missing", receiver), nullptr);
    // There are three ports, indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ (bus.OpenOutput (3), nullptr);
    EXPECT_EQ (bus.OpenOutput (-1), nullptr);
    EXPECT_EQ (bus.OpenOutput ("missing"), nullptr);
    auto byIndex = bus.OpenOutput (1);
    ASSERT_NE (byIndex, nullptr);
    EXPECT_EQ (byIndex->GetName(), "Device");
    auto byName = bus.OpenOutput (juce::String ("Loop A"));
    ASSERT_NE (byName, nullptr);
    // The failed attempts above do not count as open outputs.
    EXPECT_EQ (bus.GetOpenOutputCount(), 2);
    // Destroying the port object is what closes it; no separate close call is made.
    byName.reset();
    EXPECT_EQ (bus.GetOpenOutputCount(), 1);
}

TEST (LoopbackMidiBusTest, AStartedInputDeliversOnItsOwnThreadWhatComesBackOrWhatTheDeviceAnswers)
{
    LoopbackMidiBus bus;
    bus.AddLoopbackPort ("Loop");
    Echo echo (bus, "Device");
    Receiver loopReceiver, deviceReceiver;
    auto loopInput = bus.OpenInput ("Loop", loopReceiver);
    auto deviceInput = bus.OpenInput ("Device", deviceReceiver);
    ASSERT_NE (loopInput, nullptr);
    ASSERT_NE (deviceInput, nullptr);
    auto loopOutput = bus.OpenOutput (0);
    auto deviceOutput = bus.OpenOutput (1);

    // Sent before Start, this note is dropped, not held back: after Start the receiver gets 61
    // alone. It still counts as sent, which is why "Loop" reports two messages further down.
    loopOutput->SendMessageNow (Note (60));
    bus.WaitUntilIdle();
    EXPECT_TRUE (loopReceiver.Messages().empty()) << "an input delivers only once started";

    loopInput->Start();
    deviceInput->Start();
    loopOutput->SendMessageNow (Note (61));
    deviceOutput->SendMessageNow (Note (62));
    deviceOutput->SendMessageNow (juce::MidiMessage::midiClock());
    bus.WaitUntilIdle(); // the device's answer included

    ASSERT_EQ (loopReceiver.Messages().size(), 1u);
    EXPECT_EQ (loopReceiver.Messages()[0].getNoteNumber(), 61);
    EXPECT_EQ (loopReceiver.sources[0], loopInput.get());
    EXPECT_NE (loopReceiver.threads[0], std::this_thread::get_id());
    ASSERT_EQ (deviceReceiver.Messages().size(), 1u);
    EXPECT_EQ (deviceReceiver.Messages()[0].getNoteNumber(), 74) << "the device's answer, not the note sent to it";
    // The note and the clock both reached the device, yet the clock brought no answer, so the
    // input saw one message.
    EXPECT_EQ (echo.received.load(), 2);
    EXPECT_EQ (bus.GetSentMessages ("Device").size(), 2u);
    EXPECT_EQ (bus.GetSentMessages ("Loop").size(), 2u);

    loopInput.reset();
    EXPECT_EQ (bus.GetOpenInputCount(), 1);
}

TEST (LoopbackMidiBusTest, StopReturnsOnlyWhenTheDeliveryInProgressHasEnded)
{
    LoopbackMidiBus bus;
    bus.AddLoopbackPort ("Loop");
    Receiver receiver;
    std::atomic<bool> inside { false }, release { false };
    // Traps the delivery inside the receiver until release is set. Clearing inside is the hook's
    // last act, so finding it false after Stop shows that the hook had finished.
    receiver.onMessage = [&] {
        inside.store (true);
        while (! release.load())
            std::this_thread::yield();
        inside.store (false);
    };
    auto input = bus.OpenInput ("Loop", receiver);
    input->Start();
    bus.SendFromDevice ("Loop", Note (60));
    // Stop must be called while a delivery is under way, so the stopper thread starts only after
    // the hook has been entered.
    while (! inside.load())
        std::this_thread::yield();

    std::atomic<bool> stopped { false };
    std::thread stopper ([&] {
        input->Stop();
        stopped.store (true);
        EXPECT_FALSE (inside.load()) << "Stop came back while the receiver was still being called";
    });
    // Gives the stopper time to run, so that a Stop that did not wait would probably have set
    // stopped by now.
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_FALSE (stopped.load());
    // Must come before the join: Stop waits for the hook and the hook waits for this flag, so the
    // reverse order would never end.
    release.store (true);
    stopper.join();

    bus.SendFromDevice ("Loop", Note (61));
    bus.WaitUntilIdle();
    EXPECT_EQ (receiver.Messages().size(), 1u) << "nothing after Stop";
}

TEST (LoopbackMidiBusTest, AnUnpluggedPortCarriesNothing)
{
    LoopbackMidiBus bus;
    auto echo = std::make_unique<Echo> (bus, "Device");
    Receiver receiver;
    auto input = bus.OpenInput ("Device", receiver);
    input->Start();
    auto output = bus.OpenOutput (0);
    // The input and output objects outlive their port. Sending through either direction must then
    // be harmless and deliver nothing.
    echo.reset(); // unplugs
    EXPECT_TRUE (bus.GetOutputNames().isEmpty());
    output->SendMessageNow (Note (60));
    bus.SendFromDevice ("Device", Note (61));
    bus.WaitUntilIdle();
    EXPECT_TRUE (receiver.Messages().empty());

    // A system exclusive message that starts with 0xF0 but has no closing 0xF7. The single message
    // expected below means that this piece does not reach the receiver as a message of its own.
    const juce::uint8 piece[] = { 0xF0, 0x01 };
    bus.AddLoopbackPort ("Device");
    bus.SendPartialSysexFromDevice ("Device", piece, 2);
    bus.SendFromDevice ("Device", Note (62));
    bus.WaitUntilIdle();
    ASSERT_EQ (receiver.Messages().size(), 1u) << "plugged in again, the open input hears it";
}
