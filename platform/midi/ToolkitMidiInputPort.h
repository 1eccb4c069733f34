#pragma once

#include "MidiInputPort.h"
#include "MidiInputReceiver.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace NORVELL_VEXEL
{
/** A toolkit MIDI input device behind the port interface. The toolkit's stop
    does not wait for a callback that is running, so deliveries pass a lock
    of our own that Stop takes. */
class ToolkitMidiInputPort final : public MidiInputPort, private juce::MidiInputCallback
{
public:
    /** Opens the first device of that name; null when there is none or it does not open. */
    static std::unique_ptr<MidiInputPort> Open (const juce::String& name, MidiInputReceiver& receiver);

    ~ToolkitMidiInputPort() override;

    juce::String GetName() const override { return name; }
    void Start() override;
    void Stop() override;

private:
    ToolkitMidiInputPort (const juce::String& deviceName, MidiInputReceiver& target);

    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int size, double) override;
    bool OnDeliveryThread() const noexcept { return deliveringThread.load() == std::this_thread::get_id(); }

    const juce::String name;
    MidiInputReceiver& receiver;
    std::unique_ptr<juce::MidiInput> device;
    std::mutex deliveryLock;
    std::atomic<bool> started { false };
    std::atomic<std::thread::id> deliveringThread {};
};

} // namespace NORVELL_VEXEL
