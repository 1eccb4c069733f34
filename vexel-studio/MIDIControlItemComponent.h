#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** A row of a control editor's page: its band picture, and a second one
    shown while the mouse is over the row itself (not over its children). */
class MIDIControlItemComponent : public juce::Component
{
public:
    MIDIControlItemComponent (const juce::Image& normal, const juce::Image& hover);

    void paint (juce::Graphics& g) override;

protected:
    const juce::Image& GetNormalImage() const noexcept { return normalImage; }

private:
    juce::Image normalImage;
    juce::Image hoverImage;
};

} // namespace NORVELL_STUDIO
