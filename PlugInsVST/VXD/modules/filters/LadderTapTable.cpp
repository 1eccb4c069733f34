#include "LadderTapTable.h"

namespace NORVELL_VEXEL
{
namespace
{
// Factors of (saturated input, stage 1, stage 2, stage 3, stage 4).
constexpr float rows[LadderTapTable::typeCount][LadderTapTable::tapCount] {
    { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },
    { 0.0f, 2.0f, -3.0f, 0.0f, 0.0f },
    { 0.0f, 0.0f, 4.0f, -8.0f, 4.0f },
    { 1.0f, -2.0f, 1.0f, 0.0f, 0.0f },
    { 1.0f, -4.0f, 6.0f, -4.0f, 1.0f },
    { 1.0f, -1.0f, 0.0f, 0.0f, 0.0f },
    { 0.0f, 1.0f, -1.0f, 0.0f, 0.0f },
};
} // namespace

const float* LadderTapTable::GetRow (int type) noexcept
{
    return rows[type >= 0 && type < typeCount ? type : 0];
}

} // namespace NORVELL_VEXEL
