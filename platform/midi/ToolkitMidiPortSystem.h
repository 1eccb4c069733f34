#pragma once

#include "MidiPortSystem.h"

namespace NORVELL_VEXEL
{
/** The MIDI devices of the machine through the toolkit. */
class ToolkitMidiPortSystem final : public MidiPortSystem
{
public:
    juce::StringArray GetInputNames() override;
    juce::StringArray GetOutputNames() override;
    std::unique_ptr<MidiInputPort> OpenInput (const juce::String& name, MidiInputReceiver& receiver) override;
    std::unique_ptr<MidiOutputPort> OpenOutput (int index) override;
    using MidiPortSystem::OpenOutput;
};

} // namespace NORVELL_VEXEL
