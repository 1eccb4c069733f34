#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** A popup menu as plain data, so the views decide its contents without a
    display and tests read them back: items with their ids, texts and ticks,
    and named submenus. */
struct MenuItems
{
    struct Item
    {
        int id = 0;
        juce::String text;
        bool ticked = false;
        /** A submenu: its items; the id is unused. */
        std::vector<Item> submenu;
    };

    std::vector<Item> items;

    void Add (int id, const juce::String& text, bool ticked = false) { items.push_back ({ id, text, ticked, {} }); }
    void AddSubmenu (const juce::String& text, std::vector<Item> submenu) { items.push_back ({ 0, text, false, std::move (submenu) }); }

    /** The ids of the top level, in order (submenus give 0). */
    std::vector<int> Ids() const;
    /** The ticked item's id, 0 when none is. */
    int TickedId() const;

    juce::PopupMenu Build() const;
    /** Shows the menu through the dialog service at `target`; the chosen id, 0 when dismissed. */
    int Show (juce::Component* target) const;
};

} // namespace NORVELL_VEXEL
