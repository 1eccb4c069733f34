#include "ToolbarEvents.h"

namespace NORVELL_VEXEL
{
ToolbarEvents::ScreenButton ToolbarEvents::LitBySlide (int screen, int open) noexcept
{
    if (screen == 1)
        return open != 0 ? top : center;
    if (screen == 2)
        return open != 0 ? bottom : center;
    return none;
}

bool ToolbarEvents::MasterLevels (const uint32_t* words, int wordCount, int8_t& left, int8_t& right) noexcept
{
    // Entries of two bytes, two to a word after the header, the low half first.
    const int word = 1 + masterEntry / 2;
    if (words == nullptr || wordCount <= word)
        return false;
    const uint32_t half = (masterEntry % 2 == 0) ? (words[word] & 0xffffu) : (words[word] >> 16);
    left = (int8_t) (uint8_t) (half & 0xffu);
    right = (int8_t) (uint8_t) (half >> 8);
    return true;
}

bool ToolbarEvents::FlashesClockOut (uint32_t header, float clockMode) noexcept
{
    return (int) clockMode == sendClockMode && (int) ((header >> 16) & 0xffu) == tapLight;
}

} // namespace NORVELL_VEXEL
