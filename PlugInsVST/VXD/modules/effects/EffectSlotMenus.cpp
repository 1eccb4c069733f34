/*
 * Turns the slot table's offered kinds into menu items whose ids carry the kind code, so a choice
 * decodes by subtracting the base.
 */
#include "EffectSlotMenus.h"

#include "EffectKnobTable.h"
#include "EffectMenuTarget.h"
#include "EffectSlotTable.h"

#include "VXD/modules/ModuleKind.h"

namespace NORVELL_VEXEL
{
void BuildEffectTypeMenu (int channel, int currentKind, EffectMenuTarget& menu, int itemIdBase)
{
    for (const int kind : EffectSlotTable::GetOfferedKinds (channel))
        menu.AddItem (itemIdBase + kind, GetEffectShortName (kind), true, kind == currentKind);
}

void BuildEffectSlotMenu (int channel, int currentKind, bool enabled, EffectMenuTarget& menu, int itemIdBase)
{
    if (currentKind == ModuleKinds::bypass)
    {
        BuildEffectTypeMenu (channel, currentKind, menu, itemIdBase);
        return;
    }
    // Shares its base with the kind items, so its offset must differ from the code of each kind
    // offered.
    menu.AddItem (itemIdBase + effectSlotToggleItem, enabled ? "Disable" : "Enable", true, false);
    menu.BeginSubMenu ("Change");
    BuildEffectTypeMenu (channel, currentKind, menu, itemIdBase);
    menu.EndSubMenu();
}

} // namespace NORVELL_VEXEL
