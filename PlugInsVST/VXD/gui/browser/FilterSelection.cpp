/*
 * Keeps the switched-on tags unique and sorted, so equal selections give equal lists.
 */
#include "FilterSelection.h"

namespace NORVELL_VEXEL
{
void FilterSelection::Set (const juce::String& tag, bool on)
{
    if (on && ! tags.contains (tag))
        tags.add (tag);
    else if (! on)
        tags.removeString (tag);
    tags.sort (false);
}

} // namespace NORVELL_VEXEL
