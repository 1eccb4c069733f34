#pragma once

#include "DismissingDialogService.h"

#include <deque>

namespace platform
{
/** A dialog service that answers popup menus from a queue of item texts, as
    a user picks an item by what it says: each menu shown takes the next
    text and returns the id of its first item (submenus searched) whose text
    is that text, else whose text starts with it, case aside; a menu without
    such an item, or shown with no text waiting, is dismissed. Boxes and
    choosers are dismissed. Each answer is noted on the standard error
    stream. Message thread. */
class MenuAnsweringDialogService : public DismissingDialogService
{
public:
    void AddMenuAnswer (const juce::String& itemText) { answers.push_back (itemText); }
    size_t GetWaitingAnswers() const noexcept { return answers.size(); }

    int ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;

    /** The id of the item `text` names in `menu`, 0 for none. */
    static int FindItem (const juce::PopupMenu& menu, const juce::String& text);

private:
    std::deque<juce::String> answers;
};

} // namespace platform
