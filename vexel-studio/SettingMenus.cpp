/*
 * Builds a menu's items for the link state it is given. Nothing is remembered between calls, so a
 * change of state shows only when GetItems is called again.
 */
#include "SettingMenus.h"

namespace NORVELL_STUDIO
{
std::vector<SettingMenus::Item> SettingMenus::GetItems (int menu, bool connected, bool updateOnly)
{
    // Left at its defaults, an item has id 0, which marks a separator.
    const Item separator;
    if (menu == fileMenu)
        return { { openItem, "Open...", true }, separator, { saveItem, "Save", true }, { saveAsItem, "Save As...", true },
                 separator, { aboutItem, "About", true } };
    if (menu != actionMenu)
        return {};
    // A controller in its firmware loader can only be updated.
    if (updateOnly)
        return { { updateItem, "Update Vexel Controller", true } };
    // Connect and disconnect share one place, so just the one that applies is offered.
    const Item connection = connected ? Item { disconnectItem, "Disconnect to Vexel Controller", true }
                                      : Item { connectItem, "Connect to Vexel Controller", true };
    // Without a connection the commands that need it stay listed but disabled.
    return { connection,
             separator,
             { sendItem, "Send to Vexel Controller", connected },
             separator,
             { updateItem, "Update Vexel Controller", connected },
             separator,
             { calibrateItem, "Calibrate Pads", connected },
             { restoreItem, "Restore Factory Calibration", connected } };
}

} // namespace NORVELL_STUDIO
