/*
 * Builds nested popup menus with a stack of open sub-menus, where items go to the innermost one.
 */
#include "EffectPopupMenu.h"

namespace NORVELL_VEXEL
{
void EffectPopupMenu::AddItem (int itemId, const char* text, bool enabled, bool ticked)
{
    Current().addItem (itemId, juce::String::fromUTF8 (text), enabled, ticked);
}

void EffectPopupMenu::BeginSubMenu (const char* text)
{
    open.push_back ({ juce::String::fromUTF8 (text), {} });
}

void EffectPopupMenu::EndSubMenu()
{
    if (open.empty())
        return;
    // Taken off the stack first, so that Current() is then the enclosing menu or the root.
    Open finished = std::move (open.back());
    open.pop_back();
    Current().addSubMenu (finished.text, finished.menu);
}

} // namespace NORVELL_VEXEL
