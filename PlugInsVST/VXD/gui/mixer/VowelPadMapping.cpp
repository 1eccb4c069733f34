#include "VowelPadMapping.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
float VowelPadMapping::PixelToValueX (float px) noexcept { return std::clamp ((px - 7.0f) / 121.0f, 0.0f, 1.0f); }

float VowelPadMapping::PixelToValueY (float py) noexcept { return std::clamp ((py + 11.0f) / 121.0f, 18.0f / 121.0f, 103.0f / 121.0f); }

bool VowelPadMapping::ReportIsFor (uint32_t addressWord, int strip, int slot) noexcept
{
    const int track = (int) (addressWord & 0xffu), index = (int) ((addressWord >> 8) & 0xffu);
    if (track != 0)
        return track - 1 == strip && index == slot;
    // Global effects: 0 / 1 the master's, 2 / 3 the returns'.
    return (strip == 16 && index - 2 == slot) || (strip == 18 && index == slot);
}

} // namespace NORVELL_VEXEL
