/*
 * Answers menus from the texts queued in this object and logs each outcome to stderr.
 */
#include "MenuAnsweringDialogService.h"

#include <cstdio>

namespace platform
{
int MenuAnsweringDialogService::ShowPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options&)
{
    juce::String text;
    // Read before Answer takes an entry; afterwards, using the last answer would look like having
    // none.
    const bool waiting = answers.GetWaiting() > 0;
    const int id = answers.Answer (menu, text);
    if (! waiting)
        std::fprintf (stderr, "Vexel: menu dismissed\n");
    else
        std::fprintf (stderr, "Vexel: menu answered \"%s\": item %d\n", text.toRawUTF8(), id);
    return id;
}

} // namespace platform
