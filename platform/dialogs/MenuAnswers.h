#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace platform
{
/** The answers a run that nobody watches gives its popup menus, in order:
    item texts from VEXEL_MENU_ANSWERS, one per menu shown, separated by
    '|' ("Edit Patch|Add module"), or added one by one (a script's
    menu-answer). A menu takes the next answer and chooses the item of that
    text, else the first whose text starts with it, case aside, in its
    submenus too; without one, or with a text it does not hold, it is
    dismissed. The dismissing dialog service asks
    here, so an end-to-end run picks from a menu its clicks opened. */
class MenuAnswers
{
public:
    static constexpr const char* answersVariable = "VEXEL_MENU_ANSWERS";

    explicit MenuAnswers (const juce::String& answers = {});

    void Add (const juce::String& itemText) { answers.add (itemText); }
    /** The answers not yet taken. */
    int GetWaiting() const noexcept { return answers.size() - next; }

    /** The process's answers, read from the environment once. */
    static MenuAnswers& FromEnvironment();

    /** The id of the item the next answer names, taking that answer; 0 when none is left or the menu lacks it. */
    int Answer (const juce::PopupMenu& menu, juce::String& text);

    /** The id of the enabled item `text` names in `menu`, 0 for none. */
    static int FindItem (const juce::PopupMenu& menu, const juce::String& text);

private:
    juce::StringArray answers;
    int next = 0;
};
} // namespace platform
