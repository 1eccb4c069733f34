/*
 * Builds effect slot menus through EffectPopupMenu into a juce::PopupMenu and compares the result
 * as text, which Lines makes by walking the menu and its sub-menus.
 */
#include "VXD/gui/mixer/EffectPopupMenu.h"

#include "VXD/modules/effects/EffectSlotMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
/** The items of a menu, a sub-menu's items after its own name in brackets. */
std::vector<std::string> Lines (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
        {
            lines.push_back ("[" + item.text.toStdString());
            // The recursion indents a sub-menu's lines by two more spaces per level.
            for (const auto& line : Lines (*item.subMenu))
                lines.push_back ("  " + line);
            lines.push_back ("]");
            continue;
        }
        lines.push_back (std::to_string (item.itemID) + " " + item.text.toStdString() + (item.isTicked ? " *" : "")
                         + (item.isEnabled ? "" : " (disabled)"));
    }
    return lines;
}
} // namespace

TEST (EffectPopupMenu, TheSlotMenusLandInAToolkitMenu)
{
    juce::PopupMenu menu;
    EffectPopupMenu target (menu);
    // The base of 200 is added to the ids: kind 28 becomes 228 and, as the slot's present kind,
    // has the tick. Enable, 15 kinds and two bracket lines make the 18 lines.
    BuildEffectSlotMenu (16, 28, false, target, 200);
    const std::vector<std::string> lines = Lines (menu);
    ASSERT_EQ (lines.size(), 2u + 15u + 1u);
    EXPECT_EQ (lines[0], "201 Enable");
    EXPECT_EQ (lines[1], "[Change");
    EXPECT_EQ (lines[2], "  222 -");
    EXPECT_EQ (lines[3], "  228 Delay *");
    EXPECT_EQ (lines[4], "  230 Plate");
    EXPECT_EQ (lines[16], "  299 Graph EQ");
    EXPECT_EQ (lines.back(), "]");

    juce::PopupMenu empty;
    EffectPopupMenu emptyTarget (empty);
    BuildEffectSlotMenu (3, 22, true, emptyTarget, 0);
    const std::vector<std::string> kinds = Lines (empty);
    ASSERT_EQ (kinds.size(), 19u) << "an empty slot's menu is the kinds alone";
    EXPECT_EQ (kinds[0], "22 - *");
    EXPECT_EQ (kinds[2], "24 Chorus");

    EffectPopupMenu stray (empty);
    stray.EndSubMenu();  // nothing begun: nothing happens
    // The menu named empty holds the 19 kinds by now; the stray end must leave them as they were.
    EXPECT_EQ (Lines (empty), kinds);
}
