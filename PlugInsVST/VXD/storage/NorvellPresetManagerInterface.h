#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The owner's side of a preset: the preset manager hears of every change. */
class NorvellPresetManagerInterface
{
public:
    virtual ~NorvellPresetManagerInterface() = default;
    virtual void OnPresetModified (NorvellPreset* preset) = 0;
    virtual void OnPresetRenamed (NorvellPreset* preset) = 0;
    virtual void OnPresetSaved (NorvellPreset* preset) = 0;
    virtual void OnPresetEvent9 (NorvellPreset* preset) = 0;
    virtual void OnModifiedFlagChanged (NorvellPreset* preset) = 0;
    virtual bool IsMultiValued (const juce::String& key) const = 0;
    virtual bool IsSavedToXml (const juce::String& key) const = 0;
};

} // namespace NORVELL_VEXEL
