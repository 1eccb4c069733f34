#pragma once

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
class ModuleCatalogue;
struct ModuleConnectionEntry;
struct ModuleInstance;
struct ModuleSlot;
struct PortBuffer;

/** A kind's Init: attaches the instance (ModuleSlot::Attach) and sets up its
    state from its record; 0 or a negative failure. */
using ModuleInitFunction = int (*) (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals);
/** The voice-path process of one block: the first connection that ends at the
    instance, the source buffer of each of those connections in the same order,
    and the number of connections per input (null when the instance has none). */
using ModuleVoiceFunction = void (*) (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                      PortBuffer* const* sources, const uint8_t* inputCounts);
/** The effect process of one block as the nested kind of an Effect container:
    the two input buffers; it writes its wet signal to its output ports 0 and 1. */
using ModuleEffectFunction = void (*) (ModuleSlot& instance, PortBuffer* const* inputs, int frameCount);
/** The release hook (output buffers are returned by the dispatcher afterwards). */
using ModuleReleaseFunction = void (*) (ModuleSlot& instance);
/** The Keyboard's note entry: SetNote (withVelocity false) or SetNoteAndVelocity. */
using ModuleNoteFunction = void (*) (ModuleSlot& instance, int note, int velocity, bool withVelocity);
/** The Keyboard's gate outputs: SetRangedOutputs (note, gate value). */
using ModuleGateFunction = void (*) (ModuleSlot& instance, int note, float value);
/** Whether an Envelope is still running (its stage is not the idle one). */
using ModuleRunningFunction = bool (*) (const ModuleSlot& instance);

/** What a kind's implementation registers: its four functions (any may be
    null: the dispatcher then does nothing), the size of its state object (a
    struct that begins with ModuleSlot) and where its output-port table lies in
    that object. */
struct ModuleKindFunctions
{
    /** portTableOffset of a kind whose outputs are reached through the kernel. */
    static constexpr uint32_t noPortTable = 0xffffffffu;

    ModuleInitFunction init = nullptr;
    ModuleVoiceFunction voice = nullptr;
    ModuleEffectFunction effect = nullptr;
    ModuleReleaseFunction release = nullptr;
    uint32_t stateSize = 0;
    /** Byte offset of the first output pointer from the start of the state;
        0 means right after the ModuleSlot part. */
    uint32_t portTableOffset = 0;

    // What the voices ask of particular kinds (null: the kind does not answer).
    /** Keyboard: the note of a voice at start, restart and note-off. */
    ModuleNoteFunction setNote = nullptr;
    /** Keyboard: the gate value of a voice's gate changes. */
    ModuleGateFunction setRangedOutputs = nullptr;
    /** Envelope: true while not idle. A voice counts an envelope without it as idle. */
    ModuleRunningFunction isRunning = nullptr;

    /** How a batch of voices may run the kind's blocks side by side (VoiceBatch):
        not at all, as a stereo ladder filter, or as an amplifier. */
    enum class LaneWork : uint8_t { none, stereoLadder, amplifier };
    LaneWork laneWork = LaneWork::none;
};

/** The per-kind dispatch of one kernel, filled in by the module implementations
    (one Register per kind code) before the kernel starts. Nothing here knows
    any kind. */
class ModuleDispatchTable
{
public:
    static constexpr int kindCount = 105;

    /** Registers a kind. Refused (false) for a code outside 0..104, for a state
        smaller than a ModuleSlot, or for a port table that does not fit the
        state with the kind's port count. When a catalogue is given the state
        must also fit the payload of the kind's module-state class. */
    bool Register (int kind, const ModuleKindFunctions& functions, const ModuleCatalogue* catalogue = nullptr);

    /** The registered functions of a kind, or null (also for codes outside the table). */
    const ModuleKindFunctions* Find (int kind) const noexcept;

    void Clear() noexcept;

private:
    ModuleKindFunctions entries[kindCount] {};
    bool registered[kindCount] {};
};

} // namespace NORVELL_VEXEL
