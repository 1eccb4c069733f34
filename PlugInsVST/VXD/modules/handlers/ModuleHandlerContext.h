#pragma once

namespace NORVELL_VEXEL
{
class KernelGlobals;

/** The engine values a parameter handler reads: the sample rate and its
    reciprocal. A small value of its own so that the editing copies on the GUI
    side need no kernel globals. */
struct ModuleHandlerContext
{
    float sampleRate = 44100.0f;
    float sampleRateReciprocal = 1.0f / 44100.0f;

    static ModuleHandlerContext ForRate (float rate) noexcept
    {
        ModuleHandlerContext context;
        if (rate > 0.0f)
        {
            context.sampleRate = rate;
            context.sampleRateReciprocal = 1.0f / rate;
        }
        return context;
    }

    static ModuleHandlerContext FromGlobals (const KernelGlobals& globals) noexcept;
};

} // namespace NORVELL_VEXEL
