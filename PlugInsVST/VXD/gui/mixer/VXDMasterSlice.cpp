/*
 * Sets the base strip up with the master's index and two effect slots, and extends Refresh to set
 * the fader from the volume parameter.
 */
#include "VXDMasterSlice.h"

#include "MixerStripParameters.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
VXDMasterSlice::VXDMasterSlice (NJGuiInterface* gui, FXSelectorListener* selector) : VXDSlice (gui, selector, MixerStripParameters::masterStrip, 2) {}

void VXDMasterSlice::Refresh (NorvellPreset* kit)
{
    VXDSlice::Refresh (kit);
    if (GetGuiInterface() != nullptr)
        SetVolume (GetGuiInterface()->GetParameter (MixerStripParameters::Volume (GetStripIndex())));
}

} // namespace NORVELL_VEXEL
