#pragma once

#include "ControlParametersTabbedComponent.h"

namespace NORVELL_STUDIO
{
/** The editor of a knob: "Track 1" to "Track 8" for the six track knobs, "Knob" for the others. */
class KnobParametersTabbedComponent final : public ControlParametersTabbedComponent
{
public:
    using ControlParametersTabbedComponent::ControlParametersTabbedComponent;

protected:
    void RebuildTabs() override;
};

} // namespace NORVELL_STUDIO
