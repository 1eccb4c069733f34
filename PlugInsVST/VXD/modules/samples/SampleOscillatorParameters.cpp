/*
 * Writes edited and loaded values of one module into its state words, in the same integer form on
 * both paths. Set handles a single column and reports the stored word; Load handles a whole record
 * without reporting. Both pass the matrix columns through the same clamp, so an edit and a reload
 * of the same raw value leave the same index.
 */
#include "SampleOscillatorParameters.h"

#include "SampleOscillatorWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
// Column numbers of the record. They equal the word numbers they are written to: column 7 goes to
// word 7 and column 13 to word 13.
constexpr int pitchColumn = 7;
constexpr int playModeColumn = 10;
constexpr int firstMatrixColumn = 11;
constexpr int lastMatrixColumn = 14;

// Limits to 0 to 5, so a raw 9 is kept as 5 and a raw -2 as 0.
int MatrixIndex (int raw) noexcept { return ParameterWord::Clamp (raw, 0, SampleOscillatorWords::matrixSize - 1); }
} // namespace

void SampleOscillatorParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                      const ModuleHandlerContext&) noexcept
{
    using namespace SampleOscillatorWords;
    int word = 0;
    if (column == pitchColumn)
    {
        word = pitchFactor;
        state.SetInt (word, ParameterWord::ToSemitoneStep (ParameterWord::Normalise (raw)));
        // Shows the value read back from the state, so the display has the rounded step and not
        // the raw input.
        report.Show ((float) state.GetInt (word), DisplayUnit::semitones);
    }
    else if (column == playModeColumn)
    {
        word = playMode;
        state.SetInt (word, raw);
        report.Show ((float) raw, DisplayUnit::choice);
    }
    else if (column >= firstMatrixColumn && column <= lastMatrixColumn)
    {
        word = sampleCount1 + (column - firstMatrixColumn);
        state.SetInt (word, MatrixIndex (raw));
        // The index is stored from 0 and shown from 1: a raw 5 is stored as 5 and shown as 6.
        report.Show ((float) (state.GetInt (word) + 1), DisplayUnit::choice);
    }
    else
    {
        // An unknown column leaves the state unchanged and reports nothing.
        return;
    }
    report.Add (state, word);
}

bool SampleOscillatorParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                       const ModuleHandlerContext&) noexcept
{
    using namespace SampleOscillatorWords;
    const ModuleRecordColumns columns (record, lengthWords);
    // Tested before the first write, so a refused record leaves the state as it was.
    if (! columns.HasShortHeader())
        return false;
    state.SetVersion (columns.GetVersion());
    state.SetInt (pitchFactor, ParameterWord::ToSemitoneStep (columns.X (pitchColumn)));
    state.SetInt (playMode, columns.Raw (playModeColumn));
    for (int column = firstMatrixColumn; column <= lastMatrixColumn; ++column)
        state.SetInt (sampleCount1 + (column - firstMatrixColumn), MatrixIndex (columns.Raw (column)));
    return true;
}

} // namespace NORVELL_VEXEL
