#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The tempo as the toolbar shows and takes it: the parameter is
    (bpm - 10) / 290, shown with one decimal; an entry is clamped to 10 to
    300 bpm, and an entry that is not a number reads as 0 (so 10 bpm). */
class TempoText
{
public:
    static constexpr float slowestBpm = 10.0f;
    static constexpr float fastestBpm = 300.0f;
    static constexpr float bpmRange = 290.0f;

    static float Bpm (float value) noexcept { return slowestBpm + bpmRange * value; }
    static juce::String Shown (float value);
    /** The parameter value of an entry. */
    static float ValueOfEntry (const juce::String& entry) noexcept;

    TempoText() = delete;
};

} // namespace NORVELL_VEXEL
