/*
 * Checks a dialog service that chooses popup menu items by their text without anyone at the
 * screen. One test looks texts up in a fixed menu through the static FindItem; the other queues
 * answers and lets each ShowPopupMenu call take the next.
 */
#include "platform/dialogs/MenuAnsweringDialogService.h"

#include <gtest/gtest.h>

namespace
{
/** A lane menu's shape: plain items, a disabled lane's suffix, a submenu. */
juce::PopupMenu LaneLikeMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Cutoff (Disabled)");
    menu.addItem (2, "Resonance");
    menu.addItem (3, "Cutoff Env", false);
    menu.addSeparator();
    juce::PopupMenu effect;
    // Filled before addSubMenu, which takes a copy; items added later would be missing from the
    // menu.
    effect.addItem (20, "Mix");
    effect.addItem (21, "Cutoff");
    menu.addSubMenu ("FX1", effect);
    return menu;
}
} // namespace

TEST (MenuAnsweringDialogService, FindsAnItemByItsWholeTextFirstThenByItsStartInSubmenusToo)
{
    const juce::PopupMenu menu = LaneLikeMenu();
    using S = platform::MenuAnsweringDialogService;
    // "Cutoff" gives 21, since a whole match in the submenu beats item 1, which only starts with
    // it. "Cutoff (" has no whole match and gives 1. Disabled items and submenu titles give 0.
    const struct
    {
        const char* text;
        int id;
    } cases[] = { { "resonance", 2 }, { "Cutoff", 21 }, { "Cutoff (", 1 }, { "Mix", 20 }, { "Cutoff Env", 0 }, { "FX1", 0 }, { "Drive", 0 },
                  { "Res", 2 } };
    for (const auto& c : cases)
        EXPECT_EQ (S::FindItem (menu, c.text), c.id) << c.text;
}

TEST (MenuAnsweringDialogService, EachMenuTakesTheNextAnswerAndWithoutOneIsDismissed)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    platform::MenuAnsweringDialogService service;
    service.AddMenuAnswer ("Resonance");
    service.AddMenuAnswer ("Nothing of that name");
    juce::PopupMenu menu = LaneLikeMenu();
    EXPECT_EQ (service.ShowPopupMenu (menu, {}), 2);
    EXPECT_EQ (service.ShowPopupMenu (menu, {}), 0) << "an answer the menu does not hold";
    // The answer that matched nothing was used up too.
    EXPECT_EQ (service.GetWaitingAnswers(), 0u);
    EXPECT_EQ (service.ShowPopupMenu (menu, {}), 0) << "no answer waits";
    EXPECT_EQ (service.ShowMessageBox ({}), 0) << "boxes are dismissed";
    EXPECT_FALSE (service.ChooseFile ({}).has_value());
}
