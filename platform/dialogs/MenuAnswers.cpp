/*
 * Keeps a queue of item texts and matches one against each menu shown. Answers are read in order
 * through an index and are not removed from the array.
 */
#include "MenuAnswers.h"

#include <cstdlib>

namespace platform
{
MenuAnswers::MenuAnswers (const juce::String& text)
{
    answers.addTokens (text, "|", {});
    answers.removeEmptyStrings();
}

MenuAnswers& MenuAnswers::FromEnvironment()
{
    const char* text = std::getenv (answersVariable);
    // Initialised on the first call only, so later changes to the variable have no effect.
    static MenuAnswers fromEnvironment (text != nullptr ? juce::String::fromUTF8 (text) : juce::String());
    return fromEnvironment;
}

int MenuAnswers::FindItem (const juce::PopupMenu& menu, const juce::String& text)
{
    // Holds the first prefix match while the search for an exact one goes on: for "Add", a later
    // item "Add" beats an earlier "Add module".
    int startsWith = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr || item.isSeparator || item.itemID == 0 || ! item.isEnabled)
            continue;
        if (item.text.equalsIgnoreCase (text))
            return item.itemID;
        if (startsWith == 0 && item.text.startsWithIgnoreCase (text))
            startsWith = item.itemID;
    }
    return startsWith;
}

int MenuAnswers::Answer (const juce::PopupMenu& menu, juce::String& text)
{
    JUCE_ASSERT_MESSAGE_THREAD
    text.clear();
    if (next >= answers.size())
        return 0;
    // The answer is used up even when the menu has no such item.
    text = answers[next++];
    return FindItem (menu, text);
}
} // namespace platform
