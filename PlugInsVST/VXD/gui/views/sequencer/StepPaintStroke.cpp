/*
 * Decides which columns a drag changes, remembering the press and last columns between calls;
 * without a Begin first, At returns nothing.
 */
#include "StepPaintStroke.h"

namespace NORVELL_VEXEL
{
std::optional<StepPaintStroke::Toggle> StepPaintStroke::At (int column, bool pressLit, bool columnLit) noexcept
{
    if (pressColumn < 0)
        return std::nullopt;
    if (lastColumn < 0)
    {
        // The gesture's first edit: the press column flips.
        lastColumn = column;
        return Toggle { column, ! pressLit };
    }
    if (column == lastColumn || column == pressColumn)
        return std::nullopt;
    // Stored before the state test, so a column left alone still counts as the last one.
    lastColumn = column;
    if (columnLit == pressLit)
        return std::nullopt;
    return Toggle { column, pressLit };
}

} // namespace NORVELL_VEXEL
