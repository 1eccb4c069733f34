/*
 * Passes each call of the filter source interface straight to the one manager given at
 * construction. No filter state is kept here, so another user of the same manager shares the keys
 * and values set through this object.
 */
#include "FilterManagerSource.h"

#include "VXD/storage/NorvellPresetFilterManager.h"

namespace NORVELL_VEXEL
{
void FilterManagerSource::SetFilterText (int key, const juce::String& attribute) { manager.SetFilterKey (key, attribute); }

void FilterManagerSource::SetFilterValues (int key, const juce::StringArray& values) { manager.SetFilterValues (key, values); }

void FilterManagerSource::GetAttributeValues (const juce::String& attribute, juce::StringArray& values)
{
    manager.GetAttributeValues (attribute, values);
}

void FilterManagerSource::GetFilteredNames (juce::StringArray& names) { manager.GetResultNames (names); }

NorvellPreset* FilterManagerSource::GetFilteredPreset (int index) { return manager.GetResult (index); }

// The listener is registered with the manager, so destroying this object does not take it off.
void FilterManagerSource::AddListener (NorvellPresetFilterManagerListener* listener) { manager.AddListener (listener); }

void FilterManagerSource::RemoveListener (NorvellPresetFilterManagerListener* listener) { manager.RemoveListener (listener); }

} // namespace NORVELL_VEXEL
