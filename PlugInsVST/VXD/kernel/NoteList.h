#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A track program's pending notes and the voices they hold. This kernel core
    keeps its header (track, counts); the entries, their voice modes and the
    primitives that move them come with the voice engine. */
class NoteList
{
public:
    static constexpr int capacity = 32;
    static constexpr uint8_t none = 127;

    /** Empties the list and copies the program's track in. */
    void Reset (int programTrack) noexcept
    {
        freeHead = 0;
        first = none;
        last = none;
        count = 0;
        keysHeld = 0;
        keyTransition = 0;
        track = (uint8_t) programTrack;
        changeCounter = 0;
        soundingChange = 0;
    }

    int GetCount() const noexcept { return count; }
    int GetKeysHeld() const noexcept { return keysHeld; }
    int GetTrack() const noexcept { return track; }
    /** 1 when the first key went down, 2 when the last went up (event 66). */
    int GetSoundingChange() const noexcept { return soundingChange; }
    void ClearSoundingChange() noexcept { soundingChange = 0; }

private:
    uint8_t freeHead = 0;
    uint8_t first = none;
    uint8_t last = none;
    uint8_t count = 0;
    uint8_t keysHeld = 0;
    uint8_t keyTransition = 0;
    uint8_t track = 0;
    uint8_t changeCounter = 0;
    uint8_t soundingChange = 0;
};

} // namespace NORVELL_VEXEL
