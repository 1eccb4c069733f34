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
    explicit ToolkitMidiOutputPort (std::unique_ptr<juce::MidiOutput> opened) : device (std::move (opened)) {}

    /** Opens the device with that identifier; null when it does not open. */
    static std::unique_ptr<MidiOutputPort> Open (const juce::String& identifier);

    juce::String GetName() const override { return device->getName(); }
    void SendMessageNow (const juce::MidiMessage& message) override { device->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> device;
};

} // namespace NORVELL_VEXEL
