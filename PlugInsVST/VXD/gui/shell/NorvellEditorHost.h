#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the editor base asks of the processor that made it: parameter
    writes and reads as the editor makes them, the parameters' texts, two
    questions about an id, and the notice that the editor is closing. The
    plug-in's processor answers through VXDProcessorEditorHost; tests give
    a fake. Message thread only. */
class NorvellEditorHost
{
public:
    virtual ~NorvellEditorHost() = default;

    /** Stores and applies the value and sends it to the kernel. */
    virtual void WriteParameter (int id, float value) = 0;
    virtual float ReadParameter (int id) = 0;
    /** Empty when the id has no name. */
    virtual juce::String GetParameterName (int id) = 0;
    virtual juce::String GetParameterValueText (int id, float value) = 0;
    virtual juce::String GetParameterText (int id) = 0;
    /** Whether the processor reports the id's changes (the value bubble follows it then). */
    virtual bool QueryCapability (int id) = 0;
    /** Whether a MIDI controller or note may be learned for the id. */
    virtual bool IsMidiLearnable (int id) = 0;
    /** The editor is being deleted. */
    virtual void EditorClosing() = 0;
};

} // namespace NORVELL_VEXEL
