#pragma once

#include "VXD/modules/handlers/ParameterWord.h"
#include "EffectInputPair.h"
#include "EffectOutputPair.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/handlers/ParameterReport.h"

#include <algorithm>
#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
struct ModuleConnectionEntry;
struct ModuleInstance;
struct ModuleSlot;

/** An effect kind's process of one block: reads the input pair, applies the
    levels where the kind says so and writes its output ports 0 (left) and 1
    (right). `frameCount` is 32 in the engine (the block); kinds that keep
    per-sample state render whole blocks. Never allocates. */
using EffectProcessFunction = void (*) (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                                        int frameCount);

/** What every effect kind shares: where its values are, how the effect slot
    and the voice path call its process, the shared plain Init and the empty
    voice-path process; and the parameter handlers of the Effect container
    (kind 49), which pass the nested kind's columns on to that kind's. */
class EffectModule
{
public:
    /** Container record columns: the bypass switch, the dry/wet mix, and the
        nested kind's record from column 10 (its kind in the high byte of column 11). */
    static constexpr int bypassColumn = 7;
    static constexpr int mixColumn = 9;
    static constexpr int nestedColumn = 10;
    static constexpr int nestedKindColumn = nestedColumn + 1;
    /** Container state: w6 packs the nested kind (byte 0), the bypass switch
        (byte 1) and the container's number (byte 2); w7 is the mix. */
    static constexpr int packedWord = 6;
    static constexpr int mixWord = 7;
    /** The level the nested header is marked with: a module inside a container. */
    static constexpr int nestedLevel = 3;

    /** SET of kind 49: column 7 stores the bypass byte, column 9 the mix; a
        column of 10 or more is the nested kind's column - 10, run by that kind's
        SET on the nested state, with its reported words raised by 10. A nested
        kind that is not an effect, and every other column, change nothing. */
    static void SetParameter (int raw, int column, ParameterReport& report, ModuleStateWords state,
                              const ModuleHandlerContext& context) noexcept;

    /** LOAD of kind 49: takes the nested kind from record column 11; a kind the
        container's slot does not offer (found from the record's level and number)
        loads as an empty slot, before any per-kind table is read. Fills the
        nested header (kind, version, number, nesting level 3), the packed word
        and the mix, then runs the nested kind's LOAD on the nested record.
        False for a record without a short header. */
    static bool LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept;

    /** The nested kind of a container state (w6 byte 0). */
    static int GetNestedKind (const ModuleStateWords& state) noexcept;

    static constexpr int blockFrames = PortBuffer::blockFrames;
    /** An effect nested in an Effect container keeps its state (header included)
        from the container's word 10 on: nested word n is container word n + 10. */
    static constexpr int nestedStateWord = 10;
    /** A connection amount of 16256 is level 1. */
    static constexpr float amountScale = ParameterWord::scale;

    /** The instance's DSP values: its own record, or, for an effect nested in an
        Effect container (whose record it was given), the nested part of the
        container's record. Empty without a record. */
    static ModuleStateWords GetValues (const ModuleSlot& instance) noexcept;

    /** The input pair of two input buffers; a missing buffer reads as silence. */
    static EffectInputPair InputsOf (PortBuffer* const* inputs) noexcept;

    /** The function registered as a kind's effect process: runs `process` on the
        effect slot's inputs with both levels 1. */
    template <EffectProcessFunction process>
    static void DispatchEffect (ModuleSlot& instance, PortBuffer* const* inputs, int frameCount) noexcept
    {
        process (instance, InputsOf (inputs), EffectLevels(), std::clamp (frameCount, 0, blockFrames));
    }

    /** The function registered as a kind's voice path when that is the shared
        one below: ProcessVoicePath of `process`. */
    template <EffectProcessFunction process, bool withLevels>
    static void DispatchVoicePath (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                   PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
    {
        ProcessVoicePath (instance, firstConnection, sources, inputCounts, process, withLevels);
    }

    /** The voice path shared by the effect kinds that run in a program's graph:
        without connection counts both outputs are cleared; otherwise the first
        sources of inputs 0 and 1 (silence and level 0 when unconnected) are
        processed, each at its connection's amount when `withLevels` is set. */
    static void ProcessVoicePath (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                  PortBuffer* const* sources, const uint8_t* inputCounts,
                                  EffectProcessFunction process, bool withLevels) noexcept;

    /** The shared plain Init (Bypass, FakeSource, FakeDestination, CVModulator): attaches only. */
    static int AttachOnly (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** The voice-path entry of kinds whose voice path does nothing. */
    static void NoOpModuleProcess (ModuleSlot&, const ModuleConnectionEntry*, PortBuffer* const*, const uint8_t*) noexcept {}

    /** The samples of an output port an effect may write: null when the port is
        missing or holds one of the shared silent buffers. */
    static float* GetWritableOutput (const ModuleSlot& instance, int port) noexcept;

    /** Both writable outputs; empty when either is missing. */
    static EffectOutputPair GetWritableOutputs (const ModuleSlot& instance) noexcept;

    /** Both writable outputs; when either is missing, raises `missing` (the
        kind's fatal error pair) and gives an empty pair. */
    static EffectOutputPair GetOutputsOrRaise (const ModuleSlot& instance, FatalErrorCodes missing) noexcept;

    /** Starts both outputs from a copy of their inputs (an output that is its own input is left as it is). */
    static void CopyInputs (const EffectOutputPair& out, const EffectInputPair& inputs, int frameCount) noexcept;

    /** Stops the instance's engine with a fatal error pair. */
    static void RaiseFatal (const ModuleSlot& instance, FatalErrorCodes codes) noexcept;

    EffectModule() = delete;
};

} // namespace NORVELL_VEXEL
