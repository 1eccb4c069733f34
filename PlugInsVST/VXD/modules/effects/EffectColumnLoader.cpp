/*
 * Replays a kind's SET handler over its record in the order of the column list, so a later
 * column's handler can read state words that an earlier one wrote.
 */
#include "EffectColumnLoader.h"

#include "VXD/modules/handlers/ModuleRecordColumns.h"

namespace NORVELL_VEXEL
{
bool EffectColumnLoader::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                               const ModuleHandlerContext& context, std::span<const int> columns, ModuleSetHandler set) noexcept
{
    const ModuleRecordColumns words (record, lengthWords);
    if (! words.HasShortHeader() || set == nullptr)
        return false;
    for (const int column : columns)
    {
        // A fresh report per column, discarded because a load shows no edit.
        ParameterReport ignored;
        set (words.Raw (column), column, ignored, state, context);
    }
    return true;
}

} // namespace NORVELL_VEXEL
