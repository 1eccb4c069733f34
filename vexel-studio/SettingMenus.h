#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_STUDIO
{
/** The main view's two menus, "File" and "Action", as they stand for the
    link's state: connected, or only able to update the firmware. */
class SettingMenus
{
public:
    static constexpr int fileMenu = 0;
    static constexpr int actionMenu = 1;

    enum FileItem
    {
        openItem = 1,
        saveItem = 2,
        saveAsItem = 3,
        aboutItem = 4,
    };

    enum ActionItem
    {
        sendItem = 2,
        updateItem = 3,
        connectItem = 4,
        disconnectItem = 5,
        calibrateItem = 6,
        restoreItem = 7,
    };

    struct Item
    {
        int id = 0; // 0: a separator
        juce::String text;
        bool enabled = true;
        bool operator== (const Item&) const = default;
    };

    static juce::StringArray GetNames() { return { "File", "Action" }; }
    static std::vector<Item> GetItems (int menu, bool connected, bool updateOnly);

    SettingMenus() = delete;
};

} // namespace NORVELL_STUDIO
