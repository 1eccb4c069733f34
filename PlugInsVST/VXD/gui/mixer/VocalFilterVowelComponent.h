#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** One vowel's marker on the vocal filter's pad: dragged inside the pad, it
    moves that vowel's formant position (the slot's second-page knobs). */
class VocalFilterVowelComponent : public juce::Component
{
public:
    VocalFilterVowelComponent (NJGuiInterface* gui, const juce::String& caption, int xKnob, int yKnob);

    void SetSlot (int strip, int slot);
    /** Writes the value of the marker's centre. */
    void WritePosition();
    int XParameter() const noexcept;
    int YParameter() const noexcept;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    NJGuiInterface* gui;
    juce::String caption;
    int xKnob, yKnob;
    int strip = -1, slot = -1;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
};

} // namespace NORVELL_VEXEL
