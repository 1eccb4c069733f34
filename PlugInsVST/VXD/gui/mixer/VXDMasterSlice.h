#pragma once

#include "VXDSlice.h"

namespace NORVELL_VEXEL
{
/** The master strip (18): the main volume, the main meters and the two master effects. */
class VXDMasterSlice : public VXDSlice
{
public:
    VXDMasterSlice (NJGuiInterface* gui, FXSelectorListener* selector);

    void Refresh (NorvellPreset* kit) override;
};

} // namespace NORVELL_VEXEL
