#pragma once

#include "VXDKnob.h"

namespace NORVELL_VEXEL
{
/** A vertical fader drawn as a thumb picture moving along its height
    (pressed, normal and hovered pictures); it keeps the knob's vertical drag,
    so dragging up raises the value. Its whole rectangle takes clicks. */
class VXDThumbSlider : public VXDKnob
{
public:
    VXDThumbSlider (NJGuiInterface* gui, int parameterId, const juce::Image& thumbDown, const juce::Image& thumbNormal,
                    const juce::Image& thumbOver);

    /** The picture the thumb shows now. */
    const juce::Image& GetShownThumb() const noexcept;
    /** The top of the thumb picture for the current value. */
    int GetThumbTop();

    void paint (juce::Graphics&) override;
    bool hitTest (int, int) override { return true; }

private:
    juce::Image thumbDown, thumbNormal, thumbOver;
};

} // namespace NORVELL_VEXEL
