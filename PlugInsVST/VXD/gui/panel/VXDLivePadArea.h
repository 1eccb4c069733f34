#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class VXDLivePadSection;

/** The live pad's touch surface: a press or drag becomes a point (X, Y
    0..1, Y = 0 at the top) that the section turns into parameter writes; it
    draws a fading trail of the finger, follows the engine's values with a
    dot when idle, and shows the slicer's and roller's cells and, while a
    mode key is held, the cells of the mode's effect types. The trail lives
    in one offscreen image, faded in place. */
class VXDLivePadArea : public juce::Component, public juce::Timer
{
public:
    static constexpr int idleMs = 200;

    VXDLivePadArea (VXDLivePadSection& section, NJGuiInterface* gui);
    ~VXDLivePadArea() override;

    /** A new kind (or the same, after a type change): the trail starts afresh. */
    void SetKind (int kind);
    int GetKind() const noexcept { return kind; }
    /** Shows (and with `send`, applies) a point. */
    void SetPosition (float x, float y, bool send);
    /** The next point starts a new trail. */
    void ForgetLastPoint() noexcept { lastX = lastY = -1.0f; }
    juce::Point<float> GetPoint() const noexcept { return { lastX, lastY }; }
    void TrackPointer (const juce::MouseEvent& event);
    const juce::Image& GetTrail() const noexcept { return trail; }
    float GetFade() const noexcept { return fade; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    bool TypeGridShown() const;
    void DrawGrid (juce::Graphics& g, juce::Colour colour, int cells) const;
    void DrawTypeGrid (juce::Graphics& g) const;
    void DrawDot (float x, float y, juce::Colour colour);
    int RollerCount() const;

    VXDLivePadSection& section;
    NJGuiInterface* gui;
    float lastX = 0.5f, lastY = 0.5f;
    int kind = 0;
    juce::Image trail;
    std::unique_ptr<juce::Graphics> trailGraphics;
    float fade = 1.0f;
};

} // namespace NORVELL_VEXEL
