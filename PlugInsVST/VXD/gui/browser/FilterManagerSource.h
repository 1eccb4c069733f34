/*
 * Lets code written against the general filter source interface work on a preset filter manager:
 * the constructor binds the manager and the overrides act on it.
 */
#pragma once

#include "BrowserFilterSource.h"

namespace NORVELL_VEXEL
{
class NorvellPresetFilterManager;

/** A browser filter source over one of the instance's filter managers (not owned). */
class FilterManagerSource : public BrowserFilterSource
{
public:
    explicit FilterManagerSource (NorvellPresetFilterManager& manager) noexcept : manager (manager) {}

    void SetFilterText (int key, const juce::String& attribute) override;
    void SetFilterValues (int key, const juce::StringArray& values) override;
    void GetAttributeValues (const juce::String& attribute, juce::StringArray& values) override;
    void GetFilteredNames (juce::StringArray& names) override;
    NorvellPreset* GetFilteredPreset (int index) override;
    void AddListener (NorvellPresetFilterManagerListener* listener) override;
    void RemoveListener (NorvellPresetFilterManagerListener* listener) override;

    // The same manager the overrides act on, so changes made through it count here too.
    NorvellPresetFilterManager& GetManager() noexcept { return manager; }

private:
    // Must outlive this object, and as a reference cannot be switched to another manager.
    NorvellPresetFilterManager& manager;
};

} // namespace NORVELL_VEXEL
