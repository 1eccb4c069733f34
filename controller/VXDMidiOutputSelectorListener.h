#pragma once

namespace NORVELL_VEXEL
{
class MidiOutputPort;

/** Listener of the instance's MIDI output selection (message thread). */
class VXDMidiOutputSelectorListener
{
public:
    virtual ~VXDMidiOutputSelectorListener() = default;
    /** The output now chosen, or null for none; not owned. */
    virtual void OutputSelected (MidiOutputPort* output) = 0;
};

} // namespace NORVELL_VEXEL
