#pragma once

#include "NJKnob.h"

namespace NORVELL_VEXEL
{
/** The knob on the toolkit's own rotary drawing, with a motion binding and
    the motion menu; it writes its position as it is. A right-click opens the
    menu even while the knob is disabled. */
class VXDKnob : public NJKnob
{
public:
    VXDKnob (NJGuiInterface* gui, int parameterId);

    void SetMotionParameterId (int id);
    int GetMotionParameterId() const noexcept { return motionParameterId; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    int motionParameterId = noParameter;
    NJListenerRegistration motionRegistration;
};

} // namespace NORVELL_VEXEL
