#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A text button drawn as a drop-down field (a pale rounded field, a small
    triangle in the highlight colour, the text in black): the panels' style
    and bank choosers, whose click opens their menu. */
class VXDComboButton : public juce::TextButton
{
public:
    explicit VXDComboButton (const juce::String& name);

    /** The triangle's three corners for a button of that size. */
    static juce::Path Triangle (int width, int height);

    void paintButton (juce::Graphics& g, bool over, bool down) override;
};

} // namespace NORVELL_VEXEL
