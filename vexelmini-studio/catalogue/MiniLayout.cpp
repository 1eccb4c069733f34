/*
 * Holds the fixed table of button boxes and two ways into it, by row and by item id. The two
 * numbers differ: row 0 is item 59, and item 0 sits in row 2. Both lookups hand out the constant
 * table's own entries, so the reference or pointer stays valid while the program runs.
 */
#include "MiniLayout.h"

namespace vexel_mini_resources
{
namespace
{
using K = MiniButtonKind;

// Neighbours are 56 or 57 pixels apart (66, 122, 178, then 235), so no single whole-number spacing
// gives these values.
constexpr int stepX[16] = { 66, 122, 178, 235, 291, 348, 405, 461, 517, 573, 630, 686, 742, 799, 855, 912 };
// Meant for ids 60 to 67: 60 gives 66, and 67 gives 66 + 114 * 7 = 864.
constexpr int padX (int id) { return 66 + 114 * (id - 60); }

// A new row needs miniButtonCount raised with it: too many rows do not compile, while too few
// leave zeroed entries with id 0. Boxes may overlap, as those of 38 and 40 do with knob 54.
constexpr MiniButtonBox buttons[miniButtonCount] = {
    { 59, K::plain, 314, 120, 204, 130 },
    { 20, K::round, 68, 160, 49, 47 },
    { 0, K::plain, stepX[0], 390, 40, 51 },
    { 1, K::plain, stepX[1], 390, 40, 51 },
    { 2, K::plain, stepX[2], 390, 40, 51 },
    { 3, K::plain, stepX[3], 390, 40, 51 },
    { 4, K::plain, stepX[4], 390, 40, 51 },
    { 5, K::plain, stepX[5], 390, 40, 51 },
    { 6, K::plain, stepX[6], 390, 40, 51 },
    { 7, K::plain, stepX[7], 390, 40, 51 },
    { 8, K::plain, stepX[8], 390, 40, 51 },
    { 9, K::plain, stepX[9], 390, 40, 51 },
    { 10, K::plain, stepX[10], 390, 40, 51 },
    { 11, K::plain, stepX[11], 390, 40, 51 },
    { 12, K::plain, stepX[12], 390, 40, 51 },
    { 13, K::plain, stepX[13], 390, 40, 51 },
    { 14, K::plain, stepX[14], 390, 40, 51 },
    { 15, K::plain, stepX[15], 390, 40, 51 },
    { 16, K::plain, 66, 295, 40, 51 },
    { 17, K::plain, 117, 295, 40, 51 },
    { 18, K::plain, 179, 295, 40, 51 },
    { 19, K::plain, 244, 295, 40, 51 },
    { 21, K::plain, 142, 158, 40, 51 },
    { 22, K::plain, 193, 159, 40, 51 },
    { 23, K::plain, 244, 158, 40, 51 },
    { 24, K::plain, 67, 56, 52, 51 },
    { 25, K::plain, 141, 56, 52, 51 },
    { 26, K::path, 214, 56, 64, 51 },
    { 27, K::plain, 743, 334, 40, 28 },
    { 28, K::plain, 348, 288, 40, 28 },
    { 29, K::plain, 348, 327, 40, 28 },
    { 30, K::path, 533, 125, 52, 34 },
    { 31, K::path, 533, 168, 52, 34 },
    { 32, K::path, 533, 210, 52, 34 },
    { 33, K::path, 602, 125, 53, 34 },
    { 34, K::path, 602, 168, 52, 34 },
    { 35, K::path, 602, 210, 52, 34 },
    { 36, K::plain, 461, 334, 40, 28 },
    { 37, K::plain, 517, 334, 40, 28 },
    { 38, K::path, 790, 220, 51, 51 },
    { 39, K::path, 738, 238, 52, 41 },
    { 40, K::path, 688, 181, 50, 87 },
    { 47, K::knob, 636, 33, 58, 58 },
    { 48, K::knob, 310, 33, 58, 58 },
    { 49, K::knob, 890, 57, 66, 66 },
    { 50, K::knob, 890, 156, 66, 66 },
    { 51, K::knob, 890, 255, 66, 66 },
    { 52, K::knob, 667, 284, 58, 58 },
    { 53, K::knob, 801, 284, 58, 58 },
    { 54, K::knob, 707, 125, 114, 114 },
    { 60, K::plain, padX (60), 464, 87, 87 },
    { 61, K::plain, padX (61), 464, 87, 87 },
    { 62, K::plain, padX (62), 464, 87, 87 },
    { 63, K::plain, padX (63), 464, 87, 87 },
    { 64, K::plain, padX (64), 464, 87, 87 },
    { 65, K::plain, padX (65), 464, 87, 87 },
    { 66, K::plain, padX (66), 464, 87, 87 },
    { 67, K::plain, padX (67), 464, 87, 87 },
};
} // namespace

const MiniButtonBox& GetMiniButton (int index)
{
    // An index outside 0 to 57, such as -1 or 58, gives row 0, so a loop must stop at
    // miniButtonCount itself.
    return buttons[index >= 0 && index < miniButtonCount ? index : 0];
}

const MiniButtonBox* FindMiniButton (int id)
{
    for (const auto& button : buttons)
        if (button.id == id)
            return &button;
    // Reached for ids in the gaps too, such as 41 to 46.
    return nullptr;
}

} // namespace vexel_mini_resources
