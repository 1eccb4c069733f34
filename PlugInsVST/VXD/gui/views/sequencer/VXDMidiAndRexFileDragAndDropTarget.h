#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A drop target for pattern files: the implementer imports the MIDI file
    or REX loop that was dropped. */
class VXDMidiAndRexFileDragAndDropTarget : public juce::FileDragAndDropTarget
{
public:
    virtual void MidiFileDropped (const juce::File& file) = 0;
    virtual void RexFileDropped (const juce::File& file) = 0;
};

} // namespace NORVELL_VEXEL
