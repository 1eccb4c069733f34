#pragma once

#include "VXD/commands/TrackProgramBuilder.h"

namespace vexel_test
{
/** Drum-track programs that play samples, built with the program builder for
    the tests (the factory kit has none): the voice leaves through two
    amplifiers panned hard left and right, held at full level while the pad is
    down and released in about 70 ms. */
class SampleTrackPrograms
{
public:
    // Instances the programs use.
    static constexpr int keyboard = 0;
    static constexpr int sampleOscillator = 41;
    static constexpr int envelope = 14;
    static constexpr int leftVca = 20;
    static constexpr int rightVca = 21;
    static constexpr int samplePlayer = 45;

    /** The sample player on `track` streaming the stream server's sample object
        `objectId` from one zone that takes every note and velocity. With key
        follow (pitch mode 0) the sample's root note is `rootNote`: the pad's
        note (60 + track - 1) plays it at its own pitch when they are equal. */
    static NORVELL_VEXEL::TrackProgramBuilder StreamedSample (int track, int objectId, float rootNote, int pitchMode = 0,
                                                              float gain = 1.0f);

    /** The sample oscillator on `track`, playing the in-memory samples of
        matrix cell (column, row) by the layer mode, `semitones` from their own pitch. */
    static NORVELL_VEXEL::TrackProgramBuilder MemorySample (int track, int layerMode = 0, int column = 0, int row = 0,
                                                            int semitones = 0);

    SampleTrackPrograms() = delete;
};

} // namespace vexel_test
