#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** One of a step row's 16 buttons: it only mirrors the step (lit, the play
    position's highlight, the beat marker) and hands its presses, drags and
    releases to the row, so the row's gesture sees presses on its buttons.
    A disabled button (a step past the pattern's length) takes no input. */
class VXDStepSeqButton : public juce::Component
{
public:
    VXDStepSeqButton (NJGuiInterface* gui, int index);

    /** Whether the accent look changed; buttons without one ignore it. */
    virtual bool SetAccentMode (bool) { return false; }

    void SetLit (bool on) { Set (lit, on); }
    void SetHighlighted (bool on) { Set (highlighted, on); }
    void SetBeatMarker (bool on) { Set (beatMarker, on); }
    bool IsLit() const noexcept { return lit; }
    bool IsHighlighted() const noexcept { return highlighted; }
    bool IsHovered() const noexcept { return hovered; }
    bool IsPressed() const noexcept { return pressed; }
    bool HasBeatMarker() const noexcept { return beatMarker; }
    int GetIndex() const noexcept { return index; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

protected:
    void Set (bool& flag, bool on);
    NJGuiInterface* gui;

private:
    void ToRow (const juce::MouseEvent&, void (juce::Component::*handler) (const juce::MouseEvent&));

    int index;
    bool lit = false, hovered = false, highlighted = false, pressed = false, beatMarker = false;
};

} // namespace NORVELL_VEXEL
