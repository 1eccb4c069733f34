/*
 * Stores a switch, four fade points and a gain in the state words, from a single edit in Set or
 * from a whole record in Load. Set also produces the displayed value and the report, while Load
 * writes silently.
 */
#include "SampleServerSettingsParameters.h"

#include "SampleServerSettingsWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// Each column lands two words higher in the state: column 4 in word 6, columns 5 to 8 in words 7
// to 10, column 9 in word 11.
constexpr int reverseColumn = 4;
constexpr int firstFadeColumn = 5;
constexpr int lastFadeColumn = 8;
constexpr int gainColumn = 9;
// Stands in for a gain of 0, whose logarithm is minus infinity; the display then stops at -120 dB.
constexpr float silentGain = 0.000001f;

float Clamp01 (float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
} // namespace

void SampleServerSettingsParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                          const ModuleHandlerContext&) noexcept
{
    using namespace SampleServerSettingsWords;
    const float x = ParameterWord::Normalise (raw);
    int word = 0;
    if (column == reverseColumn)
    {
        word = reverse;
        state.SetInt (word, raw);
        report.Show ((float) raw, DisplayUnit::choice);
    }
    else if (column >= firstFadeColumn && column <= lastFadeColumn)
    {
        word = attackStart + (column - firstFadeColumn);
        state.SetFloat (word, x);
        report.Show (x, DisplayUnit::milliseconds);
    }
    else if (column == gainColumn)
    {
        word = gain;
        state.SetFloat (word, x);
        // Only the display uses the doubled value; the state keeps x. An x of 0.5 gives 1 and
        // shows 0 dB, an x of 1 gives 2 and shows about 6 dB.
        const float linear = 2.0f * x;
        report.Show (20.0f * std::log10 (linear <= 0.0f ? silentGain : linear), DisplayUnit::decibels);
    }
    else
    {
        return;
    }
    report.Add (state, word);
}

bool SampleServerSettingsParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                           const ModuleHandlerContext&) noexcept
{
    using namespace SampleServerSettingsWords;
    const ModuleRecordColumns columns (record, lengthWords);
    // Checked before the first write, so a refused record changes no word.
    if (! columns.HasShortHeader())
        return false;
    state.SetInt (reverse, columns.Raw (reverseColumn));
    for (int column = firstFadeColumn; column <= lastFadeColumn; ++column)
        state.SetFloat (attackStart + (column - firstFadeColumn), Clamp01 (columns.X (column)));
    state.SetFloat (gain, columns.X (gainColumn));
    return true;
}

} // namespace NORVELL_VEXEL
