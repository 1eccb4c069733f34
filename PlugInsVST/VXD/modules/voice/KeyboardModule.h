#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The Keyboard's (kind 2) module state: its ten output ports (0 gate, 1 to 4
    the pitch of the key ranges, 5 velocity, 6 to 9 the range gates) and the
    voice's note and glide. */
struct KeyboardState : ModuleSlot
{
    static constexpr int portCount = 10;
    static constexpr int gatePort = 0;
    static constexpr int firstPitchPort = 1;
    static constexpr int velocityPort = 5;
    static constexpr int firstRangeGatePort = 6;

    PortBuffer* ports[portCount];
    float targetNote;
    float currentPitch;    ///< semitones
    float glideElapsed;    ///< ms
    float glideLinear;
    int32_t velocity;
};

/** The pitch and gate source of a voice: key ranges with one or two slopes,
    glide from the program header's portamento, transpose and bend. */
class KeyboardModule
{
public:
    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;
    /** Gate and range gates to 0. */
    static void Release (ModuleSlot& slot) noexcept;

    /** Starts a glide to `note` from the current pitch. */
    static void SetNote (ModuleSlot& slot, int note) noexcept;
    static void SetNoteAndVelocity (ModuleSlot& slot, int note, int velocity) noexcept;
    /** Writes `value` to the gate and to the gate of every range that holds the note. */
    static void SetRangedOutputs (ModuleSlot& slot, int note, float value) noexcept;

    KeyboardModule() = delete;
};

} // namespace NORVELL_VEXEL
