/*
 * Fills a combo in display order with explicit ids, so the list position is independent of the
 * stored mode: "Velocity" comes first but has id 4, mode 3.
 */
#include "LayerModeChoice.h"

namespace NORVELL_VEXEL
{
void LayerModeChoice::Fill (juce::ComboBox& combo)
{
    combo.clear (juce::dontSendNotification);
    combo.addItem ("Velocity", 4);
    combo.addItem ("Stacked", 3);
    combo.addItem ("Random", 1);
    combo.addItem ("Circular", 2);
    combo.addItem ("Threshold", 5);
}

} // namespace NORVELL_VEXEL
