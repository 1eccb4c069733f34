#pragma once

// A filter manager for the browser's tests: it records what the columns and
// lists ask of it and answers with the values and names the test gives.

#include "VXD/gui/browser/BrowserFilterSource.h"
#include "VXD/storage/NorvellPresetFilterManagerListener.h"

#include <map>
#include <set>
#include <vector>

namespace vexel_test
{
class FakeFilterSource : public NORVELL_VEXEL::BrowserFilterSource
{
public:
    void SetFilterText (int key, const juce::String& attribute) override { attributes[key] = attribute; }
    void SetFilterValues (int key, const juce::StringArray& values) override
    {
        criteria[key] = values;
        reports.emplace_back (key, values);
    }
    void GetAttributeValues (const juce::String& attribute, juce::StringArray& values) override
    {
        values.addArray (offered[attribute]);
    }
    void GetFilteredNames (juce::StringArray& out) override { out.addArray (names); }
    NORVELL_VEXEL::NorvellPreset* GetFilteredPreset (int) override { return nullptr; }
    void AddListener (NORVELL_VEXEL::NorvellPresetFilterManagerListener* listener) override { listeners.insert (listener); }
    void RemoveListener (NORVELL_VEXEL::NorvellPresetFilterManagerListener* listener) override { listeners.erase (listener); }

    /** Event 0 to every listener, as the manager posts it after a refilter. */
    void Notify (int type = 0)
    {
        for (auto* listener : std::set (listeners))
            listener->HandleFilterManagerEvent (type, 0, 0, nullptr);
    }

    std::map<juce::String, juce::StringArray> offered;
    juce::StringArray names;
    std::map<int, juce::String> attributes;
    std::map<int, juce::StringArray> criteria;
    std::vector<std::pair<int, juce::StringArray>> reports;
    std::set<NORVELL_VEXEL::NorvellPresetFilterManagerListener*> listeners;
};

} // namespace vexel_test
