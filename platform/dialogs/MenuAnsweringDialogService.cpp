#include "MenuAnsweringDialogService.h"

#include <cstdio>

namespace platform
{
int MenuAnsweringDialogService::FindItem (const juce::PopupMenu& menu, const juce::String& text)
{
    int startsWith = 0;
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
    {
        const auto& item = items.getItem();
        if (item.subMenu != nullptr || item.isSeparator || item.itemID == 0 || ! item.isEnabled)
            continue;
        if (item.text.equalsIgnoreCase (text))
            return item.itemID;
        if (startsWith == 0 && item.text.startsWithIgnoreCase (text))
            startsWith = item.itemID;
    }
    return startsWith;
}

int MenuAnsweringDialogService::ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options&)
{
    if (answers.empty())
    {
        std::fprintf (stderr, "Vexel: menu dismissed\n");
        return 0;
    }
    const juce::String text = answers.front();
    answers.pop_front();
    const int id = FindItem (menu, text);
    std::fprintf (stderr, "Vexel: menu answered \"%s\": item %d\n", text.toRawUTF8(), id);
    return id;
}

} // namespace platform
