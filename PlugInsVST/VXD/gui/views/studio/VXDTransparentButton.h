#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A button that is its text alone: the highlight colour under the mouse,
    half as bright otherwise, on one line squeezed to fit. It fires on the press. */
class VXDTransparentButton : public juce::TextButton
{
public:
    static constexpr float fontHeight = 16.0f;

    explicit VXDTransparentButton (const juce::String& text);

    void paintButton (juce::Graphics& g, bool over, bool down) override;
};

} // namespace NORVELL_VEXEL
