#pragma once

#include "VXD/gui/widgets/VXDMixerKnob.h"

#include <memory>

namespace NORVELL_VEXEL
{
/** The knobs of the instrument editors: mixer knobs on the general or the
    pan film strip, 0..1 in steps of 0.001, no text box. */
namespace InstrumentKnobs
{
    std::unique_ptr<VXDMixerKnob> Make (NJGuiInterface* gui, int parameterId, int motionParameterId, bool pan = false);
    /** Moves a knob to other parameters and shows the new one's value. */
    void Rebind (VXDMixerKnob& knob, int parameterId, int motionParameterId);
} // namespace InstrumentKnobs

} // namespace NORVELL_VEXEL
