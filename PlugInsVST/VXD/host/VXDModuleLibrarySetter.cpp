/*
 * Shows one raw parameter word as the engine would, by running a module kind's load and set
 * handlers over a temporary state on the stack. The load must succeed before the set handler runs,
 * because the set works on the state the load has filled.
 */
#include "VXDModuleLibrarySetter.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"

#include <cstring>

namespace NORVELL_VEXEL
{
bool VXDModuleLibrarySetter::ShowModuleParameter (int kind, const int16_t* record, int recordWords, int raw, int column,
                                                  const KernelGlobals* engineData, float& shown, int& unit) const
{
    const int stateWords = ModuleParameterHandlers::GetStateWordCount (kind);
    const int bytes = stateWords * 4;
    // Every size is checked before the buffer is touched: a state no larger than its header, or
    // larger than the buffer, is refused.
    if (record == nullptr || recordWords <= 0 || bytes <= ModuleStateWords::headerBytes || bytes > maxStateBytes
        || ! ModuleParameterHandlers::HasSetHandler (kind))
        return false;

    alignas (16) uint8_t image[maxStateBytes];
    std::memset (image, 0, (size_t) bytes);
    const ModuleStateWords state = ModuleStateWords::OfImage (image, (size_t) bytes);
    const ModuleHandlerContext context = engineData != nullptr ? ModuleHandlerContext::FromGlobals (*engineData)
                                                               : ModuleHandlerContext();
    // The caller's `shown` and `unit` are written only after this succeeds.
    if (! ModuleParameterHandlers::Load (kind, record, recordWords, state, context))
        return false;

    ParameterReport report;
    ModuleParameterHandlers::Set (kind, raw, column, report, state, context);
    shown = report.displayValue;
    unit = report.unit;
    return true;
}

const VXDModuleLibrarySetter& VXDModuleLibrarySetter::GetShared() noexcept
{
    static const VXDModuleLibrarySetter shared;
    return shared;
}

} // namespace NORVELL_VEXEL
