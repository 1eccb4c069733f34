/*
 * Moves the modulator's three settings into its state words, one at a time through Set or all
 * together through Load. Both keep the normalised value, which the audio code maps to its working
 * range; only Set also reports a display value and the changed word.
 */
#include "CVModulatorParameters.h"

#include "CVModulatorWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int gainColumn = 7;
constexpr int dcOffsetColumn = 8;
constexpr int amOffsetColumn = 9;
} // namespace

void CVModulatorParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                 const ModuleHandlerContext&) noexcept
{
    const float x = ParameterWord::Normalise (raw);
    int word = 0;
    if (column == gainColumn)
    {
        word = CVModulatorWords::gain;
        report.Show (MixerGainToDecibels (x), DisplayUnit::decibels);
    }
    else if (column == dcOffsetColumn || column == amOffsetColumn)
    {
        word = column == dcOffsetColumn ? CVModulatorWords::dcOffset : CVModulatorWords::amOffset;
        // Only the display is made bipolar: x = 0.75 shows 0.5, while 0.75 is what gets stored.
        report.Show (2.0f * (x - 0.5f), DisplayUnit::factor);
    }
    else
    {
        // An unknown column leaves before the shared store below, so word 0 is never written.
        return;
    }
    state.SetFloat (word, x);
    report.Add (state, word);
}

bool CVModulatorParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                  const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    // The header is checked before the first write, so a rejected record leaves the state as it
    // was.
    if (! columns.HasShortHeader())
        return false;
    state.SetFloat (CVModulatorWords::gain, columns.X (gainColumn));
    state.SetFloat (CVModulatorWords::dcOffset, columns.X (dcOffsetColumn));
    state.SetFloat (CVModulatorWords::amOffset, columns.X (amOffsetColumn));
    return true;
}

} // namespace NORVELL_VEXEL
