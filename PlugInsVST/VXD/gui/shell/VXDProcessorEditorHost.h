#pragma once

#include "NorvellEditorHost.h"

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;

/** The plug-in's processor as the editor base sees it: writes go through
    the instance's GUI event manager to the store and the kernel. */
class VXDProcessorEditorHost final : public NorvellEditorHost
{
public:
    explicit VXDProcessorEditorHost (VXDAudioProcessor& processor) noexcept : processor (processor) {}

    void WriteParameter (int id, float value) override;
    float ReadParameter (int id) override;
    juce::String GetParameterName (int id) override;
    juce::String GetParameterValueText (int id, float value) override;
    juce::String GetParameterText (int id) override;
    bool QueryCapability (int) override { return true; }
    bool IsMidiLearnable (int id) override;
    void EditorClosing() override;

private:
    VXDAudioProcessor& processor;
};

} // namespace NORVELL_VEXEL
