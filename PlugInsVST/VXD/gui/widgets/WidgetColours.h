#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The colours the widgets paint with, by colour id. Each skin has its own
    set (the first skin's are the editor's classic ones); the editor sets its
    skin's set on itself, and a widget finds a colour on itself, then on its
    parents, then in its look and feel, and last in the first skin's set, so
    a widget outside any editor still paints. Paint code never holds a
    colour literal. */
class WidgetColours
{
public:
    enum ColourIds
    {
        shortcutCaptionColourId = 0x5a20001,
        shortcutCaptionHighlightColourId = 0x5a20002,
        knobSheenColourId = 0x5a20003,
        muteSoloTextColourId = 0x5a20004,
        learnBubbleCloseColourId = 0x5a20005
    };

    static constexpr int skinCount = 4;

    /** The colour of `colourId` in `skin` (skins outside 0..3 use the first);
        transparent black for an id of no widget. */
    static juce::Colour ForSkin (int skin, int colourId) noexcept;
    /** Sets every widget colour of `skin` on the component. */
    static void ApplySkin (juce::Component& component, int skin);
    /** The colour a widget paints with, looked up as said above. */
    static juce::Colour Find (const juce::Component& widget, int colourId);
};

} // namespace NORVELL_VEXEL
