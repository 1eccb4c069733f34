/*
 * Copies the sample rate and its reciprocal out of the kernel globals, so handlers depend on this
 * small value alone.
 */
#include "ModuleHandlerContext.h"

#include "VXD/modules/runtime/KernelGlobals.h"

namespace NORVELL_VEXEL
{
ModuleHandlerContext ModuleHandlerContext::FromGlobals (const KernelGlobals& globals) noexcept
{
    ModuleHandlerContext context;
    context.sampleRate = globals.sampleRate;
    context.sampleRateReciprocal = globals.sampleRateReciprocal;
    return context;
}

} // namespace NORVELL_VEXEL
