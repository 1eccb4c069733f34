#include "controller/MidiInputPort.h"
#include "controller/VXDMidiInputs.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
class FakeInput : public MidiInputPort
{
public:
    FakeInput (juce::String deviceName, int& liveCount) : name (std::move (deviceName)), live (liveCount) { ++live; }
    ~FakeInput() override { --live; }
    juce::String GetName() const override { return name; }
    void Start() override { started = true; }
    void Stop() override { started = false; }
    juce::String name;
    int& live;
    bool started = false;
};

struct Listener : public VXDMidiInputListener
{
    void HandleInputMessage (int id, MidiInputPort*, const juce::MidiMessage&) override { received.push_back (id); }
    std::vector<int> received;
};

class VXDMidiInputsTest : public ::testing::Test
{
protected:
    VXDMidiInputs hub { [this] (const juce::String& name, VXDMidiInputs&) -> std::unique_ptr<MidiInputPort> {
        if (name == "missing")
            return nullptr;
        auto input = std::make_unique<FakeInput> (name, liveInputs);
        last = input.get();
        return input;
    } };
    int liveInputs = 0;
    FakeInput* last = nullptr;
};
} // namespace

TEST_F (VXDMidiInputsTest, ListenersOfOneDeviceShareItByUseCount)
{
    Listener a, b;
    const int id = hub.OpenForListener (&a, "pads");
    ASSERT_GE (id, 1);
    EXPECT_TRUE (last->started);
    EXPECT_EQ (hub.OpenForListener (&b, "pads"), id);
    EXPECT_EQ (hub.GetUseCount (id), 2);
    EXPECT_EQ (liveInputs, 1);
    EXPECT_EQ (hub.OpenForListener (&a, "pads"), id) << "asking twice";
    EXPECT_EQ (hub.GetUseCount (id), 2);

    hub.DeliverMessage (last, juce::MidiMessage::midiClock());
    EXPECT_EQ (a.received, std::vector<int> { id });
    EXPECT_EQ (b.received, std::vector<int> { id });

    hub.RemoveListener (&a, id);
    EXPECT_TRUE (hub.IsOpen ("pads"));
    hub.DeliverMessage (last, juce::MidiMessage::midiClock());
    EXPECT_EQ (a.received.size(), 1u) << "a removed listener hears nothing more";
    hub.RemoveListener (&b, id);
    EXPECT_FALSE (hub.IsOpen ("pads"));
    EXPECT_EQ (liveInputs, 0) << "the last release closes the device";
    hub.RemoveListener (&b, 0); // id 0 does nothing
}

TEST_F (VXDMidiInputsTest, RefusedAndMissingDevicesAndAGrowingTable)
{
    Listener listener;
    EXPECT_EQ (hub.OpenForListener (&listener, VXDMidiInputs::refusedDeviceName), 0);
    EXPECT_EQ (hub.OpenForListener (&listener, "missing"), -1);
    EXPECT_EQ (liveInputs, 0);

    std::vector<Listener> listeners (9);
    int previous = 0;
    for (auto& l : listeners)
    {
        const int id = hub.OpenForListener (&l, "keys");
        EXPECT_TRUE (previous == 0 || id == previous);
        previous = id;
    }
    EXPECT_EQ (hub.GetSlotCount(), 16) << "a ninth listener grows the table by eight";
    EXPECT_EQ (hub.GetUseCount (previous), 9);

    const int other = hub.OpenForListener (&listener, "drums");
    EXPECT_GT (other, previous) << "each newly opened device takes the next id";
}

TEST (VXDMidiInputsProcess, TheHubLivesWhileReferencesAreHeld)
{
    EXPECT_EQ (VXDMidiInputs::GetInstance(), nullptr);
    VXDMidiInputs* hub = VXDMidiInputs::AcquireMidiInputs();
    EXPECT_EQ (VXDMidiInputs::AcquireMidiInputs(), hub);
    EXPECT_EQ (VXDMidiInputs::GetReferenceCount(), 2);
    VXDMidiInputs::ReleaseMidiInputs();
    EXPECT_EQ (VXDMidiInputs::GetInstance(), hub);
    VXDMidiInputs::ReleaseMidiInputs();
    EXPECT_EQ (VXDMidiInputs::GetInstance(), nullptr);
    VXDMidiInputs::ReleaseMidiInputs(); // an extra release is harmless
    EXPECT_EQ (VXDMidiInputs::GetReferenceCount(), 0);
}
