/*
 * Keeps the module's single parameter, a pitch in whole semitones, in its state word. Set
 * converts, shows and reports an edited value; Load converts the one from a record through the
 * same step function but reports nothing.
 */
#include "SamplePlayerParameters.h"

#include "SamplePlayerWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
// Record columns and state words are numbered differently here: column 5 goes to word 8.
constexpr int pitchColumn = 5;
} // namespace

void SamplePlayerParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                  const ModuleHandlerContext&) noexcept
{
    if (column != pitchColumn)
        return;
    state.SetInt (SamplePlayerWords::pitch, ParameterWord::ToSemitoneStep (ParameterWord::Normalise (raw)));
    report.Show ((float) state.GetInt (SamplePlayerWords::pitch), DisplayUnit::semitones);
    report.Add (state, SamplePlayerWords::pitch);
}

bool SamplePlayerParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                   const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    // Refused before anything is written, so the earlier pitch and version remain.
    if (! columns.HasShortHeader())
        return false;
    state.SetVersion (columns.GetVersion());
    state.SetInt (SamplePlayerWords::pitch, ParameterWord::ToSemitoneStep (columns.X (pitchColumn)));
    return true;
}

} // namespace NORVELL_VEXEL
