#pragma once

#include "MidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace NORVELL_VEXEL
{
/** A toolkit MIDI output device behind the port interface. */
class ToolkitMidiOutputPort final : public MidiOutputPort
{
public:
    explicit ToolkitMidiOutputPort (std::unique_ptr<juce::MidiOutput> device) : output (std::move (device)) {}

    /** Opens the device of that name; null when it does not exist or cannot be opened. */
    static std::unique_ptr<MidiOutputPort> Open (const juce::String& name)
    {
        for (const auto& device : juce::MidiOutput::getAvailableDevices())
            if (device.name == name)
                if (auto opened = juce::MidiOutput::openDevice (device.identifier))
                    return std::make_unique<ToolkitMidiOutputPort> (std::move (opened));
        return nullptr;
    }

    juce::String GetName() const override { return output->getName(); }
    void SendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

} // namespace NORVELL_VEXEL
