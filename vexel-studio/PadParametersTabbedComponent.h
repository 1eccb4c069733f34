#pragma once

#include "ControlParametersTabbedComponent.h"

namespace NORVELL_STUDIO
{
/** The editor of a pad: "Trig", "Press" (the pressure page), "Mute", "Solo"
    and its select record "Select", each followed by the pad's number. */
class PadParametersTabbedComponent final : public ControlParametersTabbedComponent
{
public:
    using ControlParametersTabbedComponent::ControlParametersTabbedComponent;

protected:
    void RebuildTabs() override;
};

} // namespace NORVELL_STUDIO
