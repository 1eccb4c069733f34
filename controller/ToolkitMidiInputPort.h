/*
 * Finds a MIDI input by name, opens it through JUCE and passes what arrives to two callables given
 * at opening. The port is built before the device, because JUCE wants the callback object when it
 * opens one; afterwards the port owns the device, and Start and Stop control the flow. The
 * receivers run on JUCE's MIDI thread, not on the thread that opened the port.
 */
#pragma once

#include "MidiInputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

namespace NORVELL_VEXEL
{
/** A toolkit MIDI input device behind the port interface. */
class ToolkitMidiInputPort final : public MidiInputPort, private juce::MidiInputCallback
{
public:
    using MessageReceiver = std::function<void (MidiInputPort* port, const juce::MidiMessage& message)>;
    using SysexReceiver = std::function<void (MidiInputPort* port, const juce::uint8* data, int size)>;

    /** Opens the device of that name; null when it does not exist or cannot be opened. */
    static std::unique_ptr<MidiInputPort> Open (const juce::String& name, MessageReceiver onMessage, SysexReceiver onSysex);

    ~ToolkitMidiInputPort() override { Stop(); }

    juce::String GetName() const override { return device != nullptr ? device->getName() : juce::String(); }
    void Start() override
    {
        if (device != nullptr)
            device->start();
    }
    void Stop() override
    {
        if (device != nullptr)
            device->stop();
    }

private:
    // onMessage must be callable, since it is invoked untested; onSysex may be empty, and partial
    // sysex data is then dropped.
    ToolkitMidiInputPort (MessageReceiver onMessage, SysexReceiver onSysex)
        : messageReceiver (std::move (onMessage)), sysexReceiver (std::move (onSysex)) {}

    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        messageReceiver (this, message);
    }
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int size, double) override
    {
        if (sysexReceiver)
            sysexReceiver (this, data, size);
    }

    MessageReceiver messageReceiver;
    SysexReceiver sysexReceiver;
    // Declared last so that it is destroyed first: the device calls back into this port, which
    // uses the receivers above.
    std::unique_ptr<juce::MidiInput> device;
};

inline std::unique_ptr<MidiInputPort> ToolkitMidiInputPort::Open (const juce::String& name, MessageReceiver onMessage, SysexReceiver onSysex)
{
    // The private constructor rules out std::make_unique here.
    std::unique_ptr<ToolkitMidiInputPort> port (new ToolkitMidiInputPort (std::move (onMessage), std::move (onSysex)));
    for (const auto& info : juce::MidiInput::getAvailableDevices())
        if (info.name == name)
        {
            port->device = juce::MidiInput::openDevice (info.identifier, port.get());
            // The first device with a matching name decides; a second one of the same name is not
            // tried, even if opening failed.
            break;
        }
    if (port->device == nullptr)
        return nullptr;
    return port;
}

} // namespace NORVELL_VEXEL
