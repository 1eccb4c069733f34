#pragma once

#include "CEffectMIDIWorld.h"
#include "CEffectProcess.h"

#include <memory>

namespace platform
{
/** A process that can log in to the host's MIDI world to get MIDI nodes and
    the transport. */
class CEffectProcessMIDI : public virtual CEffectProcess
{
public:
    explicit CEffectProcessMIDI (bool hasMIDI);
    ~CEffectProcessMIDI() override;

    /** False when the host has no MIDI for this slot. */
    bool MIDILogIn();
    void MIDILogOut();
    bool IsMIDILoggedIn() const noexcept { return loggedIn; }
    /** Lives from the first successful log-in to the end of the process; null before. */
    CEffectMIDIWorld* GetMIDIWorld() const noexcept { return world.get(); }
    bool HasMIDI() const noexcept { return hasMIDI; }

private:
    bool hasMIDI;
    bool loggedIn = false;
    std::unique_ptr<CEffectMIDIWorld> world;
};

} // namespace platform
