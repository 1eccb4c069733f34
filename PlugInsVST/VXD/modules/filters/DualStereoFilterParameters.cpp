/*
 * Maps the parameter columns of a two-part filter onto StereoFilterPart, which handles one part at
 * a time. Set splits a column number into a part and an offset within it, while Load walks the
 * same columns of a stored record. Both end in StereoFilterPart::Set with the base word from
 * PartWord, so an edited value and a loaded one are converted alike.
 */
#include "DualStereoFilterParameters.h"

#include "DualStereoFilterWords.h"
#include "StereoFilterPart.h"

#include "VXD/modules/handlers/ModuleRecordColumns.h"

namespace NORVELL_VEXEL
{
namespace
{
/** Each part has seven columns; the last two ("init lvl", "quality lv") are not used. */
constexpr int firstPartColumn = 7;
constexpr int partColumns = 7;
} // namespace

void DualStereoFilterParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                      const ModuleHandlerContext&) noexcept
{
    const int offset = column - firstPartColumn;
    // The negative case must be caught before the division: column 6 gives offset -1, which C++
    // divides to part 0 with remainder -1. Column 14 gives offset 7, so part 1, offset 0, base
    // word 24.
    if (offset < 0 || offset >= DualStereoFilterWords::partCount * partColumns)
        return;
    const int part = offset / partColumns;
    const int partOffset = offset % partColumns;
    if (partOffset < StereoFilterPart::columnCount)
        StereoFilterPart::Set (raw, partOffset, DualStereoFilterWords::PartWord (part), report, state);
}

bool DualStereoFilterParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                       const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;
    for (int part = 0; part < DualStereoFilterWords::partCount; ++part)
    {
        for (int offset = 0; offset < StereoFilterPart::columnCount; ++offset)
        {
            // Loading has nobody to show the values to, so the report is filled and dropped.
            ParameterReport ignored;
            const int column = firstPartColumn + part * partColumns + offset;
            StereoFilterPart::Set (columns.Raw (column), offset, DualStereoFilterWords::PartWord (part), ignored, state);
        }
    }
    return true;
}

} // namespace NORVELL_VEXEL
