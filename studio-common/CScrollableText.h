#pragma once

#include "CreditScroll.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace NORVELL_STUDIO
{
/** The about box's credits: the lines laid out at height 16 to the
    component's width, rendered once into a picture, of which a band 180
    pixels high scrolls by while the component is shown, with a pulsing light
    behind it. Its timer runs only while it is visible. */
class CScrollableText : public juce::Component, private juce::Timer
{
public:
    static constexpr float fontHeight = 16.0f;
    static constexpr int textX = 300;
    static constexpr int textY = 180;
    static constexpr int pulseDiameter = 139;
    static constexpr int pulseRight = 141;
    static constexpr int pulseY = 132;

    CScrollableText (juce::StringArray lines, juce::Font font);
    ~CScrollableText() override;

    void setVisible (bool shouldBeVisible) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

    const CreditScroll& GetScroll() const noexcept { return scroll; }
    /** A timer tick at `nowMs`, as the running timer gives it. */
    void Advance (uint32_t nowMs);
    /** Where the scroll's time comes from (the system's millisecond counter
        unless a test gives its own). */
    void SetClock (std::function<uint32_t()> newClock) { clock = std::move (newClock); }

private:
    void timerCallback() override;

    std::function<uint32_t()> clock = [] { return juce::Time::getMillisecondCounter(); };
    juce::StringArray lines;
    juce::Font font;
    juce::Image rendered;
    CreditScroll scroll;
};

} // namespace NORVELL_STUDIO
