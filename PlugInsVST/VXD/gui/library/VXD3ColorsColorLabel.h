#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace NORVELL_VEXEL
{
/** A label that draws three texts one after the other, each in its own
    colour (a kit or instrument line: name, generators, details). */
class VXD3ColorsColorLabel : public juce::Label
{
public:
    explicit VXD3ColorsColorLabel (const juce::String& name);

    void SetColours (juce::Colour first, juce::Colour second, juce::Colour third);
    void SetTexts (const juce::String& first, const juce::String& second, const juce::String& third);
    const std::array<juce::String, 3>& GetTexts() const noexcept { return texts; }
    juce::String GetJoinedText() const { return texts[0] + texts[1] + texts[2]; }

    void paint (juce::Graphics&) override;

private:
    std::array<juce::Colour, 3> colours;
    std::array<juce::String, 3> texts;
};

} // namespace NORVELL_VEXEL
