#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the synthesis parts of the instrument editor decide: the filter
    type's and the choke group's choices against their parameters, the keys
    and shown values of a physical model's recorded values, and the selected
    drum of parameter 3116. */
class SynthesisPartRules
{
public:
    static constexpr int noChokeGroupId = 9;
    static constexpr int chokeGroupCount = 8;
    static constexpr int recordedSlotCount = 6;
    static constexpr int highestRecordedValue = 128;

    /** 0 low pass, 1 band pass, 2 high pass, from parameter 223 + n. */
    static int FilterTypeIndex (float value) noexcept;
    /** The parameter value of combo id 1 to 3. */
    static float FilterTypeValue (int comboId) noexcept;

    /** The combo id shown for parameter 2375 + n: 1 to 8, else 9 ("-"). */
    static int ChokeGroupId (float value) noexcept;
    /** The raw value written for combo id i: i below 9, else 0 (none). */
    static float ChokeGroupValue (int comboId) noexcept;

    /** "PARAM1_SAMPLE_VAL_0" and the like: parameter 0 (first) or 1, slot 0 to 5. */
    static juce::String RecordedValueKey (int parameter, int slot);
    /** The stored text of a recorded value as the slider shows it: stored + 1 in 0..127; not a number reads 0. */
    static int ShownRecordedValue (const juce::String& stored) noexcept;
    /** The integer part of a recorded-value count, held to 0..6. */
    static int RecordedCount (float value) noexcept;

    /** The drum of parameter 3116: the integer part of value x 15 + 0.5, low 8 bits, held to 0..15. */
    static int SelectedDrum (float value) noexcept;

    /** The caption key of assignable knob k. */
    static juce::String AssignParameterKey (int knob);
    /** "Parameter 1" to "Parameter 6". */
    static juce::String DefaultKnobCaption (int knob);

    SynthesisPartRules() = delete;
};

} // namespace NORVELL_VEXEL
