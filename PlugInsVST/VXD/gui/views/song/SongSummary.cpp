/*
 * Turns a chain of pattern entries into the summary texts. Make() settles the tempo first, because
 * Count() needs it to turn steps into seconds, and then formats the totals.
 */
#include "SongSummary.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
double SongSummary::TempoOfParameter (float value) noexcept
{
    // A NaN would pass through the clamp, so non-finite values become 0 and give 10 bpm. A value
    // of 0.5 gives 155.
    const float v = std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
    return 10.0 + 290.0 * (double) v;
}

double SongSummary::Tempo (const juce::String& projectBpm, float tempoParameter) noexcept
{
    // Text without a leading number converts to 0, which falls through to the parameter's tempo.
    const double bpm = projectBpm.getDoubleValue();
    if (std::isfinite (bpm) && bpm > 0.0)
        return bpm;
    return TempoOfParameter (tempoParameter);
}

SongSummary::Result SongSummary::Count (const std::vector<int>& entries, double bpm,
                                        const std::function<PatternTiming (int entry)>& timing)
{
    Result result;
    // Written as a negation so that NaN is refused along with 0 and negative tempos; the result
    // then stays all zero.
    if (! (bpm > 0.0))
        return result;
    double bars = 0.0;
    for (const int entry : entries)
    {
        if (entry < 0 || entry >= 64)
            continue;
        const PatternTiming t = timing (entry);
        const double perQuarter = t.StepsPerQuarter();
        result.steps += t.length;
        // 16 steps at 4 per quarter are 4 quarters, which last 2 seconds at 120 bpm.
        result.seconds += (double) t.length / perQuarter / bpm * 60.0;
        const double quarters = 4.0 * (double) t.numerator / (double) t.denominator;
        // The sum is whole before each addition, so the floor drops just this pattern's partial
        // bar: two patterns of 1.5 bars count 2, not 3.
        bars = std::floor (bars + (double) t.length / (quarters * perQuarter));
    }
    result.bars = (int) bars;
    return result;
}

juce::String SongSummary::LengthText (double seconds)
{
    const int minutes = (int) (seconds / 60.0);
    // Fractions are cut, not rounded: 125.9 seconds reads "2:05".
    const int rest = (int) (seconds - minutes * 60.0);
    return juce::String (minutes) + ":" + (rest < 10 ? "0" : "") + juce::String (rest);
}

SongSummary::Texts SongSummary::Make (const juce::String& name, const juce::String& projectBpm, float tempoParameter,
                                      const std::vector<int>& entries, const std::function<PatternTiming (int entry)>& timing)
{
    Texts texts;
    const double bpm = Tempo (projectBpm, tempoParameter);
    const juce::String tempo = juce::String::formatted ("%.01f", bpm);
    const Result result = Count (entries, bpm, timing);
    texts.madeOf = juce::String ((int) entries.size()) + " patterns | " + juce::String (result.bars) + " bars | "
                   + juce::String (result.steps) + " steps";
    texts.tempo = tempo + " bpm";
    texts.length = LengthText (result.seconds);
    texts.song = name;
    return texts;
}

} // namespace NORVELL_VEXEL
