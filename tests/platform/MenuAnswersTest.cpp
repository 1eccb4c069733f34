// The answers an unwatched run gives its popup menus: each menu takes the
// next one and chooses the item of that text, in a submenu too.

#include "platform/dialogs/MenuAnswers.h"

#include <gtest/gtest.h>

namespace
{
juce::PopupMenu DrumMenu()
{
    juce::PopupMenu modules;
    // The submenu is filled first, because addSubMenu copies it into the outer menu.
    modules.addItem (103, "Oscillator");
    modules.addItem (110, "Filter");
    modules.addItem (111, "Disabled", false);
    juce::PopupMenu menu;
    menu.addItem (1, "Edit Patch");
    menu.addSeparator();
    menu.addItem (2, "Set Icon");
    menu.addSubMenu ("Add module", modules);
    return menu;
}
} // namespace

TEST (MenuAnswersTest, EachMenuTakesTheNextAnswerAndChoosesItsItem)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    // Bars separate the answers, so this makes five, one for each menu shown below.
    platform::MenuAnswers answers ("Edit Patch|Filter|No Such Item|Disabled|Set Icon");
    const auto menu = DrumMenu();
    struct Case
    {
        const char* text;
        int id;
    };
    // An answer that names a missing or disabled item gives 0 but is still used up: the third and
    // fourth menus get 0, and the fifth moves on to "Set Icon" and gets 2.
    const Case cases[] = { { "Edit Patch", 1 }, { "Filter", 110 }, { "No Such Item", 0 }, { "Disabled", 0 }, { "Set Icon", 2 } };
    for (const Case& c : cases)
    {
        juce::String text;
        EXPECT_EQ (answers.Answer (menu, text), c.id) << c.text;
        // The text taken is reported even when the id is 0, which lets a caller tell a wrong
        // answer from none left, where the text is empty.
        EXPECT_EQ (text, c.text);
    }
    juce::String text;
    EXPECT_EQ (answers.Answer (menu, text), 0) << "no answer left: dismissed";
    EXPECT_TRUE (text.isEmpty());
}

TEST (MenuAnswersTest, NoAnswersDismissEveryMenu)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    platform::MenuAnswers answers ("");
    juce::String text;
    EXPECT_EQ (answers.Answer (DrumMenu(), text), 0);
    EXPECT_EQ (platform::MenuAnswers::FindItem (DrumMenu(), "Add module"), 0) << "a submenu is not an answer";
    EXPECT_EQ (platform::MenuAnswers::FindItem (DrumMenu(), "Oscillator"), 103);
}
