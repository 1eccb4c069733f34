#include "VXDProcessorEditorHost.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
void VXDProcessorEditorHost::WriteParameter (int id, float value)
{
    // Stored, applied and sent with the kernel flags every editor write carries.
    if (VXDUIEventManager* events = processor.GetUIEventManager())
        events->SetParameter (id, value, true, true, true, true, false, true, true);
}

float VXDProcessorEditorHost::ReadParameter (int id) { return processor.GetParameter (id); }
juce::String VXDProcessorEditorHost::GetParameterName (int id) { return processor.GetParameterNameText (id); }
juce::String VXDProcessorEditorHost::GetParameterValueText (int id, float value)
{
    return processor.GetParameterTextForValue (id, value);
}
juce::String VXDProcessorEditorHost::GetParameterText (int id) { return processor.GetParameterValueText (id); }

bool VXDProcessorEditorHost::IsMidiLearnable (int id)
{
    // The pad mode is the one id no controller or note may drive.
    return id != ParameterIds::shift;
}

void VXDProcessorEditorHost::EditorClosing() { processor.EditorClosed(); }

} // namespace NORVELL_VEXEL
