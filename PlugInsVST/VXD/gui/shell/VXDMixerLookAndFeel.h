/*
 * Declares a slider look and feel that is reached through a static pointer and holds its thumb
 * pictures as members, so painting loads nothing. CreateInstance has to run before GetInstance is
 * of use, and components must have let go of the object before DeleteInstance frees it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The look and feel of the mixer's faders, one per process: picture-based
    linear slider thumbs (pressed, normal, hovered). */
class VXDMixerLookAndFeel : public juce::LookAndFeel_V2
{
public:
    static VXDMixerLookAndFeel* CreateInstance();
    // Null before CreateInstance and again after DeleteInstance.
    static VXDMixerLookAndFeel* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

    VXDMixerLookAndFeel();

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;

private:
    juce::Image thumbPressed, thumbNormal, thumbHovered;

    static VXDMixerLookAndFeel* instance;
};

} // namespace NORVELL_VEXEL
