#pragma once

#include "VXD/host/VXDEditorFactory.h"

namespace NORVELL_VEXEL
{
/** The editor factory the plug-in hands to the processor's layer. The
    editor component that fills the plug-in's window is made on the editor
    base and its views; until it exists the factory makes no editor and the
    plug-in offers the host none. */
class VXDPluginEditorFactory final : public VXDEditorFactory
{
public:
    static VXDPluginEditorFactory& Get() noexcept;

    bool MakesEditor() const noexcept override { return false; }
    juce::AudioProcessorEditor* CreateEditor (VXDAudioProcessor&) override { return nullptr; }
};

} // namespace NORVELL_VEXEL
