/*
 * Supplies BuildPages with a pad's tab names, a maker of pages and a lookup of records, the last
 * two working by page index.
 */
#include "PadParametersTabbedComponent.h"

#include "ControlEditorRules.h"
#include "ControlKind.h"
#include "HWControl.h"
#include "PadParametersComponent.h"

namespace NORVELL_STUDIO
{
void PadParametersTabbedComponent::RebuildTabs()
{
    // Without a control there are no names or records to build from.
    HWControl* shown = GetControl();
    if (shown == nullptr)
        return;
    BuildPages (ControlEditorRules::GetTabNames (padKind, shown->GetId(), shown->GetRecordCount()),
                [&] (int i) { return new PadParametersComponent (document, *shown, i == ControlEditorRules::pressurePage); },
                [&] (int i) { return shown->GetRecord (i); }); // page 4 is the pad's select record
}

} // namespace NORVELL_STUDIO
