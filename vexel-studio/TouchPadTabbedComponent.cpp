/*
 * Rebuilds the touch pad's tabs by giving BuildPages the tab names, a page maker and a lookup from
 * index to record; without a control, it does nothing.
 */
#include "TouchPadTabbedComponent.h"

#include "ControlEditorRules.h"
#include "ControlKind.h"
#include "HWControl.h"
#include "TouchPadComponent.h"

namespace NORVELL_STUDIO
{
void TouchPadTabbedComponent::RebuildTabs()
{
    HWControl* shown = GetControl();
    if (shown == nullptr)
        return;
    BuildPages (ControlEditorRules::GetTabNames (touchPadKind, shown->GetId(), shown->GetRecordCount()),
                [&] (int) { return new TouchPadComponent (document, *shown); },
                [&] (int i) { return shown->GetRecord (i); });
}

} // namespace NORVELL_STUDIO
