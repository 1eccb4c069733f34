#pragma once

#include "catalogue/MiniLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_MINI
{
/** How a picture button paints, decided without a display: its state from
    the toggle and the mouse (pressing wins over hovering), the fill of each
    state per kind of button, and the corner marks of the rectangle and the
    ellipse buttons, and the fixed outlines and marks of the shaped ones. */
class PickerButtonLook
{
public:
    enum State
    {
        idle = 0,
        hover = 1,
        pressed = 2,
        selected = 3,
        selectedHover = 4,
        selectedPressed = 5
    };
    using Marks = std::array<juce::Path, 4>;
    using Kind = vexel_mini_resources::MiniButtonKind;

    static constexpr float plainCorner = 8.0f;
    static constexpr juce::uint32 markFill = 0x40ffffff;
    static constexpr juce::uint32 markStroke = 0xe0000000;
    static constexpr float markStrokeWidth = 2.0f;

    static State StateOf (bool isSelected, bool isDown, bool isOver) noexcept;
    /** The fill, transparent for a state that fills nothing. */
    static juce::Colour FillOf (Kind kind, State state) noexcept;
    /** Set A in the hover state, set B selected and hovered, none otherwise. */
    static bool ShowsMarks (State state) noexcept { return state == hover || state == selectedHover; }

    /** Straight brackets of a rectangle button: set A (hover) or B (selected). */
    static Marks Brackets (int width, int height, bool setA);
    /** Curved arcs of an ellipse button (both sets alike). */
    static Marks Arcs (int width, int height);
    /** A shaped button's outline and marks in button pixels (items 26, 30 to 35, 38 to 40); empty for others. */
    static juce::Path Outline (int id);
    static Marks PathMarks (int id);

    PickerButtonLook() = delete;
};

} // namespace NORVELL_MINI
