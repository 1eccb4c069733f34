#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The panel's "?" button, which shows and hides the help overlay: the
    question mark alone, black when off and orange when on. */
class VXDInfoButton : public juce::TextButton
{
public:
    static constexpr float fontHeight = 16.0f;

    VXDInfoButton();

    void paintButton (juce::Graphics& g, bool over, bool down) override;
};

} // namespace NORVELL_VEXEL
