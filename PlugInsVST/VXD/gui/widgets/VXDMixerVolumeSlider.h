#pragma once

#include "VXDThumbSlider.h"

namespace NORVELL_VEXEL
{
/** The mixer's volume fader, with the mixer's thumb pictures. */
class VXDMixerVolumeSlider : public VXDThumbSlider
{
public:
    VXDMixerVolumeSlider (NJGuiInterface* gui, int parameterId);
};

} // namespace NORVELL_VEXEL
