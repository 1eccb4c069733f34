#include "TempoText.h"

namespace NORVELL_VEXEL
{
juce::String TempoText::Shown (float value) { return juce::String::formatted ("%.01f\n", Bpm (value)); }

float TempoText::ValueOfEntry (const juce::String& entry) noexcept
{
    const float bpm = juce::jlimit (slowestBpm, fastestBpm, entry.getFloatValue());
    // The division as the engine's conversion makes it: times the single-precision 1 / 290.
    return (bpm - slowestBpm) * (1.0f / bpmRange);
}

} // namespace NORVELL_VEXEL
