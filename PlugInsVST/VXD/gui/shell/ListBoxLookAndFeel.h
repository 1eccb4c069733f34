#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** Picture-based vertical scrollbars of list boxes. Two sets of pictures of
    identical layout exist (0 and 1); the main look and feel owns one object
    of each. */
class ListBoxLookAndFeel : public juce::LookAndFeel_V2
{
public:
    explicit ListBoxLookAndFeel (int set);

    int GetSet() const noexcept { return set; }

    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;

private:
    const int set;
    juce::Image track;
    juce::Image endPressed, endNormal, endHovered;
    juce::Image startPressed, startNormal, startHovered;
    juce::Image thumbPressed, thumbNormal, thumbHovered;
};

} // namespace NORVELL_VEXEL
