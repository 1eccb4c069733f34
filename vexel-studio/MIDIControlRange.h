#pragma once

#include "MIDIControlItemComponent.h"
#include "MIDIControlRangeListener.h"
#include "MIDIControlValue.h"

namespace NORVELL_STUDIO
{
/** The range row: a minimum and a maximum knob on the range panel. Nothing
    keeps the minimum below the maximum. */
class MIDIControlRange final : public MIDIControlItemComponent, private MIDIControlValueListener
{
public:
    explicit MIDIControlRange (MIDIControlRangeListener& listener);

    MIDIControlValue& GetMinimum() noexcept { return minimum; }
    MIDIControlValue& GetMaximum() noexcept { return maximum; }

private:
    void ValueChanged (MIDIControlValue* row, int value) override;

    MIDIControlValue minimum;
    MIDIControlValue maximum;
    MIDIControlRangeListener& listener;
};

} // namespace NORVELL_STUDIO
