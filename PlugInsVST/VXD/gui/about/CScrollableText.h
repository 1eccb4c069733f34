#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

namespace NORVELL_VEXEL
{
/** The about box's credits, scrolling up at 10 pixels a second while shown,
    with a pulsing ring beside them. The credits are rendered once per size
    into a picture, and each frame copies a band of it. A press is handed to
    the about box, which hides. */
class CScrollableText : public juce::Component, private juce::Timer
{
public:
    static constexpr int tickMs = 30;
    static constexpr float fontHeight = 16.0f;
    static constexpr int bandHeight = 180;
    static constexpr float ringDiameter = 139.0f;

    /** Milliseconds of a steady clock; tests give their own. */
    using Clock = std::function<int64_t()>;

    CScrollableText();
    ~CScrollableText() override;

    void SetClock (Clock clock) { now = std::move (clock); }

    int GetScrollOffset() const noexcept { return scrollOffset; }
    int GetHeightLimit() const noexcept { return heightLimit; }
    float GetPulse() const noexcept { return pulse; }
    /** One tick of the scrolling timer (public so that tests run it without waiting). */
    void Tick();

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void timerCallback() override { Tick(); }
    void RenderCredits();

    Clock now;
    juce::TextLayout layout;
    juce::Image credits;
    int scrollOffset = 0;
    int heightLimit = 0;
    int64_t startTime = 0;
    float pulse = 1.0f;
    juce::Image ring;
};

} // namespace NORVELL_VEXEL
