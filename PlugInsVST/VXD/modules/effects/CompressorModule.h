#pragma once

#include "EffectInputPair.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

namespace NORVELL_VEXEL
{
/** The Compressor's state: its outputs, the smoothed settings, the envelope
    and the level it last measured. */
struct CompressorState : ModuleSlot
{
    PortBuffer* ports[2] {};
    float ratio = 0.0f;
    float threshold = 0.0f;
    float inputGain = 0.0f;
    float outputGain = 0.0f;
    float envelope = 0.0f;
    /** The envelope in dB; silenceDecibels on silence. */
    float level = 0.0f;
};

/** A feed-forward compressor on the summed magnitude of both channels
    (kind 63, "Comp"): above the threshold the level is divided by the ratio. */
class CompressorModule
{
public:
    static constexpr int kind = ModuleKinds::compressor;
    /** The level of an envelope at or below silenceEnvelope. */
    static constexpr float silenceDecibels = -140.0f;
    static constexpr float silenceEnvelope = 1e-7f;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    CompressorModule() = delete;
};

} // namespace NORVELL_VEXEL
