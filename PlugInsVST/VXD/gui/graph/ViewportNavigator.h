#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A thumbnail of the canvas with the part the viewport shows framed in
    red; dragging the frame scrolls the viewport. The thumbnail is drawn
    again half a second after the canvas last changed. */
class ViewportNavigator : public juce::Component, private juce::ComponentListener, private juce::Timer
{
public:
    static constexpr int refreshMs = 500;

    explicit ViewportNavigator (juce::Viewport* viewport);
    ~ViewportNavigator() override;

    void SetViewport (juce::Viewport* viewport);
    /** The shown area as fractions of the canvas. */
    juce::Rectangle<float> GetVisibleArea() const noexcept { return area; }
    /** Draws the thumbnail now (what the timer does). */
    void RefreshThumbnail();
    bool HasThumbnail() const noexcept { return thumbnail.isValid(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void componentMovedOrResized (juce::Component& component, bool moved, bool resized) override;
    void timerCallback() override;
    void UpdateArea();
    void Detach();
    juce::Rectangle<float> AreaInPixels() const noexcept;

    juce::Viewport* viewport = nullptr;
    juce::Component* viewed = nullptr;
    juce::Image thumbnail;
    juce::Rectangle<float> area;
    juce::Point<float> dragStart { -1.0f, -1.0f };
};

} // namespace NORVELL_VEXEL
