#pragma once

#include "ControlParametersComponent.h"

namespace NORVELL_STUDIO
{
/** The page of one of the touch pad's records: controllers only, no options. */
class TouchPadComponent final : public ControlParametersComponent
{
public:
    TouchPadComponent (FileBasedMidiControlTemplate& document, HWControl& control);

    void ShowRecord() override;
};

} // namespace NORVELL_STUDIO
