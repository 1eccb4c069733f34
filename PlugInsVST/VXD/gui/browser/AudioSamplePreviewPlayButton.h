#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The sample preview's "Play" button: on while the preview plays, with the
    part played as a bar along its foot. A click does not toggle it by itself. */
class AudioSamplePreviewPlayButton : public juce::Button
{
public:
    AudioSamplePreviewPlayButton();

    void SetProgress (float value);
    float GetProgress() const noexcept { return progress; }

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    float progress = 0.0f;
    juce::Path playSymbol;
};

} // namespace NORVELL_VEXEL
