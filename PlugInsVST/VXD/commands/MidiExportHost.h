#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What a MIDI file export asks of the editor: the controller numbers of the
    MIDI learn mapping and the folder exports go to. */
class MidiExportHost
{
public:
    virtual ~MidiExportHost() = default;
    /** The controller number assigned to the parameter, -1 when none is. */
    virtual int GetControllerForParameter (int parameterId) = 0;
    virtual juce::File GetExportFolder() = 0;
};

} // namespace NORVELL_VEXEL
