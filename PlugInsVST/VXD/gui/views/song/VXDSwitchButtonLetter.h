#pragma once

#include "VXD/gui/widgets/VXDSwitchButton.h"

namespace NORVELL_VEXEL
{
/** A key of the song tool bar: its picture with one letter over it, in the
    highlight colour while the mouse is over it or it is pressed, else black. */
class VXDSwitchButtonLetter : public VXDSwitchButton
{
public:
    static constexpr float letterHeight = 14.0f;

    VXDSwitchButtonLetter (NJGuiInterface* gui, const juce::String& letter, const juce::String& tooltip);

    const juce::String& GetLetter() const noexcept { return letter; }
    /** The letter's colour now. */
    juce::Colour LetterColour() const;

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    juce::String letter;
    juce::GlyphArrangement glyphs;
};

} // namespace NORVELL_VEXEL
