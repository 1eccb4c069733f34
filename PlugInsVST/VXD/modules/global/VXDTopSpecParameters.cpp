/*
 * Handles the two columns of this record that have a DSP word: the shuffle amount, stored
 * normalised, and the soft clip switch, stored as its raw integer. Set stores, shows and reports
 * one of them; Load stores both from a record.
 */
#include "VXDTopSpecParameters.h"

#include "VXDTopSpecWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int shuffleColumn = 4;
constexpr int softClipColumn = 24;
} // namespace

// Other columns fall through both tests, leaving the state and the report untouched.
void VXDTopSpecParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext&) noexcept
{
    if (column == shuffleColumn)
    {
        const float x = ParameterWord::Normalise (raw);
        state.SetFloat (VXDTopSpecWords::shuffleAmount, x);
        report.Show (x, DisplayUnit::number);
        report.Add (state, VXDTopSpecWords::shuffleAmount);
    }
    else if (column == softClipColumn)
    {
        state.SetInt (VXDTopSpecWords::softClip, raw);
        report.Show ((float) raw, DisplayUnit::onOff);
        report.Add (state, VXDTopSpecWords::softClip);
    }
}

bool VXDTopSpecParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    // A record without the short header is refused before anything is written, so the previous two
    // values stay in place.
    if (! columns.HasShortHeader())
        return false;
    state.SetFloat (VXDTopSpecWords::shuffleAmount, columns.X (shuffleColumn));
    state.SetInt (VXDTopSpecWords::softClip, columns.Raw (softClipColumn));
    return true;
}

} // namespace NORVELL_VEXEL
