/*
 * Stateless conversions between parameter floats or stored text and what the editor's combos,
 * sliders and captions show. Float readings pass through Truncated before their own range check,
 * so NaN or a huge value still ends on a choice the control has.
 */
#include "SynthesisPartRules.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
int Truncated (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    // Converting a float beyond int's range is undefined, so the value is clamped before the cast.
    return (int) std::clamp (value, -1.0e6f, 1.0e6f);
}
} // namespace

int SynthesisPartRules::FilterTypeIndex (float value) noexcept { return std::clamp (Truncated (value * 2.0f), 0, 2); }

float SynthesisPartRules::FilterTypeValue (int comboId) noexcept { return (float) (std::clamp (comboId, 1, 3) - 1) * 0.5f; }

int SynthesisPartRules::ChokeGroupId (float value) noexcept
{
    const int group = Truncated (value);
    return group >= 1 && group <= chokeGroupCount ? group : noChokeGroupId;
}

float SynthesisPartRules::ChokeGroupValue (int comboId) noexcept
{
    return comboId >= 1 && comboId < noChokeGroupId ? (float) comboId : 0.0f;
}

juce::String SynthesisPartRules::RecordedValueKey (int parameter, int slot)
{
    return juce::String (parameter == 0 ? "PARAM1_SAMPLE_VAL_" : "PARAM2_SAMPLE_VAL_") + juce::String (slot);
}

int SynthesisPartRules::ShownRecordedValue (const juce::String& stored) noexcept
{
    const juce::String text = stored.trim();
    const bool isNumber = text.isNotEmpty() && (text.containsOnly ("0123456789") || (text[0] == '-' && text.substring (1).containsOnly ("0123456789") && text.length() > 1));
    const long long v = isNumber && text.length() < 12 ? text.getLargeIntValue() : 0;
    // Text that is no number, or has 12 or more characters, counts as 0 and shows 1; "-1" shows 0,
    // and "126" and "127" both show 127.
    return (int) std::clamp (v + 1, 0LL, 127LL);
}

int SynthesisPartRules::RecordedCount (float value) noexcept { return std::clamp (Truncated (value), 0, recordedSlotCount); }

int SynthesisPartRules::SelectedDrum (float value) noexcept
{
    // 0.2 gives 3.5 and so drum 3. A negative value wraps in the byte cast: -1.0 gives -14, then
    // 242, held to 15.
    return std::clamp ((int) (uint8_t) Truncated (value * 15.0f + 0.5f), 0, 15);
}

juce::String SynthesisPartRules::AssignParameterKey (int knob) { return "AssignParameter_" + juce::String (knob); }

juce::String SynthesisPartRules::DefaultKnobCaption (int knob) { return "Parameter " + juce::String (knob + 1); }

} // namespace NORVELL_VEXEL
