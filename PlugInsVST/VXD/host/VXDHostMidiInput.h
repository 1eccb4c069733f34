#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;

/** The host's MIDI into the instance, on the audio thread: controllers and
    notes through the MIDI mapping (or into a pending learn, which the GUI
    is told of once), pressure and notes to the kernel, and the MIDI
    transport's start, continue and stop, which the GUI is shown. */
class VXDHostMidiInput
{
public:
    explicit VXDHostMidiInput (VXDAudioProcessor& owner) noexcept : processor (owner) {}

    /** A message of the host's buffer at `position`, in the slice that starts at `sliceStart`. */
    void HandleHostEvent (const juce::MidiMessage& message, int position, int sliceStart);
    /** Pressure, notes and the transport to the kernel. */
    void Apply (const juce::MidiMessage& message);
    void ShowInGui (const juce::MidiMessage& message);

private:
    VXDAudioProcessor& processor;
    uint8_t learnControllerNoticeSent = 0;
    uint8_t learnNoteNoticeSent = 0;
};

} // namespace NORVELL_VEXEL
