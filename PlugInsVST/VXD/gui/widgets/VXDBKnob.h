#pragma once

#include "KnobLaw.h"
#include "NJBKnob.h"

namespace NORVELL_VEXEL
{
/** The film strip knob of the views: a square knob with a shape exponent
    between its position and its parameter, a second, display-only binding
    (the "motion" parameter through which the engine shows what an
    automation lane plays, which moves the knob even while it is held), and a
    right-click menu that switches or edits that lane. The drag flag goes
    with the writes at the start and the end of a drag. A disabled knob
    ignores the mouse. */
class VXDBKnob : public NJBKnob
{
public:
    VXDBKnob (NJGuiInterface* gui, int parameterId, const juce::Image& filmstrip, int frameCount, int motionParameterId,
              bool dragFlag);

    void SetMotionParameterId (int id);
    int GetMotionParameterId() const noexcept { return motionParameterId; }
    /** A new shape exponent; the knob shows its parameter again under it. */
    void SetShape (double shape);
    const KnobLaw& GetLaw() const noexcept { return law; }
    /** Shows parameter value p, with the given notification. */
    void SetNormalisedValue (float p, juce::NotificationType notification = juce::dontSendNotification);
    double FromNormalised (double p) const noexcept { return law.FromNormalised (p, getMinimum(), getMaximum()); }
    double ToNormalised (double x) const noexcept { return law.ToNormalised (x, getMinimum(), getMaximum()); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void parameterChanged (int id, float value) override;

protected:
    float WrittenValue() const override;
    double PositionForValue (float value) const override { return FromNormalised (value); }

private:
    bool IgnoresMouse (const juce::MouseEvent&) const;

    int motionParameterId = noParameter;
    bool dragFlag;
    KnobLaw law;
    NJListenerRegistration motionRegistration;
};

} // namespace NORVELL_VEXEL
