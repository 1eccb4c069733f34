#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The base of every full-size view: a component with an optional
    background picture stretched over its whole area. */
class NJPanel : public juce::Component
{
public:
    NJPanel() = default;

    /** Keeps the picture; with `resize` the panel takes its size. */
    void SetBackgroundImage (const juce::Image& picture, bool resize);
    const juce::Image& GetBackgroundImage() const noexcept { return background; }

    void paint (juce::Graphics&) override;

private:
    juce::Image background;
};

} // namespace NORVELL_VEXEL
