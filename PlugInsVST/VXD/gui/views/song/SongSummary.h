#pragma once

#include "VXD/gui/views/common/PatternTiming.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace NORVELL_VEXEL
{
/** The song page's summary of the chain: its length in time at the
    project's tempo, and how many patterns, whole bars and steps it is made
    of. Each pattern adds its whole bars only. The tempo is never 0 (a
    project without one plays at the tempo parameter's), and a bar is
    counted in real quarters (numerator x 4 / denominator), so no signature
    divides by zero. */
class SongSummary
{
public:
    struct Texts
    {
        juce::String song, tempo, length, madeOf;
    };

    struct Result
    {
        int bars = 0;
        int steps = 0;
        double seconds = 0.0;
    };

    /** `entries` are the chain's bars (negative = empty); `timing` gives a pattern's timing by entry. */
    static Result Count (const std::vector<int>& entries, double bpm, const std::function<PatternTiming (int entry)>& timing);
    /** "m:ss". */
    static juce::String LengthText (double seconds);
    /** The tempo a project's "ProjectBPM" text gives, else the one of the tempo parameter's value. */
    static double Tempo (const juce::String& projectBpm, float tempoParameter) noexcept;
    /** The tempo parameter's law: 10 + 290 v beats per minute. */
    static double TempoOfParameter (float value) noexcept;
    static Texts Make (const juce::String& projectName, const juce::String& projectBpm, float tempoParameter, const std::vector<int>& entries,
                       const std::function<PatternTiming (int entry)>& timing);

    SongSummary() = delete;
};

} // namespace NORVELL_VEXEL
