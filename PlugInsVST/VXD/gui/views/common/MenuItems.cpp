/*
 * Keeps a menu as plain data and turns it into a JUCE popup in Build, which Show calls first;
 * submenus are added by recursion, so they can nest.
 */
#include "MenuItems.h"

#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace
{
void AddTo (juce::PopupMenu& menu, const std::vector<MenuItems::Item>& items)
{
    for (const MenuItems::Item& item : items)
    {
        if (! item.submenu.empty())
        {
            juce::PopupMenu sub;
            AddTo (sub, item.submenu);
            menu.addSubMenu (item.text, sub);
        }
        else
            menu.addItem (item.id, item.text, true, item.ticked);
    }
}
} // namespace

std::vector<int> MenuItems::Ids() const
{
    std::vector<int> ids;
    for (const Item& item : items)
        ids.push_back (item.id);
    return ids;
}

int MenuItems::TickedId() const
{
    // Looks at the top level only, so a tick inside a submenu still gives 0; the first of several
    // ticks wins.
    for (const Item& item : items)
        if (item.ticked)
            return item.id;
    return 0;
}

juce::PopupMenu MenuItems::Build() const
{
    juce::PopupMenu menu;
    AddTo (menu, items);
    return menu;
}

int MenuItems::Show (juce::Component* target) const
{
    juce::PopupMenu menu = Build();
    auto options = juce::PopupMenu::Options();
    // withTargetComponent returns a changed copy, so the result has to be assigned back.
    if (target != nullptr)
        options = options.withTargetComponent (target);
    return platform::DialogService::Get().ShowPopupMenu (menu, options);
}

} // namespace NORVELL_VEXEL
