#pragma once

#include "VXD/host/VXDEditorFactory.h"

namespace NORVELL_VEXEL
{
/** The editor factory the plug-in hands to the processor's layer: it makes
    the editor component on the instance's own services. */
class VXDPluginEditorFactory final : public VXDEditorFactory
{
public:
    static VXDPluginEditorFactory& Get() noexcept;

    bool MakesEditor() const noexcept override { return true; }
    juce::AudioProcessorEditor* CreateEditor (VXDAudioProcessor& processor) override;
};

} // namespace NORVELL_VEXEL
