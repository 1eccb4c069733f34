/*
 * Unpacks a light message into an id and an on state, then maps that id to the panel section that
 * shows it, with `none` for ids outside the table.
 */
#include "PanelLightTable.h"

namespace NORVELL_VEXEL
{
std::optional<PanelLightTable::Light> PanelLightTable::Decode (const int32_t* words, int wordCount) noexcept
{
    if (words == nullptr || wordCount < 1)
        return std::nullopt;
    const auto word = (uint32_t) words[0];
    Light light;
    // The word 0x01240000 gives id 36, lit; an id byte of 0xff becomes -1, which ShowerOf answers
    // with `none`.
    light.id = (int) (int8_t) ((word >> 16) & 0xff);
    light.on = (word >> 24) != 0;
    return light;
}

PanelLightTable::Shower PanelLightTable::ShowerOf (int id) noexcept
{
    if (id >= firstStep && id <= lastStep)
        return Shower::stepStrip;
    // Pattern ids 16-31 and bank ids 32-35 adjoin, so one range covers both; moving either block
    // would break this test.
    if ((id >= firstPattern && id <= lastBank) || id == patternRecallButton)
        return Shower::patternRecall;
    if (id == pageForward || id == pageBack || id == eraseButton)
        return Shower::sequencerSection;
    if (id == soloMode || id == muteMode || (id >= firstPad && id <= lastPad))
        return Shower::instrumentSelect;
    if ((id >= 41 && id <= 43) || (id >= 92 && id <= 94))
        return Shower::livePad;
    if (id == tapButton)
        return Shower::mainSection;
    if (id == playPause)
        return Shower::transport;
    if (id == 69 || id == 70 || id == 71 || id == 91)
        return Shower::smallStepButtons;
    return Shower::none;
}

} // namespace NORVELL_VEXEL
