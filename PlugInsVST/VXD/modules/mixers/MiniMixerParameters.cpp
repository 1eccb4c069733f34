/*
 * Writes the mini mixer's mode and channel gains into the state words that the audio code reads.
 * Set changes one column and reports it for display, while Load fills the five gains from a record
 * without reporting.
 */
#include "MiniMixerParameters.h"

#include "MiniMixerWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int modeColumn = 3;
constexpr int firstGainColumn = 7;
} // namespace

void MiniMixerParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                               const ModuleHandlerContext&) noexcept
{
    // The mode is a whole number, so it is stored raw and returns before the normalising below.
    if (column == modeColumn)
    {
        state.SetInt (MiniMixerWords::mode, raw);
        report.Show ((float) raw, DisplayUnit::choice);
        report.Add (state, MiniMixerWords::mode);
        return;
    }
    // Column 9 gives channel 2. Columns outside the five gains give an index out of range and are
    // ignored.
    const int channel = column - firstGainColumn;
    if (channel < 0 || channel >= MiniMixerWords::channelCount)
        return;
    const float x = ParameterWord::Normalise (raw);
    // The word holds the normalised value; decibels are for the display only.
    state.SetFloat (MiniMixerWords::Gain (channel), x);
    report.Show (MixerGainToDecibels (x), DisplayUnit::decibels);
    report.Add (state, MiniMixerWords::Gain (channel));
}

bool MiniMixerParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;
    for (int channel = 0; channel < MiniMixerWords::channelCount; ++channel)
        state.SetFloat (MiniMixerWords::Gain (channel), columns.X (firstGainColumn + channel));
    return true;
}

} // namespace NORVELL_VEXEL
