#pragma once

#include "ModuleDispatchTable.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
struct ModuleConnectionEntry;
struct ModuleInstance;
struct ModuleSlot;
struct PortBuffer;

/** The four dispatchers through which the engine runs a module instance without
    knowing its kind. Each looks the kind up in the instance's dispatch table
    (through its globals); a kind without the function is skipped. */
class ModuleDispatch
{
public:
    /** Runs the kind's Init; 0 for kinds without one. */
    static int Init (ModuleSlot& instance, int kind, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** Runs the instance's voice-path process. An Effect container passes the call on to its nested effect. */
    static void ProcessVoice (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                              PortBuffer* const* sources, const uint8_t* inputCounts) noexcept;

    /** Runs the instance's process as the nested kind of an Effect container. */
    static void ProcessEffect (ModuleSlot& instance, PortBuffer* const* inputs, int frameCount) noexcept;

    /** Runs the release hook, returns every output buffer to the port-buffer pool
        (the pool ignores the shared silent buffers), resets the ports as
        ModuleSlot::Init does, clears the flags and leaves only the kind in the
        slot word. */
    static void Release (ModuleSlot& instance) noexcept;

    /** The Keyboard's note hooks; nothing for kinds without them. */
    static void SetNote (ModuleSlot& instance, int note, int velocity, bool withVelocity) noexcept;
    static void SetRangedOutputs (ModuleSlot& instance, int note, float value) noexcept;
    /** The Envelope's running state; false for kinds without the hook. */
    static bool IsRunning (const ModuleSlot& instance) noexcept;
    /** How voices may run the instance's kind side by side; none for a kind the table does not have. */
    static ModuleKindFunctions::LaneWork GetLaneWork (const ModuleSlot& instance) noexcept;

    ModuleDispatch() = delete;
};

/** The dispatcher names the engine uses. */
inline int ModuleInit (ModuleSlot& instance, int kind, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    return ModuleDispatch::Init (instance, kind, record, voice, globals);
}

inline void ModuleProcessVoice (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    ModuleDispatch::ProcessVoice (instance, firstConnection, sources, inputCounts);
}

inline void ModuleRelease (ModuleSlot& instance) noexcept { ModuleDispatch::Release (instance); }

} // namespace NORVELL_VEXEL
