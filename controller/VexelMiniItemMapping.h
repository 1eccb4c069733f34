#pragma once

#include "VXDHWItemMapping.h"

namespace NORVELL_VEXEL
{
/** The small controller's item mapping: knobs 47 to 54 and the strip's 58
    and 59, step buttons on notes 0 to 15, the other buttons on notes 16 to 57,
    pads on notes 60 to 67 and their pressure. Its knobs are relative unless
    a rule says otherwise.

    The mapper hands it releases as note offs (8n), whatever the controller
    sent: the velocities it replaces would otherwise turn a release into a
    press. */
class VexelMiniItemMapping final : public VXDHWItemMapping
{
public:
    static constexpr int firstPadNote = 60;
    static constexpr int padCount = 8;
    static constexpr int secondHalfPadNote = 52;

    using VXDHWItemMapping::VXDHWItemMapping;

    int MapController (int controller, float value, float& outValue, bool& relative) override;
    int MapNote (int status, int& note, int& velocity) override;
    int MapAftertouch (int note, float pressure, float& outValue) override;

private:
    int MapInstrumentKnob (int knob, float value, float& outValue, bool& relative);
    int MapStepButton (int& note, int& velocity);
};

} // namespace NORVELL_VEXEL
