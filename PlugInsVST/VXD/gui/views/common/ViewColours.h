#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The colours the sequencer and song pages paint with, by colour id, one
    set per skin. The lower screen's pages sit behind the same glass in every
    skin, so the sets share the screen's blue and orange. Like the widgets'
    colours, a view finds a colour on itself or a parent first (the panel
    sets its skin's set on itself), else in the first skin's set. */
class ViewColours
{
public:
    enum ColourIds
    {
        highlightColourId = 0x5a21001,    // the look and feel's blue: labels, texts
        paleTextColourId = 0x5a21002,     // step numbers, beat dots, lit captions
        accentColourId = 0x5a21003,       // orange: hovered and chosen texts
        laneBarColourId = 0x5a21004,      // the lane editor's bars
        beatLineColourId = 0x5a21005,     // the beat lines over the rows
        darkLabelColourId = 0x5a21006,    // the rows' "All" caption
        inkColourId = 0x5a21007,          // black print: letters, chain labels, the rows' own step numbers
        signAddColourId = 0x5a21008,      // the chain drag's plus sign with a target
        signRefuseColourId = 0x5a21009,   // the chain drag's signs without one
        screenColourId = 0x5a2100a        // the glass behind the pages
    };

    static constexpr int skinCount = 4;

    static juce::Colour ForSkin (int skin, int colourId) noexcept;
    static void ApplySkin (juce::Component& component, int skin);
    static juce::Colour Find (const juce::Component& view, int colourId);

    ViewColours() = delete;
};

} // namespace NORVELL_VEXEL
