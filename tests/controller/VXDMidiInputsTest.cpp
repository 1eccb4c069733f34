/*
 * Exercises the hub that lets several listeners share one MIDI input device, over a loopback bus
 * whose ports stand in for hardware. A listener opens a device by name and gets an id back;
 * messages sent from the port then reach it tagged with that id until it is removed. The cases
 * cover sharing by use count, the results for devices that do not open, growth of the listener
 * table, changes to that table during delivery, and the reference-counted process-wide hub.
 */
#include "controller/VXDMidiInputs.h"
#include "platform/midi/LoopbackMidiBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace NORVELL_VEXEL;

namespace
{
// Records what arrives, under a lock, because delivery can run on another thread than the test
// that reads the result. The mutex also makes the type impossible to copy or move.
struct Listener : public VXDMidiInputListener
{
    void HandleInputMessage (int id, MidiInputPort*, const juce::MidiMessage&) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        received.push_back (id);
    }
    void HandlePartialSysex (int id, MidiInputPort*, const juce::uint8*, int size) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        partial.push_back ({ id, size });
    }
    std::vector<int> Received()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return received;
    }
    std::mutex lock;
    std::vector<int> received;
    std::vector<std::pair<int, int>> partial;
};

class VXDMidiInputsTest : public ::testing::Test
{
protected:
    VXDMidiInputsTest()
    {
        for (const char* name : { "pads", "keys", "drums" })
            bus.AddLoopbackPort (name);
    }

    // Waits for the bus to go idle, so the expectations that follow see the finished delivery.
    void Play (const juce::String& port, const juce::MidiMessage& message)
    {
        bus.SendFromDevice (port, message);
        bus.WaitUntilIdle();
    }

    // The hub is built on the bus, so the bus is declared first and, as members go in reverse
    // order, destroyed last.
    LoopbackMidiBus bus;
    VXDMidiInputs hub { bus };
};
} // namespace

TEST_F (VXDMidiInputsTest, ListenersOfOneDeviceShareItByUseCount)
{
    Listener a, b;
    const int id = hub.OpenForListener (&a, "pads");
    ASSERT_GE (id, 1);
    EXPECT_EQ (hub.OpenForListener (&b, "pads"), id);
    EXPECT_EQ (hub.GetUseCount (id), 2);
    EXPECT_EQ (bus.GetOpenInputCount(), 1);
    // A repeated request returns the same id without raising the count, so a single RemoveListener
    // per listener is enough to close the device below.
    EXPECT_EQ (hub.OpenForListener (&a, "pads"), id) << "asking twice";
    EXPECT_EQ (hub.GetUseCount (id), 2);

    Play ("pads", juce::MidiMessage::midiClock());
    EXPECT_EQ (a.Received(), std::vector<int> { id }) << "the opened device was started";
    EXPECT_EQ (b.Received(), std::vector<int> { id });
    const juce::uint8 piece[] = { 0xF0, 0x7E, 0x00 };
    bus.SendPartialSysexFromDevice ("pads", piece, 3);
    bus.WaitUntilIdle();
    EXPECT_EQ (a.partial, (std::vector<std::pair<int, int>> { { id, 3 } })) << "partial data goes the same way";

    hub.RemoveListener (&a, id);
    EXPECT_TRUE (hub.IsOpen ("pads"));
    Play ("pads", juce::MidiMessage::midiClock());
    EXPECT_EQ (a.Received().size(), 1u) << "a removed listener hears nothing more";
    EXPECT_EQ (b.Received().size(), 2u);
    hub.RemoveListener (&b, id);
    EXPECT_FALSE (hub.IsOpen ("pads"));
    EXPECT_EQ (bus.GetOpenInputCount(), 0) << "the last release closes the device";
    hub.RemoveListener (&b, 0); // id 0 does nothing
}

TEST_F (VXDMidiInputsTest, RefusedAndMissingDevicesAndAGrowingTable)
{
    Listener listener;
    // The two failures differ: 0 for the refused name, -1 for a port that does not exist. Ids of
    // opened devices start at 1, so neither can be mistaken for one.
    EXPECT_EQ (hub.OpenForListener (&listener, VXDMidiInputs::refusedDeviceName), 0);
    EXPECT_EQ (hub.OpenForListener (&listener, "missing"), -1);
    EXPECT_EQ (bus.GetOpenInputCount(), 0);

    // Sized at construction because a Listener cannot be moved; push_back would not compile.
    std::vector<Listener> listeners (9);
    int previous = 0;
    for (auto& l : listeners)
    {
        const int id = hub.OpenForListener (&l, "keys");
        EXPECT_TRUE (previous == 0 || id == previous);
        previous = id;
    }
    // Slots are used per listener, not per device: nine listeners share one open device here, yet
    // eight slots no longer suffice.
    EXPECT_EQ (hub.GetSlotCount(), 16) << "a ninth listener grows the table by eight";
    EXPECT_EQ (hub.GetUseCount (previous), 9);

    const int other = hub.OpenForListener (&listener, "drums");
    EXPECT_GT (other, previous) << "each newly opened device takes the next id";

    Play ("keys", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    for (auto& l : listeners)
        EXPECT_EQ (l.Received(), std::vector<int> { previous }) << "every listener of the grown table hears it";
    EXPECT_TRUE (listener.Received().empty()) << "a listener of another device hears nothing";
}

TEST_F (VXDMidiInputsTest, TheTableChangesWhileAnInputThreadDelivers)
{
    // The fan-out reads the table on the device's thread while the message
    // thread grows it and removes listeners; no listener is called after its
    // removal returned (each is destroyed right after).
    Listener steady;
    const int id = hub.OpenForListener (&steady, "pads");
    constexpr int played = 2000;
    std::atomic<bool> done { false };
    std::thread player ([&] {
        for (int i = 0; i < played; ++i)
            bus.SendFromDevice ("pads", juce::MidiMessage::midiClock());
        done.store (true);
    });
    int rounds = 0;
    // Runs at least 20 rounds even if the player finishes early. With the steady listener, 13 are
    // registered at once, so the table has to grow past eight slots.
    while (! done.load() || rounds < 20)
    {
        auto passing = std::make_unique<std::vector<Listener>> (12);
        for (auto& l : *passing)
            EXPECT_EQ (hub.OpenForListener (&l, "pads"), id);
        for (auto& l : *passing)
            hub.RemoveListener (&l, id);
        // Frees the listeners right after their removal, so a late call would touch a destroyed
        // mutex.
        passing.reset();
        ++rounds;
    }
    player.join();
    bus.WaitUntilIdle();
    EXPECT_EQ ((int) steady.Received().size(), played) << "a listener that stays hears every message";
    hub.RemoveListener (&steady, id);
}

TEST (VXDMidiInputsProcess, TheHubLivesWhileReferencesAreHeld)
{
    // Expects that nothing else in the process holds a reference when this test starts.
    EXPECT_EQ (VXDMidiInputs::GetInstance(), nullptr);
    VXDMidiInputs* hub = VXDMidiInputs::AddReference();
    EXPECT_EQ (VXDMidiInputs::AddReference(), hub);
    EXPECT_EQ (VXDMidiInputs::GetReferenceCount(), 2);
    VXDMidiInputs::ReleaseReference();
    EXPECT_EQ (VXDMidiInputs::GetInstance(), hub);
    VXDMidiInputs::ReleaseReference();
    EXPECT_EQ (VXDMidiInputs::GetInstance(), nullptr);
    VXDMidiInputs::ReleaseReference(); // an extra release is harmless
    EXPECT_EQ (VXDMidiInputs::GetReferenceCount(), 0);
}
