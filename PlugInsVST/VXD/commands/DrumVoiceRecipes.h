#pragma once

#include "TrackProgramBuilder.h"

namespace NORVELL_VEXEL
{
/** Two small synthesized drum programs built from the voice modules: a kick
    (a sine that falls in pitch, with a short decay) and a snare (high-passed
    noise and a short tone). Each plays on its track's pad note. They serve the
    tests, the benchmarks and as a starting point for built-in kits. */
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
    static constexpr int stereoFilter = 40;

    /** A kick on track 1 to 16: about 55 Hz after a sweep from about 150 Hz, 350 ms. */
    static TrackProgramBuilder Kick (int track);
    /** A snare on track 1 to 16: noise through a high-pass filter and a tone of about 180 Hz. */
    static TrackProgramBuilder Snare (int track);

    DrumVoiceRecipes() = delete;
};

} // namespace NORVELL_VEXEL
