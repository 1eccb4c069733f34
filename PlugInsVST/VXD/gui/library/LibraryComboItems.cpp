/*
 * Rebuilds a combo's items and shown text in one go.
 */
#include "LibraryComboItems.h"

namespace NORVELL_VEXEL
{
void LibraryComboItems::Fill (juce::ComboBox& combo, juce::StringArray values, const juce::String& newItem, const juce::String& text)
{
    combo.clear (juce::dontSendNotification);
    values.sort (true);
    // Ids start at 1 because JUCE takes 0 to mean that nothing is selected.
    int id = 1;
    for (const juce::String& value : values)
        combo.addItem (value, id++);
    combo.addSeparator();
    combo.addItem (newItem, id);
    combo.setText (text, juce::dontSendNotification);
}

} // namespace NORVELL_VEXEL
