/*
 * Supplies what the picture buttons draw with. A button derives its state with StateOf and gets
 * the matching colour from FillOf. Its marks come either from its size, through Brackets or Arcs,
 * or from fixed path texts found by item id, through PathMarks, with Outline giving the shape to
 * fill. The computed marks and the shared block marks run top left, bottom left, top right, bottom
 * right, and nothing is cached between calls.
 */
#include "PickerButtonLook.h"

#include <cmath>

namespace NORVELL_MINI
{
namespace
{
// Rounds to whole pixels: 0.3 of 51 is 15.3 and gives 15.
int Proportion (int size, float f)
{
    return juce::roundToInt ((float) size * f);
}

juce::Path Polyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    bool first = true;
    for (const auto p : points)
    {
        // The first point must open the sub-path, or the line would start from the origin.
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
    return path;
}

juce::Path FromText (const char* text)
{
    juce::Path path;
    path.restoreFromString (text);
    return path;
}

// The texts are parsed at each request. An empty marks list in the table leaves all four pointers
// null, which makes PathMarks use the block's marks.
struct Shape
{
    int id;
    const char* outline;
    const char* marks[4]; // null: the block's shared marks
};

// Outlines and marks in the path text of the toolkit (m move, l line, q quadratic, z close).
constexpr Shape shapes[] = {
    { 26, "m 0 0 l 50 0 l 62 25 l 50 50 l 0 50 z", { "m 1 15 l 1 1 l 15 1", "m 1 35 l 1 50 l 15 50", "m 31 1 l 50 1 l 57 15", "m 35 50 l 50 50 l 57 35" } },
    { 30, "m 0 0 l 43 0 q 51 0 51 5 l 51 33 q 51 34 49 34 l 4 34 q 0 34 0 30 l 0 10 q 2 2 10 0 z", {} },
    { 31, "m 0 0 l 43 0 q 51 0 51 5 l 51 33 q 51 34 49 34 l 4 34 q 0 34 0 30 l 0 4 q 0 0 4 0 z", {} },
    { 32, "m 0 0 l 43 0 q 51 0 51 5 l 51 33 q 51 34 49 34 l 10 34 q 3 32 0 27 l 0 4 q 0 0 4 0 z", {} },
    { 33, "m 0 0 l 41 0 q 49 2 51 10 l 51 33 q 51 34 49 34 l 4 34 q 0 34 0 30 l 0 4 q 0 0 4 0 z", {} },
    { 34, "m 0 0 l 43 0 q 51 0 51 3 l 51 33 q 51 34 49 34 l 4 34 q 0 34 0 30 l 0 4 q 0 0 4 0 z", {} },
    { 35, "m 0 0 l 43 0 q 51 0 51 3 l 51 27 q 49 32 44 34 l 4 34 q 0 34 0 30 l 0 4 q 0 0 4 0 z", {} },
    { 38, "m 1 21 q 15 13 26 0 l 47 16 q 32 36 9 45 z",
      { "m 5 30 l 2 22 q 12 16 8 17", "m 8 37 l 12 45 q 20 42 22 39", "m 19 9 q 23 6 27 1 l 35 6", "m 40 10 q 47 15 49 16 l 41 23" } },
    { 39, "m 8 9 l 42 8 l 48 33 q 18 39 2 33 z",
      { "m 6 18 l 9 10 q 14 10 18 10", "m 4 25 l 2 33 q 7 35 13 35", "m 30 10 q 35 10 41 9 l 44 17", "m 37 35 q 39 36 48 32 l 46 24" } },
    { 40, "m 0 54 q 12 74 37 83 l 47 61 q 31 54 21 40 z",
      { "m 14 44 l 21 40 q 18 38 26 45", "m 7 49 l 0 54 q 2 57 7 62", "m 40 57 q 41 58 46 61 l 43 69", "m 27 79 q 35 85 36 82 l 39 76" } },
};

// Null for an id without a row, which callers must check before reading the shape.
const Shape* FindShape (int id)
{
    for (const auto& shape : shapes)
        if (shape.id == id)
            return &shape;
    return nullptr;
}

// The marks the block of items 30 to 35 shares.
constexpr const char* blockMarks[4] = { "m 1 11 l 1 1 l 11 1", "m 1 23 l 1 33 l 11 33", "m 41 1 l 51 1 l 51 11", "m 41 33 l 51 33 l 51 23" };
} // namespace

// Pressed is tested before hover because the mouse is normally over a button while it is held
// down.
PickerButtonLook::State PickerButtonLook::StateOf (bool isSelected, bool isDown, bool isOver) noexcept
{
    if (isSelected)
        return isDown ? selectedPressed : isOver ? selectedHover : selected;
    return isDown ? pressed : isOver ? hover : idle;
}

juce::Colour PickerButtonLook::FillOf (Kind kind, State state) noexcept
{
    switch (state)
    {
        case idle: return juce::Colours::transparentBlack;
        case hover: return juce::Colour (0x20ffffffu);
        case pressed: return juce::Colour (0x40ffffffu);
        // The kind matters only in this state: round and knob buttons get a denser tint than the
        // others. Hovering or pressing a selected button thins it to 0x40 for both.
        case selected: return juce::Colour (kind == Kind::round || kind == Kind::knob ? 0x80ff8080u : 0x60ff8080u);
        case selectedHover:
        case selectedPressed: return juce::Colour (0x40ff8080u);
    }
    return juce::Colours::transparentBlack;
}

// The marks lie one pixel inside the bounds, with arms reaching 30% in from each corner. For 50 by
// 50 they end at 15 and 35; setA lengthens only the top-left mark, whose arms then end at 16.
PickerButtonLook::Marks PickerButtonLook::Brackets (int w, int h, bool setA)
{
    using P = juce::Point<float>;
    const float w3 = (float) Proportion (w, 0.3f), w7 = (float) Proportion (w, 0.7f);
    const float h3 = (float) Proportion (h, 0.3f), h7 = (float) Proportion (h, 0.7f);
    const float W = (float) w, H = (float) h;
    const float grow = setA ? 1.0f : 0.0f;
    return { Polyline ({ P (w3 + grow, 1), P (1, 1), P (1, h3 + grow) }), Polyline ({ P (1, h7), P (1, H - 1), P (w3, H - 1) }),
             Polyline ({ P (w7, 1), P (W - 1, 1), P (W - 1, h3) }), Polyline ({ P (W - 1, h7), P (W - 1, H - 1), P (w7, H - 1) }) };
}

// Each curve bends towards its corner through a control point 8% in. For 100 by 100 the first runs
// from (30, 0) by way of (8, 8) to (0, 30), with its ends on the bounds themselves.
PickerButtonLook::Marks PickerButtonLook::Arcs (int w, int h)
{
    const auto arc = [] (float x1, float y1, float cx, float cy, float x2, float y2) {
        juce::Path path;
        path.startNewSubPath (x1, y1);
        path.quadraticTo (cx, cy, x2, y2);
        return path;
    };
    const auto pw = [w] (float f) { return (float) Proportion (w, f); };
    const auto ph = [h] (float f) { return (float) Proportion (h, f); };
    const float W = (float) w, H = (float) h;
    return { arc (pw (0.3f), 0, pw (0.08f), ph (0.08f), 0, ph (0.3f)), arc (0, ph (0.7f), pw (0.08f), ph (0.92f), pw (0.3f), H),
             arc (pw (0.7f), 0, pw (0.92f), ph (0.08f), W, ph (0.3f)), arc (W, ph (0.7f), pw (0.92f), ph (0.92f), pw (0.7f), H) };
}

// An id without a shape gives an empty path, which draws nothing.
juce::Path PickerButtonLook::Outline (int id)
{
    const Shape* shape = FindShape (id);
    return shape != nullptr ? FromText (shape->outline) : juce::Path();
}

PickerButtonLook::Marks PickerButtonLook::PathMarks (int id)
{
    Marks marks;
    const Shape* shape = FindShape (id);
    if (shape == nullptr)
        return marks;
    // The fallback works mark by mark, by the same index, so blockMarks must keep the order of the
    // table's marks. An unknown id has already returned with its marks empty.
    for (size_t i = 0; i < marks.size(); ++i)
        marks[i] = FromText (shape->marks[i] != nullptr ? shape->marks[i] : blockMarks[i]);
    return marks;
}

} // namespace NORVELL_MINI
