/*
 * Supplies BuildPages with a switch's tab names, a maker of switch pages and a lookup of records
 * by index.
 */
#include "SwitchParametersTabbedComponent.h"

#include "ControlEditorRules.h"
#include "ControlKind.h"
#include "HWControl.h"
#include "SwitchParametersComponent.h"

namespace NORVELL_STUDIO
{
void SwitchParametersTabbedComponent::RebuildTabs()
{
    // Without a control there is no id or record count to name tabs from.
    HWControl* shown = GetControl();
    if (shown == nullptr)
        return;
    BuildPages (ControlEditorRules::GetTabNames (switchKind, shown->GetId(), shown->GetRecordCount()),
                [&] (int) { return new SwitchParametersComponent (document, *shown); },
                [&] (int i) { return shown->GetRecord (i); });
}

} // namespace NORVELL_STUDIO
