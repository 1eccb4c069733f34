#pragma once

#include "VXD/modules/runtime/PortBuffer.h"

namespace NORVELL_VEXEL
{
/** The two channels an effect process reads: 32 samples each. */
struct EffectInputPair
{
    const float* left = SilentSamples();
    const float* right = SilentSamples();
};

/** The gains an effect applies to its inputs where its kind says so: 1.0 in an
    effect slot, the connection amounts on the voice path. */
struct EffectLevels
{
    float left = 1.0f;
    float right = 1.0f;
};

} // namespace NORVELL_VEXEL
