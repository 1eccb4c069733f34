#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_STUDIO
{
/** How a control's button on the picture is painted: nothing over the
    picture while it is neither selected nor touched; a light veil under the
    mouse and when pressed; a red one while it is the selected control; and
    corner brackets while the mouse is over it and not pressed. */
class PickerButtonLook
{
public:
    static constexpr juce::uint32 overFill = 0x20FFFFFF;
    static constexpr juce::uint32 downFill = 0x40FFFFFF;
    static constexpr juce::uint32 onFill = 0x60FF8080;
    static constexpr juce::uint32 onTouchedFill = 0x40FF8080;
    static constexpr juce::uint32 bracketFill = 0x40FFFFFF;
    static constexpr juce::uint32 bracketStroke = 0xE0000000;
    static constexpr float bracketWidth = 3.0f;
    /** A bracket runs along 30 % of each side from its corner. */
    static constexpr float bracketReach = 0.3f;

    struct Paint
    {
        juce::Colour fill; // transparent: nothing is filled
        bool brackets = false;
    };

    static Paint For (bool on, bool over, bool down) noexcept;

    /** The four brackets of a w x h button: top left, bottom left, top right,
        bottom right, each an open path of three points rounded to pixels. */
    static std::array<juce::Path, 4> MakeBrackets (int width, int height);

    /** Paints the look of (on, over, down) over the whole of a w x h area. */
    static void Draw (juce::Graphics& g, int width, int height, const std::array<juce::Path, 4>& brackets, bool on, bool over,
                      bool down);

    PickerButtonLook() = delete;
};

} // namespace NORVELL_STUDIO
