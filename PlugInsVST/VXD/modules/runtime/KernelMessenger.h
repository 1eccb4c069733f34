#pragma once

namespace NORVELL_VEXEL
{
struct KernelMessage;
struct ModuleInstance;

/** Root of the kernel classes, and all that a module asks of the kernel that
    runs it (through KernelGlobals::kernel): a slot among this block's
    outgoing messages, the engine record of an instance and what a voice
    plays. The modules sit below the kernel and know it only through this. */
class KernelMessenger
{
public:
    virtual ~KernelMessenger() = default;

    /** A slot of `bytes` among this block's outgoing messages, or null when none is left. */
    virtual KernelMessage* AllocOutgoing (int bytes) = 0;

    /** The engine record of an instance: track 0 the project's global
        instances, tracks 1 to 16 the track's program; null otherwise. */
    virtual ModuleInstance* GetInstanceRecord (int track, int instance) noexcept = 0;

    /** The state (VoiceStates) and the note and velocity of a voice of
        KernelGlobals::voiceTable; the caller checks the voice against the
        table first. */
    virtual int GetVoiceState (int voice) const noexcept = 0;
    virtual void GetVoiceNoteFields (int voice, int& note, int& velocity) const noexcept = 0;
};

} // namespace NORVELL_VEXEL
