#pragma once

#include "VXDEditorServices.h"

namespace NORVELL_VEXEL
{
class NJGuiMessage;

/** The editor's GUI messages that play and shape sound: pads (6, 21, 23),
    effect kinds and parameters (7, 8) and module parameters (9). Pads,
    tracks, slots and parameter indices out of their ranges do nothing. */
class EditorSoundMessages
{
public:
    explicit EditorSoundMessages (const VXDEditorServices& services) : services (services) {}

    /** The message's integers have been checked against the type's minimum. */
    void Handle (int type, NJGuiMessage* message);

    /** The effect target and slot of a mixer channel: tracks are 1 to 16 for
        channels 0 to 15, the returns' slots follow the masters' two. */
    static void EffectTarget (int channel, int slot, int& target, int& targetSlot) noexcept;

private:
    VXDEditorServices services;
};

} // namespace NORVELL_VEXEL
