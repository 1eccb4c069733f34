#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The items of the library screen's style and bank combos: the values
    sorted ignoring case (ids 1 to n), a separator, the item that starts a
    new value (id n + 1), and the shown text, all without notification. */
class LibraryComboItems
{
public:
    static void Fill (juce::ComboBox& combo, juce::StringArray values, const juce::String& newItem, const juce::String& text);

    LibraryComboItems() = delete;
};

} // namespace NORVELL_VEXEL
