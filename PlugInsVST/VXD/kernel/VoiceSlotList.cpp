#include "VoiceSlotList.h"

namespace NORVELL_VEXEL
{
void VoiceSlotList::Init (KernelGlobals* listOwner) noexcept
{
    owner = listOwner;
    head = -1;
    releaseMarker = -1;
    tail = -1;
    linkedCount = 0;
    linkedReleasedCount = 0;
    for (auto& mask : trackMasks)
        mask = 0;
    for (auto& entry : entries)
        entry = Entry();
}

uint16_t VoiceSlotList::GetTrackMask (int trackSlot) const noexcept
{
    return trackSlot >= 0 && trackSlot < 16 ? trackMasks[trackSlot] : 0;
}

} // namespace NORVELL_VEXEL
