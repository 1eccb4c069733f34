#pragma once

#include "SwitchParametersComponent.h"

namespace NORVELL_STUDIO
{
/** The page of one of a pad's records: as a switch's, and on the pressure
    page ("Press") with the pressure's message types and without "Mode" and
    "Action On". */
class PadParametersComponent final : public SwitchParametersComponent
{
public:
    PadParametersComponent (FileBasedMidiControlTemplate& document, HWControl& control, bool pressurePage);
};

} // namespace NORVELL_STUDIO
