#pragma once

#include "VXDMainPanel.h"

namespace NORVELL_VEXEL
{
/** The small controller's panel (888 x 559): its pad section lies over the
    others, as the unit's pads span its whole body. */
class VXDVexelMiniMainPanel : public VXDMainPanel
{
public:
    explicit VXDVexelMiniMainPanel (const ContentServices& services);
};

} // namespace NORVELL_VEXEL
