#pragma once

#include "VXD/gui/mixer/AudioMeter.h"

namespace NORVELL_VEXEL
{
/** One of the toolbar's two output meters: the left part of the meter's
    picture, as wide as the level, over black. */
class VXDToolbarAudioMeter : public AudioMeter
{
public:
    VXDToolbarAudioMeter();

    /** The picture's columns a level shows. */
    static int ShownWidth (int pictureWidth, float level) noexcept { return level > 0.0f ? (int) ((float) pictureWidth * level) : 0; }

    void paint (juce::Graphics&) override;

private:
    juce::Image picture;
};

} // namespace NORVELL_VEXEL
