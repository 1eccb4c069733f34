#pragma once

#include "VXDMainPanel.h"

namespace NORVELL_VEXEL
{
class VXDVexelMiniSequencerStepButtons;

/** The small controller's panel (888 x 559): its pad section lies over the
    others, as the unit's pads span its whole body. Its step keys have four
    mode keys of their own. */
class VXDVexelMiniMainPanel : public VXDMainPanel
{
public:
    explicit VXDVexelMiniMainPanel (const ContentServices& services);
    ~VXDVexelMiniMainPanel() override;

    VXDVexelMiniSequencerStepButtons* GetStepModeKeys() const noexcept { return stepModes.get(); }

private:
    std::unique_ptr<VXDVexelMiniSequencerStepButtons> stepModes;
};

} // namespace NORVELL_VEXEL
