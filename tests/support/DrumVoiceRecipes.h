#pragma once

#include "VXD/commands/TrackProgramBuilder.h"

#include <span>

namespace NORVELL_VEXEL
{
/** Small synthesized drum programs built from the voice modules: a kick (a
    sine that falls in pitch, with a short decay), a snare (high-passed noise
    and a short tone), closed and open hats (high-passed noise, short and long)
    and toms (a sine that falls a little in pitch). Each plays on its track's
    pad note and leaves the voice through both amplifiers, one panned hard
    left and one hard right, whose levels the track's pan sets. The velocity
    takes each drum's level across about 24 dB and lengthens the hit (the
    pitch sweep of the kick and the toms, the ring of the snare, the hats and
    the toms). The kernel's tests and the benchmarks play them. */
class DrumVoiceRecipes
{
public:
    // Instances the recipes use.
    static constexpr int keyboard = 0;
    static constexpr int firstOscillator = 1;
    static constexpr int secondOscillator = 2;
    static constexpr int firstEnvelope = 14;
    static constexpr int secondEnvelope = 15;
    static constexpr int firstVca = 20;
    static constexpr int secondVca = 21;
    static constexpr int mixer = 24;
    static constexpr int stereoFilter = 40;

    /** A kick on track 1 to 16: about 55 Hz after a sweep from about 150 Hz, 350 ms. */
    static TrackProgramBuilder Kick (int track);
    /** A snare on track 1 to 16: noise through a high-pass filter and a tone of about 180 Hz. */
    static TrackProgramBuilder Snare (int track);
    /** A closed hat: noise through a high-pass filter, about 45 ms to -30 dB. */
    static TrackProgramBuilder ClosedHat (int track);
    /** An open hat: the same noise ringing for about half a second. */
    static TrackProgramBuilder OpenHat (int track);
    /** A tom whose body sits `semitonesFromMiddleC` from middle C (-16 about
        100 Hz, -9 about 150 Hz) after a short fall from above. */
    static TrackProgramBuilder Tom (int track, int semitonesFromMiddleC);

    /** A kit of them on sixteen tracks: kick, snare, closed and open hat and
        three toms on tracks 1 to 7, the same seven again on 8 to 14, and a
        second kick and snare on 15 and 16 (other tracks are taken as 1). */
    static constexpr int kitTracks = 16;
    static constexpr int kitKickTrack = 1;
    static constexpr int kitSnareTrack = 2;
    static constexpr int kitClosedHatTrack = 3;
    static constexpr int kitOpenHatTrack = 4;
    static constexpr int kitLowTomTrack = 5;
    static constexpr int kitMidTomTrack = 6;
    static constexpr int kitHighTomTrack = 7;
    static TrackProgramBuilder KitTrack (int track);

    /** A stored parameter the kit needs: the choke group each closed hat
        shares with the open hat beside it, and the returns' levels. */
    struct Setting
    {
        int id;
        float value;
    };
    static std::span<const Setting> KitSettings() noexcept;

    DrumVoiceRecipes() = delete;
};

} // namespace NORVELL_VEXEL
