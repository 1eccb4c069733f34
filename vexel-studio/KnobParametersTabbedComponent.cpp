/*
 * Builds one knob page per tab name for the shown control, pairing page i with record i.
 */
#include "KnobParametersTabbedComponent.h"

#include "ControlEditorRules.h"
#include "ControlKind.h"
#include "HWControl.h"
#include "KnobParametersComponent.h"

namespace NORVELL_STUDIO
{
void KnobParametersTabbedComponent::RebuildTabs()
{
    HWControl* shown = GetControl();
    if (shown == nullptr)
        return;
    // The lambdas can capture by reference because BuildPages finishes calling them before it
    // returns.
    BuildPages (ControlEditorRules::GetTabNames (knobKind, shown->GetId(), shown->GetRecordCount()),
                [&] (int) { return new KnobParametersComponent (document, *shown); },
                [&] (int i) { return shown->GetRecord (i); });
}

} // namespace NORVELL_STUDIO
