/*
 * Turns the columns of a beat repeater record into the words of its DSP value block, one column at
 * a time with a display value, or a whole record at once. Both paths go through Apply, so an
 * edited value and a loaded one are stored by the same arithmetic.
 */
#include "BeatRepeaterParameters.h"

#include "BeatRepeaterWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int dryWetColumn = 7;
constexpr int firstNumberColumn = 8;
constexpr int lastNumberColumn = 10;
constexpr int bypassColumn = 11;

int Apply (ModuleStateWords& state, int column, int raw, ParameterReport& report) noexcept
{
    using namespace BeatRepeaterWords;
    if (column == dryWetColumn)
    {
        const float x = ParameterWord::Normalise (raw);
        state.SetFloat (dryWet, x);
        report.Show (x, DisplayUnit::percent);
        return dryWet;
    }
    if (column >= firstNumberColumn && column <= lastNumberColumn)
    {
        // Columns 8 to 10 map in order onto words 7 to 9, so column 9 gives 7 + (9 - 8) = 8,
        // effectNumber. Both runs must stay consecutive and in the same order.
        const int word = actionNumber + (column - firstNumberColumn);
        state.SetInt (word, raw);
        report.Show ((float) raw, DisplayUnit::choice);
        return word;
    }
    if (column == bypassColumn)
    {
        state.SetInt (bypass, raw);
        report.Show ((float) raw, DisplayUnit::onOff);
        return bypass;
    }
    // Word 0 is not one of this block's words, so it marks a column that stored nothing.
    return 0;
}
} // namespace

void BeatRepeaterParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                  const ModuleHandlerContext&) noexcept
{
    ParameterReport local;
    const int word = Apply (state, column, raw, local);
    report.TakeWord (local, state, word);
}

bool BeatRepeaterParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                   const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;
    // Apply needs somewhere to show its values; a load has no use for them.
    ParameterReport ignored;
    for (int column = dryWetColumn; column <= bypassColumn; ++column)
        Apply (state, column, columns.Raw (column), ignored);
    return true;
}

} // namespace NORVELL_VEXEL
