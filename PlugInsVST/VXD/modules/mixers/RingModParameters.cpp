/*
 * Converts the two RingMod parameters from their stored form into the DSP words for dry/wet and
 * rate. Set handles one changed column and also reports the value for display, while Load fills
 * both words from a record. The two paths must keep the same mapping, or a reloaded sound would
 * differ from the edited one.
 */
#include "RingModParameters.h"

#include "RingModWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int dryWetColumn = 7;
constexpr int rateColumn = 13;
constexpr float rates[] = { 0.02f, 1.0f, 6.0f, 60.0f, 180.0f, 600.0f, 1200.0f, 2400.0f, 4000.0f, 5400.0f, 6000.0f };
// Taken from the array, eleven points here, so the table can grow without a second edit.
constexpr int ratePoints = (int) (sizeof (rates) / sizeof (rates[0]));
} // namespace

void RingModParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                             const ModuleHandlerContext&) noexcept
{
    const float x = ParameterWord::Normalise (raw);
    // Any other column leaves both state and report untouched.
    if (column == dryWetColumn)
    {
        state.SetFloat (RingModWords::dryWet, x);
        report.Show (100.0f * x, DisplayUnit::percent);
        report.Add (state, RingModWords::dryWet);
    }
    else if (column == rateColumn)
    {
        state.SetFloat (RingModWords::rate, TableLookup (x, rates, ratePoints));
        report.Show (state.GetFloat (RingModWords::rate), DisplayUnit::frequency);
        report.Add (state, RingModWords::rate);
    }
}

bool RingModParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                              const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    // Checked before the first write, so a refused record leaves the block as it was.
    if (! columns.HasShortHeader())
        return false;
    state.SetFloat (RingModWords::dryWet, columns.X (dryWetColumn));
    state.SetFloat (RingModWords::rate, TableLookup (columns.X (rateColumn), rates, ratePoints));
    return true;
}

} // namespace NORVELL_VEXEL
