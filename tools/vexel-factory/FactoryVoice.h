#pragma once

#include "FactoryKnobs.h"

namespace vexel_tools
{
/** The design of one synthesized drum of the factory library, and the track
    program it makes from the voice modules. A drum is up to three layers
    summed in a mixer: one or two tones (a sine whose pitch falls from above
    by a short sweep, with its own decay), a noise burst and a bank of up to
    four sines at fixed, clashing pitches (the metallic part of hats, cymbals
    and cowbells). Sines and noise start the same at every hit, whatever the
    time (the waves the oscillator draws from its ring take their phase from
    the clock), so a song renders the same every time. The noise and the metal pass the voice's
    stereo filter; the tones do not. The velocity sets the level (about 24 dB
    from softest to hardest), opens the filter (a low-pass or band-pass rises, a
    high-pass falls) and lengthens the sweep and the decays, so a hard hit is
    louder, fuller and longer. The voice leaves
    through the two amplifiers, panned hard left and right, whose levels the
    track's pan sets.

    Its six knobs: "Pitch" moves every tuned oscillator (the tones and the
    metal, four at most), "Attack" and "Decay" the envelopes of the tones, the
    noise and the metal, and the next three are the first the drum has of
    "Sweep" (the depth of the pitch sweep), "Tone" (the filter's cutoff),
    "Noise", "Metal" and "Body" (the parts' levels, for a drum of more than
    one part), "Resonance", "Sweep Time", "Velocity" (how far the velocity
    takes the level) and "Level".

    Times are envelope points (0 to 14: point 1 is about 71 ms, each point
    about 1.38 times the one before); pitches are semitones from middle C. */
struct FactoryVoice
{
    struct Tone
    {
        bool on = false;
        float semitones = 0.0f;    // pitch after the sweep
        int sweep = 0;             // amount of the sweep envelope into the pitch (0 to 16256)
        float sweepTime = 0.5f;
        float decay = 4.0f;
        float level = 1.0f;        // mixer gain 0 to 1
    };

    enum Filter
    {
        noFilter = -1,
        lowPass = 0,
        bandPass = 1,
        highPass = 2
    };

    /** Oscillators a pitch knob can tune: the tones and the metal together. */
    static constexpr int maxTuned = FactoryKnobs::targetsPerKnob;
    static constexpr int maxMetal = maxTuned;
    static constexpr int maxBursts = 3;

    Tone tones[2];
    int noiseWave = -1;            // white (4) or pink (10) noise, -1: none
    float noiseDecay = 2.0f;
    float noiseLevel = 1.0f;
    /** A clap: the noise strikes this many times more (0 to 3), `burstGapMs`
        apart, before it rings out. Only for a drum without metal and without a
        pitch sweep, whose envelopes the strikes take. */
    int bursts = 0;
    float burstGapMs = 11.0f;
    int metalCount = 0;
    float metalSemitones[maxMetal] {};
    float metalDecay = 2.0f;
    float metalLevel = 1.0f;
    int filter = noFilter;
    float cutoffHz = 8000.0f;
    float resonance = 0.15f;       // 0 to 1
    float velocityToCutoff = 0.1f;
    float velocityToDecay = 0.4f;
    float gainDb = 9.0f;           // output gain at velocity 127

    /** The program of this drum on track 1 to 16, playing on the track's pad
        note, with its knobs; knobs it could not fill stay unnamed. */
    FactoryDrum Build (int track) const;

    /** The program header every drum plays with and the keyboard playing the
        oscillators `semitones` above their own pitch on the track's pad note. */
    static void PlayingHeader (NORVELL_VEXEL::TrackProgramBuilder& program, int semitones = 0);
    /** The way out: both amplifiers, one hard left taking `leftPort` of
        `source`, one hard right taking `rightPort` (a `source` of -1 leaves
        their inputs as they are), so the track's pan places the drum; the
        velocity takes their level from 24 dB down to full, and the output
        gain is `gainDb` at velocity 127. */
    static void Output (NORVELL_VEXEL::TrackProgramBuilder& program, int source, int leftPort, int rightPort, float gainDb);
    /** The amount of a connection for a fraction 0 to 1 of full scale. */
    static int Amount (float fraction) noexcept;

    /** The stored word of the stereo filter's frequency column for a cutoff in Hz. */
    static int CutoffWord (float hz) noexcept;
    /** The oscillator's range (octaves), coarse and fine words for an offset in semitones. */
    static void PitchWords (float semitones, int& range, int& coarse, int& fine) noexcept;
};

} // namespace vexel_tools
