/*
 * Translates the big mixer's columns into its state words, four per input plus one switch for
 * metering. Set handles a single column and reports it; Load walks all inputs of a record. Levels
 * are converted to linear gain here, so the audio code can multiply by the stored word directly.
 */
#include "Mixer20Parameters.h"

#include "Mixer20Words.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int firstInputColumn = 4;
constexpr int inputColumns = 4;
// Follows the last input column: 4 + 20 x 4 = 84.
constexpr int computePeakColumn = 84;
// The order gives each setting's offset within its input's group of four columns.
enum InputColumn { levelColumn = 0, muteColumn, soloColumn, outputColumn };

// Spans -90 dB at 0 to +24 dB at 1.
float LevelDecibels (float x) noexcept { return 114.0f * x - 90.0f; }
// Zero is a special case because -90 dB would still leave a small gain; an exact 0 lets the mixer
// skip the input.
float LevelGain (float x) noexcept { return x == 0.0f ? 0.0f : std::pow (10.0f, LevelDecibels (x) / 20.0f); }
} // namespace

void Mixer20Parameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                             const ModuleHandlerContext&) noexcept
{
    using namespace Mixer20Words;
    if (column == computePeakColumn)
    {
        // Any nonzero value is stored as 1, and the display reads the stored word back.
        state.SetInt (computePeak, raw != 0 ? 1 : 0);
        report.Show ((float) state.GetInt (computePeak), DisplayUnit::onOff);
        report.Add (state, computePeak);
        return;
    }
    // Rejected before the division below, so the input index stays within 0 to 19.
    if (column < firstInputColumn || column >= firstInputColumn + inputCount * inputColumns)
        return;

    // Column 14 gives input 2, and its remainder of 2 selects solo.
    const int input = (column - firstInputColumn) / inputColumns;
    const float x = ParameterWord::Normalise (raw);
    int word = 0;
    switch ((column - firstInputColumn) % inputColumns)
    {
        case levelColumn:
            word = Gain (input);
            state.SetFloat (word, LevelGain (x));
            report.Show (LevelDecibels (x), DisplayUnit::decibels);
            break;
        case muteColumn:
            word = Mute (input);
            state.SetInt (word, raw);
            report.Show ((float) raw, DisplayUnit::onOff);
            break;
        case soloColumn:
            word = Solo (input);
            state.SetInt (word, raw);
            report.Show ((float) raw, DisplayUnit::onOff);
            break;
        // The remainder can only be 3 here, the output column.
        default:
            word = Output (input);
            state.SetInt (word, raw);
            report.Show ((float) raw, DisplayUnit::choice);
            break;
    }
    report.Add (state, word);
}

bool Mixer20Parameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                              const ModuleHandlerContext&) noexcept
{
    using namespace Mixer20Words;
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;
    for (int input = 0; input < inputCount; ++input)
    {
        const int first = firstInputColumn + input * inputColumns;
        state.SetFloat (Gain (input), LevelGain (columns.X (first + levelColumn)));
        // Only a full-scale word switches mute and solo on here.
        state.SetInt (Mute (input), (int) columns.X (first + muteColumn));
        // The cast cuts off fractions, so 0.99 becomes 0 and only 1 gives 1.
        state.SetInt (Solo (input), (int) columns.X (first + soloColumn));
        // Read raw because it is an output number, not a level.
        state.SetInt (Output (input), columns.Raw (first + outputColumn));
    }
    state.SetInt (computePeak, columns.Raw (computePeakColumn) != 0 ? 1 : 0);
    return true;
}

} // namespace NORVELL_VEXEL
