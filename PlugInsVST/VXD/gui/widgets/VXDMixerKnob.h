#pragma once

#include "VXDBKnob.h"

namespace NORVELL_VEXEL
{
/** The mixer's and the instrument views' knob: a 65-frame strip, square,
    and the whole square takes clicks. */
class VXDMixerKnob : public VXDBKnob
{
public:
    VXDMixerKnob (NJGuiInterface* gui, int parameterId, const juce::Image& filmstrip, int motionParameterId, bool dragFlag);

    bool hitTest (int, int) override { return true; }
};

} // namespace NORVELL_VEXEL
