#pragma once

#include "VXDSlice.h"

namespace NORVELL_VEXEL
{
/** A return's strip (16 or 17): fader, meters and its one effect slot. */
class VXDReturnSlice : public VXDSlice
{
public:
    VXDReturnSlice (NJGuiInterface* gui, FXSelectorListener* selector, int returnNumber);

    void Refresh (NorvellPreset* kit) override;
};

} // namespace NORVELL_VEXEL
