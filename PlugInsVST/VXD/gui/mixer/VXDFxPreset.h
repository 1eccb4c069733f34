#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
/** One control's value in an effect preset. */
struct VXDFxPresetRecord
{
    enum Kind
    {
        knob = 0,
        toggle = 1,
        switchPosition = 2,
        slider = 3
    };

    float value = -1.0f;
    int kind = -1;
    int id = -1;

    bool operator== (const VXDFxPresetRecord&) const = default;
};

/** A named set of control values of one effect kind. */
struct VXDFxPreset
{
    juce::String name;
    bool factory = false;
    std::vector<VXDFxPresetRecord> records;
};

} // namespace NORVELL_VEXEL
