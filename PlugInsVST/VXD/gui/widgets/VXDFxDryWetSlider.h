#pragma once

#include "VXDThumbSlider.h"

namespace NORVELL_VEXEL
{
/** The effect panels' dry/wet fader: no parameter until its panel binds
    one, the effect panels' thumb pictures. */
class VXDFxDryWetSlider : public VXDThumbSlider
{
public:
    explicit VXDFxDryWetSlider (NJGuiInterface* gui);
};

} // namespace NORVELL_VEXEL
