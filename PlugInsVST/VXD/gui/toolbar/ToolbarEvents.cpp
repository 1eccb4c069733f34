/*
 * Stateless tests that turn slide positions and event words into what the toolbar shows.
 */
#include "ToolbarEvents.h"

#include "VXD/gui/mixer/MixerMeterReport.h"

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
    return MixerMeterReport::Read (words, wordCount, MixerMeterReport::masterEntry, left, right);
}

bool ToolbarEvents::FlashesClockOut (uint32_t header, float clockMode) noexcept
{
    // Bits 16 to 23 of the header carry the light's number: 0x00310000 gives 0x31, which is 49.
    return (int) clockMode == sendClockMode && (int) ((header >> 16) & 0xffu) == tapLight;
}

} // namespace NORVELL_VEXEL
