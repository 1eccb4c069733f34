#pragma once

#include "VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** A track's mute ("M") or solo ("S") button: the switch button's picture
    with its letter painted over it. */
class VXDMuteSoloButton : public VXDSwitchButton
{
public:
    static constexpr float letterHeight = 10.0f;
    static constexpr float minimumScale = 0.7f;

    /** Bound to `parameterId`, with the strips' mute and solo pictures and `letter`. */
    VXDMuteSoloButton (NJGuiInterface* gui, int parameterId, const juce::String& letter);

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    /** The letter laid out for the button's size, so painting makes nothing unless the text changed. */
    void LayOutLetter();
    juce::GlyphArrangement letter;
    juce::String laidOutText;
};

} // namespace NORVELL_VEXEL
