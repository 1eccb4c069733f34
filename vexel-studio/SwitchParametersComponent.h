#pragma once

#include "ControlParametersComponent.h"

namespace NORVELL_STUDIO
{
/** The page of a switch's record, also used for a pad's: "Mode" is
    "Toggle" or "Gate" (option bits 0-1), "Action On" is "Push" or
    "Release" (option bit 2). */
class SwitchParametersComponent : public ControlParametersComponent
{
public:
    SwitchParametersComponent (FileBasedMidiControlTemplate& document, HWControl& control,
                               const juce::String& componentName = "Switch", bool pressurePage = false);

    void ShowRecord() override;
    void ComboChanged (MIDIControlComboItem* row, int selectedId) override;
};

} // namespace NORVELL_STUDIO
