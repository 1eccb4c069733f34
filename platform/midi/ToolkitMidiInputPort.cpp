/*
 * Opens a toolkit input by name and forwards its callbacks to the receiver while the port is
 * started. Both callbacks run under the delivery lock and note their thread, which lets Stop wait
 * for a delivery on another thread yet return at once from within one.
 */
#include "ToolkitMidiInputPort.h"

namespace NORVELL_VEXEL
{
std::unique_ptr<MidiInputPort> ToolkitMidiInputPort::Open (const juce::String& name, MidiInputReceiver& receiver)
{
    for (const auto& info : juce::MidiInput::getAvailableDevices())
        if (info.name == name)
        {
            std::unique_ptr<ToolkitMidiInputPort> port (new ToolkitMidiInputPort (name, receiver));
            port->device = juce::MidiInput::openDevice (info.identifier, port.get());
            if (port->device == nullptr)
                return nullptr;
            return port;
        }
    return nullptr;
}

ToolkitMidiInputPort::ToolkitMidiInputPort (const juce::String& deviceName, MidiInputReceiver& target)
    : name (deviceName), receiver (target)
{
}

ToolkitMidiInputPort::~ToolkitMidiInputPort()
{
    Stop();
    // Deleting the device waits for the toolkit's callback lock.
    device.reset();
}

void ToolkitMidiInputPort::Start()
{
    // Raised before the device starts, so the first callback is not dropped.
    started.store (true);
    if (device != nullptr)
        device->start();
}

void ToolkitMidiInputPort::Stop()
{
    // Lowered before the lock is taken below, so a callback that gets the lock after Stop sees it
    // and returns.
    started.store (false);
    if (device != nullptr)
        device->stop();
    if (! OnDeliveryThread())
    {
        // A delivery that passed the flag before it fell ends before this returns.
        const std::lock_guard<std::mutex> waitForDelivery (deliveryLock);
    }
}

void ToolkitMidiInputPort::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const std::lock_guard<std::mutex> guard (deliveryLock);
    if (! started.load())
        return;
    deliveringThread.store (std::this_thread::get_id());
    receiver.HandleIncomingMidi (this, message);
    // A default id matches no running thread, so a later Stop on this thread waits again.
    deliveringThread.store (std::thread::id());
}

void ToolkitMidiInputPort::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int size, double)
{
    const std::lock_guard<std::mutex> guard (deliveryLock);
    if (! started.load())
        return;
    deliveringThread.store (std::this_thread::get_id());
    receiver.HandlePartialSysex (this, data, size);
    deliveringThread.store (std::thread::id());
}

} // namespace NORVELL_VEXEL
