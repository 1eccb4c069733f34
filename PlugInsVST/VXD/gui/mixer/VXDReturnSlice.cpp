/*
 * Sets the base strip up with one effect slot, at the first return's index plus the return number,
 * and extends Refresh to set the fader from the volume parameter.
 */
#include "VXDReturnSlice.h"

#include "MixerStripParameters.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
VXDReturnSlice::VXDReturnSlice (NJGuiInterface* gui, FXSelectorListener* selector, int returnNumber)
    : VXDSlice (gui, selector, MixerStripParameters::firstReturnStrip + returnNumber, 1)
{
}

void VXDReturnSlice::Refresh (NorvellPreset* kit)
{
    VXDSlice::Refresh (kit);
    if (GetGuiInterface() != nullptr)
        SetVolume (GetGuiInterface()->GetParameter (MixerStripParameters::Volume (GetStripIndex())));
}

} // namespace NORVELL_VEXEL
