#pragma once

#include "EffectSlotCrossfade.h"

#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class ModuleCatalogue;
class ModuleDispatchTable;
struct ModuleInstance;
struct PortBuffer;

/** The state of an Effect instance (kind 49): a container whose nested module is
    the chosen effect kind, whether the slot played it in its last block (else
    its dry input), and the crossfade of its switches. */
struct EffectContainer : ModuleSlot
{
    PortBuffer* ports[2] {};
    int32_t nestedKind = -1;
    float smoothedMix = 0.0f;
    ModuleSlot* nested = nullptr;
    bool playsEffect = false;
    /** Whether the slot has had sound in since it was set up: until then its
        effect, fresh from its Init, is not run on silence. */
    bool heardSound = false;
    /** A digest of the record's values at the set-up: knobs turned before the
        first sound make the effect start again from them when it comes. */
    uint32_t setUpValues = 0;
    EffectSlotCrossfade crossfade;
};

/** The Effect container: its Init, release hook and voice path (registered for
    kind 49) and the effect-slot process with its dry/wet law. */
class EffectSlot
{
public:
    static constexpr int effectKind = 49;

    /** Where the container's DSP value block keeps its own values: the nested kind
        (byte 0), the bypass switch (byte 1) and the dry/wet mix (float at byte 4). */
    static constexpr int nestedKindByte = 0;
    static constexpr int bypassByte = 1;
    static constexpr int mixOffset = 4;

    /** Smoothing of the mix per block. */
    static constexpr float mixSmoothing = 0.002f;

    /** Registers kind 49 in a dispatch table. */
    static bool Register (ModuleDispatchTable& table, const ModuleCatalogue* catalogue);

    /** Kind 49's Init: attaches the container, releases a previous nested effect,
        takes a state for the nested kind of the record from its class (class not
        0..6: fatal error (30, 51); none left: (30, 11); a kind registered without
        an effect process leaves the slot empty), binds its outputs to the
        container's and initialises it with the container's record. The mix
        starts at the record's: a slot set up or loaded sounds as its values say
        from its first block. Its next block takes over from the output the slot
        left (see EffectSlotCrossfade). A nested Init that fails (its memory
        refused) is released again, leaving the slot empty. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** The nested effect initialised again on the record's values, in its own
        state (a refused Init leaves the slot empty). */
    static void Renew (ModuleSlot& instance) noexcept;

    /** Kind 49's release hook: returns the nested effect to its class. */
    static void Release (ModuleSlot& instance) noexcept;

    /** Binds the container's and its nested effect's outputs to two buffers. */
    static void BindOutputs (ModuleSlot& instance, PortBuffer* left, PortBuffer* right) noexcept;

    /** One block of an effect slot: a bypassed container, or one without a nested
        effect that can process, copies its inputs to its outputs; otherwise the
        nested effect writes its wet signal to the outputs and the slot blends
        out = in (1 - x^2) + wet (2x - x^2), x the mix smoothed once per block.
        The effect runs on while the slot is bypassed (its output unheard), and
        a switch of bypass crosses from the path left to the path taken over the
        slot's crossfade. Until its first sound after a set-up the slot gives
        silence for silence without running its effect, so the effect meets
        that sound as its Init left it, however long the slot waited; when
        its values changed meanwhile, the effect is initialised again on them
        first, so its smoothed values stand where its knobs do. When
        `outputs` is given the outputs are bound to those buffers first. Null
        inputs read as silence. */
    static void Process (ModuleSlot& instance, PortBuffer* const* inputs, PortBuffer* const* outputs, int frameCount) noexcept;

    EffectSlot() = delete;
};

} // namespace NORVELL_VEXEL
