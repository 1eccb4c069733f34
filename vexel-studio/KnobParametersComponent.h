#pragma once

#include "ControlParametersComponent.h"

namespace NORVELL_STUDIO
{
/** The page of a knob's record: "Mode" "Absolute" or one of three relative
    modes (option bits 0-1), "Acceleration" "None", "Slow" or "Fast" (option
    bits 4-5); a relative knob has no range. */
class KnobParametersComponent final : public ControlParametersComponent
{
public:
    KnobParametersComponent (FileBasedMidiControlTemplate& document, HWControl& control);

    void ShowRecord() override;
    void ComboChanged (MIDIControlComboItem* row, int selectedId) override;
};

} // namespace NORVELL_STUDIO
