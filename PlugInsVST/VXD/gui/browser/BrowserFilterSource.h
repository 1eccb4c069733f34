#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class NorvellPresetFilterManagerListener;

/** What the browser's columns and lists use of a preset filter manager: a
    criterion per column key, the values offered for an attribute, the
    filtered names and presets, and its listeners. The browser reaches the
    instance's filter managers through it, and tests through a fake. */
class BrowserFilterSource
{
public:
    virtual ~BrowserFilterSource() = default;

    virtual void SetFilterText (int key, const juce::String& attribute) = 0;
    virtual void SetFilterValues (int key, const juce::StringArray& values) = 0;
    virtual void GetAttributeValues (const juce::String& attribute, juce::StringArray& values) = 0;
    virtual void GetFilteredNames (juce::StringArray& names) = 0;
    /** -1: the preview copy; null out of range. */
    virtual NorvellPreset* GetFilteredPreset (int index) = 0;
    virtual void AddListener (NorvellPresetFilterManagerListener* listener) = 0;
    virtual void RemoveListener (NorvellPresetFilterManagerListener* listener) = 0;
};

} // namespace NORVELL_VEXEL
