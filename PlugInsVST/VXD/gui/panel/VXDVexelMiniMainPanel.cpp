#include "VXDVexelMiniMainPanel.h"

#include "VXDInstrumentSelectSection.h"

namespace NORVELL_VEXEL
{
VXDVexelMiniMainPanel::VXDVexelMiniMainPanel (const ContentServices& services) : VXDMainPanel (services, 1)
{
    if (select != nullptr)
        select->toFront (false);
}

} // namespace NORVELL_VEXEL
