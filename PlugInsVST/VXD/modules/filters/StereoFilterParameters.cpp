/*
 * Maps a record's columns to the StereoFilter's state words: Set changes one column through
 * StereoFilterPart and reports it, while Load fills three words from a whole record without a
 * report.
 */
#include "StereoFilterParameters.h"

#include "StereoFilterPart.h"
#include "StereoFilterWords.h"

#include "VXD/modules/handlers/ModuleRecordColumns.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int firstPartColumn = 7;
} // namespace

void StereoFilterParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                  const ModuleHandlerContext&) noexcept
{
    // Column 7 becomes offset 0 and column 11 offset 4; other columns change and report nothing.
    const int offset = column - firstPartColumn;
    if (offset >= 0 && offset < StereoFilterPart::columnCount)
        StereoFilterPart::Set (raw, offset, StereoFilterWords::firstPartWord, report, state);
}

bool StereoFilterParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                   const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;
    // Drive and bypass keep what the state holds.
    state.SetFloat (StereoFilterWords::frequency, columns.X (firstPartColumn));
    // The header check comes before these writes, so a refused record leaves the state untouched.
    state.SetFloat (StereoFilterWords::resonance, columns.X (firstPartColumn + 1));
    state.SetInt (StereoFilterWords::type, StereoFilterPart::TypeOfChoice (columns.Raw (firstPartColumn + 2)));
    return true;
}

} // namespace NORVELL_VEXEL
