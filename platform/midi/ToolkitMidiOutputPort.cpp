/*
 * Opens an output device by identifier and wraps it only on success, handing over its ownership.
 */
#include "ToolkitMidiOutputPort.h"

namespace NORVELL_VEXEL
{
std::unique_ptr<MidiOutputPort> ToolkitMidiOutputPort::Open (const juce::String& identifier)
{
    if (auto opened = juce::MidiOutput::openDevice (identifier))
        return std::make_unique<ToolkitMidiOutputPort> (std::move (opened));
    return nullptr;
}

} // namespace NORVELL_VEXEL
