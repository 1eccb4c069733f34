/*
 * Creates the editor component for a processor, together with the services found for it, through
 * one factory object built on first use.
 */
#include "VXDPluginEditorFactory.h"

#include "VXDEditorComponent.h"

namespace NORVELL_VEXEL
{
VXDPluginEditorFactory& VXDPluginEditorFactory::Get() noexcept
{
    static VXDPluginEditorFactory factory;
    return factory;
}

juce::AudioProcessorEditor* VXDPluginEditorFactory::CreateEditor (VXDAudioProcessor& processor)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return new VXDEditorComponent (processor, VXDEditorServices::Of (processor));
}

} // namespace NORVELL_VEXEL
