/*
 * Keeps the kit preset and calls the derived section's Refresh on every set, even for an unchanged
 * preset.
 */
#include "VXDSection.h"

namespace NORVELL_VEXEL
{
VXDSection::VXDSection (const juce::String& name) : juce::Component (name) { setInterceptsMouseClicks (false, true); }

void VXDSection::SetKitPreset (NorvellPreset* preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    kitPreset = preset;
    Refresh();
}

} // namespace NORVELL_VEXEL
