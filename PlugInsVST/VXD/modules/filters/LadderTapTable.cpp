/*
 * Holds the factors that mix a ladder's input and stage outputs, and picks a row by type.
 */
#include "LadderTapTable.h"

namespace NORVELL_VEXEL
{
// A steady input makes all stages equal to it, so a row's sum is its gain at 0 Hz: 1, 1, -1, then
// 0 for the rest.
const float LadderTapTable::rows[typeCount][tapCount] {
    { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },
    { 0.0f, 2.0f, -3.0f, 0.0f, 0.0f },
    { 0.0f, 0.0f, 4.0f, -8.0f, 4.0f },
    { 1.0f, -2.0f, 1.0f, 0.0f, 0.0f },
    { 1.0f, -4.0f, 6.0f, -4.0f, 1.0f },
    { 1.0f, -1.0f, 0.0f, 0.0f, 0.0f },
    { 0.0f, 1.0f, -1.0f, 0.0f, 0.0f },
};

const float* LadderTapTable::GetRow (int type) noexcept
{
    return rows[type >= 0 && type < typeCount ? type : 0];
}

} // namespace NORVELL_VEXEL
