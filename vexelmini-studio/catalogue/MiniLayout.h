#pragma once

// Where each control of the small controller lies on its picture (1020 x 617),
// and the kind of button laid over it: the program's picture and the picture
// tool draw from this one table. Plain data, no toolkit.
namespace vexel_mini_resources
{
enum class MiniButtonKind
{
    plain, // a rounded rectangle with straight corner brackets
    round, // "Select": an ellipse with curved corner arcs
    knob,  // the eight knobs: as round
    path   // an outline of its own with four corner marks
};

struct MiniButtonBox
{
    int id;
    MiniButtonKind kind;
    int x, y, width, height;
};

constexpr int miniPictureWidth = 1020;
constexpr int miniPictureHeight = 617;
constexpr int miniButtonCount = 58;

/** The buttons in the order the picture makes them: the touch pad, "Select",
    items 0 to 40 without 20, the knobs 47 to 54, the pads 60 to 67. */
const MiniButtonBox& GetMiniButton (int index);
/** The button of item `id`, null when the item has none. */
const MiniButtonBox* FindMiniButton (int id);

} // namespace vexel_mini_resources
