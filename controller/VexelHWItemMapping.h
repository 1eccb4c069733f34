#pragma once

#include "VXDHWItemMapping.h"

namespace NORVELL_VEXEL
{
/** The full-size controller's item mapping: knobs 0 to 35 and the touch
    strip's 64 and 65, pads on notes 0 to 7, every button as note 17 with its
    button id as the velocity, the strip's touches on notes 64 and 65, pad
    pressure on notes 0 to 7. Nothing is mapped while an audio export runs;
    every value it gives is absolute. */
class VexelHWItemMapping final : public VXDHWItemMapping
{
public:
    static constexpr int firstPadNote = 0;
    static constexpr int padCount = 8;
    static constexpr int buttonNote = 17;
    static constexpr int stripANote = 64;
    static constexpr int stripBNote = 65;
    static constexpr int stripAController = 64;
    static constexpr int stripBController = 65;

    using VXDHWItemMapping::VXDHWItemMapping;

    int MapController (int controller, float value, float& outValue, bool& relative) override;
    int MapNote (int status, int& note, int& velocity) override;
    int MapAftertouch (int note, float pressure, float& outValue) override;

private:
    int MapButton (bool press, int& velocity);
    int StepEditOr (int id, float value, float& outValue, bool curved);
};

} // namespace NORVELL_VEXEL
