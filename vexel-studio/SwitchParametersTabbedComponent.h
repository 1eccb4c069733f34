#pragma once

#include "ControlParametersTabbedComponent.h"

namespace NORVELL_STUDIO
{
/** The editor of a switch: its one record on the tab "Switch". */
class SwitchParametersTabbedComponent final : public ControlParametersTabbedComponent
{
public:
    using ControlParametersTabbedComponent::ControlParametersTabbedComponent;

protected:
    void RebuildTabs() override;
};

} // namespace NORVELL_STUDIO
