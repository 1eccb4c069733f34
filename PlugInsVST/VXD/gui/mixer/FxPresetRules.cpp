/*
 * Checks a preset name before it is saved and brings a stored value within what its control can
 * take.
 */
#include "FxPresetRules.h"

#include "VXDFxPresetStore.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
juce::String FxPresetRules::CheckNewName (const VXDFxPresetStore& store, const juce::String& name)
{
    if (store.NameExists (name))
        return nameUsed;
    if (name.trim().isEmpty())
        return nameEmpty;
    return {};
}

float FxPresetRules::Fit (const VXDFxPresetRecord& record, float minimum, float maximum, int positions) noexcept
{
    // NaN and infinity become the minimum first, since std::clamp would let a NaN through.
    float value = std::isfinite (record.value) ? record.value : minimum;
    switch (record.kind)
    {
        case VXDFxPresetRecord::toggle: return value != 0.0f ? 1.0f : 0.0f;
        // The fraction is dropped: 2.9 with 3 positions gives 2.
        case VXDFxPresetRecord::switchPosition: return (float) std::clamp ((int) value, 0, std::max (positions - 1, 0));
        default: return std::clamp (value, minimum, maximum);
    }
}

} // namespace NORVELL_VEXEL
