/*
 * Copies the mute and solo parameters of the tracks into the registered handlers, on request
 * rather than by listening.
 */
#include "VXDMuteSoloButtonHandlerOwner.h"

#include "VXDMuteSoloButtonHandler.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
void VXDMuteSoloButtonHandlerOwner::SetHandler (int track, VXDMuteSoloButtonHandler* handler) noexcept
{
    // Out-of-range tracks are ignored. The slot is a bare pointer, so clear it with null before
    // its handler is destroyed.
    if (track >= 0 && track < trackCount)
        handlers[(size_t) track] = handler;
}

VXDMuteSoloButtonHandler* VXDMuteSoloButtonHandlerOwner::GetHandler (int track) const noexcept
{
    return track >= 0 && track < trackCount ? handlers[(size_t) track] : nullptr;
}

void VXDMuteSoloButtonHandlerOwner::UpdateMuteSoloButtons (int value)
{
    // Kept before the editor check, so it is stored even when no button can be updated.
    updateValue = value;
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    for (int t = 0; t < trackCount; ++t)
        if (VXDMuteSoloButtonHandler* handler = handlers[(size_t) t])
        {
            handler->SetMuted (gui->GetParameter (ParameterIds::trackMute + t) != 0.0f);
            handler->SetSoloed (gui->GetParameter (ParameterIds::trackSolo + t) != 0.0f);
        }
}

} // namespace NORVELL_VEXEL
