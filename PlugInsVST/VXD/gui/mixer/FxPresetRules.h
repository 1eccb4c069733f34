#pragma once

#include "VXDFxPreset.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDFxPresetStore;

/** What a preset name may be, and how a preset's value fits a control. */
class FxPresetRules
{
public:
    static constexpr const char* nameUsed = "Preset name already used..";
    static constexpr const char* nameEmpty = "Enter a valid name..";
    static constexpr const char* noPreset = "Select Preset";

    /** Empty when `name` may be saved, else the message to show. */
    static juce::String CheckNewName (const VXDFxPresetStore& store, const juce::String& name);
    /** A value from a file kept to its control: a knob's or fader's range, a toggle's 0 / 1, a switch's positions. */
    static float Fit (const VXDFxPresetRecord& record, float minimum, float maximum, int positions) noexcept;

    FxPresetRules() = delete;
};

} // namespace NORVELL_VEXEL
