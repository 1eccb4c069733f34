/*
 * Grants or refuses a slot's MIDI log-in, and makes its MIDI world at the first one that succeeds.
 */
#include "CEffectProcessMIDI.h"

namespace platform
{
CEffectProcessMIDI::CEffectProcessMIDI (bool midi) : hasMIDI (midi) {}
CEffectProcessMIDI::~CEffectProcessMIDI() = default;

bool CEffectProcessMIDI::MIDILogIn()
{
    if (loggedIn)
        return true;
    if (! hasMIDI || GetHostServices().midiAvailable == 0)
        return false;
    if (world == nullptr)
        world = std::make_unique<CEffectMIDIWorld> (*this);
    loggedIn = true;
    return true;
}

void CEffectProcessMIDI::MIDILogOut()
{
    // The world is kept, so pointers from GetMIDIWorld survive a log-out.
    loggedIn = false;
}

} // namespace platform
