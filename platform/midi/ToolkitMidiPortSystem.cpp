/*
 * Lists the machine's MIDI devices and opens ports on them. Inputs are opened by name and outputs
 * by position in the device list. Each call asks the toolkit for the devices again, so the lists
 * follow devices that come and go, but an output index is good only while the list stays as it
 * was.
 */
#include "ToolkitMidiPortSystem.h"

#include "ToolkitMidiInputPort.h"
#include "ToolkitMidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace NORVELL_VEXEL
{
namespace
{
// Keeps the toolkit's order, so a position in the names is also the position in the device list
// that OpenOutput indexes.
juce::StringArray NamesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add (device.name);
    return names;
}
} // namespace

juce::StringArray ToolkitMidiPortSystem::GetInputNames()
{
    return NamesOf (juce::MidiInput::getAvailableDevices());
}

juce::StringArray ToolkitMidiPortSystem::GetOutputNames()
{
    return NamesOf (juce::MidiOutput::getAvailableDevices());
}

std::unique_ptr<MidiInputPort> ToolkitMidiPortSystem::OpenInput (const juce::String& name, MidiInputReceiver& receiver)
{
    return ToolkitMidiInputPort::Open (name, receiver);
}

std::unique_ptr<MidiOutputPort> ToolkitMidiPortSystem::OpenOutput (int index)
{
    // The index is checked against a fresh list, so one taken before a device was unplugged may
    // give null or another device.
    const auto devices = juce::MidiOutput::getAvailableDevices();
    if (index < 0 || index >= devices.size())
        return nullptr;
    return ToolkitMidiOutputPort::Open (devices.getReference (index).identifier);
}

} // namespace NORVELL_VEXEL
