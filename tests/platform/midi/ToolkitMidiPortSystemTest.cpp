/*
 * Compares the port system built on JUCE's MIDI devices with what JUCE itself lists, and checks
 * which port system the process uses by default. Expected names are read from the machine at run
 * time, so the tests do not depend on particular hardware.
 */
#include "platform/midi/LoopbackMidiBus.h"
#include "platform/midi/ToolkitMidiPortSystem.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

namespace
{
// OpenInput needs a receiver to refer to, but the open is expected to fail, so nothing is ever
// delivered here.
struct Nothing : public MidiInputReceiver
{
    void HandleIncomingMidi (MidiInputPort*, const juce::MidiMessage&) override {}
};
} // namespace

TEST (ToolkitMidiPortSystemTest, ListsTheToolkitsDevicesAndRefusesWhatIsNotThere)
{
    // This machine may have no MIDI devices at all; the lists still agree.
    ToolkitMidiPortSystem ports;
    juce::StringArray inputs, outputs;
    for (const auto& device : juce::MidiInput::getAvailableDevices())
        inputs.add (device.name);
    for (const auto& device : juce::MidiOutput::getAvailableDevices())
        outputs.add (device.name);
    EXPECT_EQ (ports.GetInputNames(), inputs);
    EXPECT_EQ (ports.GetOutputNames(), outputs);

    Nothing receiver;
    EXPECT_EQ (ports.OpenInput ("no such Vexel device", receiver), nullptr);
    EXPECT_EQ (ports.OpenOutput (juce::String ("no such Vexel device")), nullptr);
    EXPECT_EQ (ports.OpenOutput (-1), nullptr);
    // The first index past the end; on a machine without outputs this is index 0.
    EXPECT_EQ (ports.OpenOutput (outputs.size()), nullptr);
}

TEST (ToolkitMidiPortSystemTest, TheProcessUsesTheToolkitsPortsUnlessOthersAreSet)
{
    MidiPortSystem& toolkit = MidiPortSystem::GetDefault();
    EXPECT_NE (dynamic_cast<ToolkitMidiPortSystem*> (&toolkit), nullptr);
    LoopbackMidiBus bus;
    {
        // The inner block ends the override before the bus is destroyed, so the default never
        // refers to a dead bus.
        ScopedMidiPortSystem scoped (bus);
        EXPECT_EQ (&MidiPortSystem::GetDefault(), &bus);
    }
    EXPECT_EQ (&MidiPortSystem::GetDefault(), &toolkit);
}
