#pragma once

#include "VXD/modules/handlers/ModuleStateWords.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class KernelGlobals;
struct ModuleSlot;
struct PortBuffer;

/** What the voice-path modules read from around them: their own DSP value
    block, the header of their track's program, the project's global settings,
    the voice they play in, and the engine clock for their noise seeds. Every
    lookup tolerates a missing piece (a module tested alone, a program without
    a header) and gives the neutral value. */
class VoiceModuleContext
{
public:
    struct ProgramHeaderValues
    {
        uint32_t flags = 0;
        float portamentoTime = 0.0f;
        float voiceDetune = 0.0f;
        float unisonDetune = 0.0f;

        int GetPlayMode() const noexcept { return (int) (flags & 7u); }
        bool IsLegato() const noexcept { return (flags & (1u << 10)) != 0; }
        /** Legato holds a running envelope or LFO only in the monophonic modes. */
        bool HoldsLegato() const noexcept { return IsLegato() && GetPlayMode() != 0 && GetPlayMode() != 1; }
    };

    struct GlobalValues
    {
        int transpose = 0;
        float masterTune = 440.0f;
    };

    /** The module's DSP value block (empty when it has no record). */
    static ModuleStateWords GetBlock (const ModuleSlot& slot) noexcept;
    /** The instance's track row (1 to 16; 0 for the project's globals). */
    static int GetTrackRow (const ModuleSlot& slot) noexcept;
    /** Its number within its kind and level. */
    static int GetInstanceNumber (const ModuleSlot& slot) noexcept;

    static ProgramHeaderValues GetProgramHeader (const ModuleSlot& slot) noexcept;
    static GlobalValues GetGlobalSettings (const ModuleSlot& slot) noexcept;

    /** The track's pitch-bend value and the kernel's note offset of the track:
        nothing in the engine writes them yet, so both are 0. */
    static float GetTrackPitchBend (const ModuleSlot& slot) noexcept;
    static int GetTrackNoteOffset (const ModuleSlot& slot) noexcept;

    /** The current pressure of the slot's voice. */
    static float GetPressure (const ModuleSlot& slot) noexcept;
    /** The engine state of the slot's voice (VoiceStates 1 to 10), 0 when unknown. */
    static int GetVoiceState (const ModuleSlot& slot) noexcept;

    /** A seed for a module's noise: 30 bits from the engine's own generator, so
        the same input renders the same noise run after run (0 without globals). */
    static uint32_t GetNoiseSeed (KernelGlobals* globals) noexcept;

    /** True for a buffer a module may write: not null and not one of the shared silent buffers. */
    static bool IsWritable (const PortBuffer* buffer) noexcept;

    VoiceModuleContext() = delete;
};

} // namespace NORVELL_VEXEL
