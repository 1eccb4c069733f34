#pragma once

#include "DismissingDialogService.h"
#include "MenuAnswers.h"

namespace platform
{
/** A dialog service that answers popup menus from answers added one by one
    (MenuAnswers: each menu shown takes the next text and chooses the item
    it names), as a user picks an item by what it says; a menu shown with
    no answer waiting is dismissed, as are boxes and choosers. Each answer
    is noted on the standard error stream. Message thread. */
class MenuAnsweringDialogService : public DismissingDialogService
{
public:
    void AddMenuAnswer (const juce::String& itemText) { answers.Add (itemText); }
    size_t GetWaitingAnswers() const noexcept { return (size_t) answers.GetWaiting(); }

    int ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;

    static int FindItem (const juce::PopupMenu& menu, const juce::String& text) { return MenuAnswers::FindItem (menu, text); }

private:
    MenuAnswers answers;
};

} // namespace platform
