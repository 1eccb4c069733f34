/*
 * Converts raw parameter values into the state words the multimode filter reads, together with the
 * value to display. Set and Load both go through Apply, so a single change and a stored record
 * follow the same rules; only Set passes the report on.
 */
#include "MultiModeFilterParameters.h"

#include "FilterCutoffLaws.h"
#include "MultiModeFilterWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int bandPassColumn = 3;
constexpr int multiModeColumn = 4;
constexpr int cutoffColumn = 5;
constexpr int resonanceColumn = 6;
constexpr int bypassColumn = 7;
constexpr float resonanceScale = 0.9f;

/** Stores one column; the word written, or 0. */
int Apply (ModuleStateWords& state, int column, int raw, ParameterReport& report) noexcept
{
    using namespace MultiModeFilterWords;
    const float x = ParameterWord::Normalise (raw);
    switch (column)
    {
        case bandPassColumn:
            // The two switches store the raw integer; the normalised x plays no part in them.
            state.SetInt (bandPassMode, raw);
            report.Show ((float) raw, DisplayUnit::onOff);
            return bandPassMode;
        case multiModeColumn:
            state.SetFloat (multiMode, x);
            report.Show (x, DisplayUnit::factor);
            return multiMode;
        case cutoffColumn:
            state.SetFloat (cutoff, FilterCutoffLaws::StereoFilterCutoff (x));
            report.Show (state.GetFloat (cutoff), DisplayUnit::frequency);
            return cutoff;
        case resonanceColumn:
            // The stored word and the displayed value differ: x = 1 stores 0.9 but shows 1. That
            // leaves the filter a damping of about 0.23 before modulation.
            state.SetFloat (resonance, resonanceScale * x);
            report.Show (x, DisplayUnit::number);
            return resonance;
        case bypassColumn:
            state.SetInt (bypass, raw);
            report.Show ((float) raw, DisplayUnit::onOff);
            return bypass;
        default:
            return 0;
    }
}
} // namespace

void MultiModeFilterParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                     const ModuleHandlerContext&) noexcept
{
    ParameterReport local;
    // A column outside 3 to 7 changes no state word, and 0 goes on to TakeWord.
    const int word = Apply (state, column, raw, local);
    report.TakeWord (local, state, word);
}

bool MultiModeFilterParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                      const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    // Checked before anything is written, so a rejected record leaves the state as it was.
    if (! columns.HasShortHeader())
        return false;
    ParameterReport ignored;
    // Relies on the column constants being consecutive: a new column needs both a case in Apply
    // and a place within these bounds.
    for (int column = bandPassColumn; column <= bypassColumn; ++column)
        Apply (state, column, columns.Raw (column), ignored);
    return true;
}

} // namespace NORVELL_VEXEL
