#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The colours and the font of the instrument editors' own drawing. */
namespace InstrumentLook
{
    inline const juce::Colour screenBlue { 122, 172, 222 };
    inline const juce::Colour orange { 255, 153, 0 };
    inline const juce::Colour lightBlue { 191, 223, 255 };
    inline const juce::Colour sampleGrey { 175, 178, 176 };

    /** The look and feel's main font at a height (the plain font when the editor has none yet). */
    juce::Font MainFont (float height);
} // namespace InstrumentLook

} // namespace NORVELL_VEXEL
