#pragma once

namespace NORVELL_VEXEL
{
class EffectMenuTarget;

/** The menus that choose a slot's effect kind and switch it: one item per kind
    the channel's slots offer, in the order of the slot table, with id
    `itemIdBase` + kind code and the kind's short name, the current kind ticked. */
void BuildEffectTypeMenu (int channel, int currentKind, EffectMenuTarget& menu, int itemIdBase);

/** An empty slot (kind 22) gets the kind items alone; any other slot an item
    `itemIdBase` + 1, "Disable" while the slot is enabled and "Enable" while it
    is not, then a sub-menu "Change" holding the kind items. */
void BuildEffectSlotMenu (int channel, int currentKind, bool enabled, EffectMenuTarget& menu, int itemIdBase);

/** The id of the slot menu's enable or disable item, relative to its base. */
inline constexpr int effectSlotToggleItem = 1;

} // namespace NORVELL_VEXEL
