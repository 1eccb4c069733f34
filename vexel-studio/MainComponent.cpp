/*
 * Holds the main view and takes over its size, so the view fills the content exactly.
 */
#include "MainComponent.h"

namespace NORVELL_STUDIO
{
MainComponent::MainComponent (NORVELL_VEXEL::VXDMidiInputs& hub, VXDHWSettingComponent::Settings settings)
    : view (hub, std::move (settings))
{
    addAndMakeVisible (view);
    setSize (view.getWidth(), view.getHeight());
}

} // namespace NORVELL_STUDIO
