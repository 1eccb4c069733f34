#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** A component that paints one picture stretched to its bounds; without a
    picture it paints nothing. */
class NJPanel : public juce::Component
{
public:
    NJPanel() = default;
    explicit NJPanel (const juce::Image& picture) : image (picture) {}

    void SetImage (const juce::Image& picture);
    const juce::Image& GetImage() const noexcept { return image; }

    void paint (juce::Graphics& g) override;

private:
    juce::Image image;
};

} // namespace NORVELL_STUDIO
