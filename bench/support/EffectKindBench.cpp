/*
 * Merges the effect kinds offered on three channels into one sorted list, which also sets the
 * order of the effect rows in the target table.
 */
#include "EffectKindBench.h"

#include "VXD/modules/effects/EffectSlotTable.h"

#include <algorithm>

namespace vexel_bench
{
std::vector<int> EffectKindBench::Kinds()
{
    using NORVELL_VEXEL::EffectSlotTable;
    std::vector<int> kinds;
    // Channel 0 represents the tracks and the first return all returns; kinds offered on several
    // are kept once.
    for (const int channel : { 0, EffectSlotTable::firstReturnChannel, EffectSlotTable::masterChannel })
        for (const int kind : EffectSlotTable::GetOfferedKinds (channel))
            if (std::find (kinds.begin(), kinds.end(), kind) == kinds.end())
                kinds.push_back (kind);
    std::sort (kinds.begin(), kinds.end());
    return kinds;
}

} // namespace vexel_bench
