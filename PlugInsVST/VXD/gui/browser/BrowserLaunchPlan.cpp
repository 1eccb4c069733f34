/*
 * Maps the closed window's outcome to a single action, leaving the caller to carry it out.
 */
#include "BrowserLaunchPlan.h"

namespace NORVELL_VEXEL
{
BrowserLaunchPlan::Action BrowserLaunchPlan::After (int page, bool confirmed, int index, int previewIndex, bool hasFile) noexcept
{
    switch (page)
    {
        case projectPage: return confirmed && index >= 0 ? Action::loadProject : Action::none;
        case kitPage: return confirmed && index >= 0 ? Action::loadKit : Action::none;
        case instrumentPage:
            // The only page that acts on a cancel, since auditioning may have changed the slot's
            // instrument.
            if (! confirmed || index < 0)
                return Action::restoreInstrument;
            // The auditioned instrument is already in the slot.
            return index == previewIndex ? Action::none : Action::loadInstrument;
        // The disk page goes by the file alone and ignores the row index.
        case diskPage: return confirmed && hasFile ? Action::loadSample : Action::none;
        default: return Action::none;
    }
}

} // namespace NORVELL_VEXEL
