#pragma once

#include "ControlParametersTabbedComponent.h"

namespace NORVELL_STUDIO
{
/** The editor of the touch pad: an X and a Y page for each effect, "Filter X" first. */
class TouchPadTabbedComponent final : public ControlParametersTabbedComponent
{
public:
    using ControlParametersTabbedComponent::ControlParametersTabbedComponent;

protected:
    void RebuildTabs() override;
};

} // namespace NORVELL_STUDIO
