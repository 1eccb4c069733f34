#pragma once

#include "TrackProgramBuilder.h"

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
    the toms). They make the factory kit and serve the tests and benchmarks. */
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
    /** The program header every pad plays with: one voice mode that lets a
        hit ring on under the next, velocity on, eight voices. */
    static void PlayingHeader (TrackProgramBuilder& program);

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

    DrumVoiceRecipes() = delete;
};

} // namespace NORVELL_VEXEL
