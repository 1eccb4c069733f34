#pragma once

#include "FactorySampleSynth.h"
#include "FactorySampleVoice.h"
#include "FactoryVoice.h"

#include <string>
#include <vector>

namespace vexel_tools
{
/** Everything a factory project is made of, as plain data: its sixteen
    drums with their mixer places and insert effects, its patterns written as
    step strings, its song chain, and the effects of its returns and master. */
struct FactoryProjectDesign
{
    static constexpr int trackCount = 16;

    /** What track n plays in every factory kit: the drum of General MIDI
        note 36 + n, so that the default note map (pad n on note 36 + n) plays
        a General MIDI drum file on the drums it was written for. */
    enum class Role
    {
        kick, rim, snare, clap, snare2, lowTom, closedHat, lowTom2,
        pedalHat, midTom, openHat, midTom2, highTom, crash, highTom2, ride
    };

    static constexpr Role RoleOf (int track) noexcept { return static_cast<Role> (track); }
    static constexpr int TrackOf (Role role) noexcept { return static_cast<int> (role); }
    /** The drum category of a track's role (the project's "Drum" attribute of the track). */
    static const char* DrumCategoryOf (int track) noexcept;

    /** A main-page knob of an effect slot and its value 0 to 1. */
    struct Knob
    {
        int knob = 0;
        float value = 0.0f;
    };

    /** An effect slot: its kind (the module kind code; 0 leaves it empty), dry/wet mix 0 to 1,
        and the main-page knobs that differ from the kind's stored defaults. */
    struct Effect
    {
        int kind = 0;
        float mix = 1.0f;
        std::vector<Knob> knobs {};
    };

    struct Track
    {
        const char* name = "";     // the drum's own name ("Drum_name")
        FactoryVoice voice;
        /** When set, the track plays this generated sample through the sample player instead. */
        const FactorySampleSynth::Recipe* sample = nullptr;
        FactorySampleVoice sampleVoice;
        float pan = 0.5f;          // 0 left, 1 right
        float volume = 0.78947f;   // the channel level's value (0 dB; the law is 114 x - 90 dB)
        float send1 = 0.0f;        // into return 1, the same law
        float send2 = 0.0f;        // into return 2
        int chokeGroup = 0;        // 0 none, 1 to 16
        Effect inserts[2];
    };

    /** One pattern: a row per track of step characters, '.' a rest,
        'o' soft, 'x' a hit, 'X' an accented hit, 'g' a ghost note,
        'r' a ratchet (the hit and two repeats), 'f' a flam (one repeat), 'l'
        a hit pushed late within its step. */
    struct Pattern
    {
        /** An automation lane of a track that moves in a straight line from
            `from` at the pattern's start to `to` at its end. */
        struct Sweep
        {
            int track = 0;
            int lane = 0;
            float from = 0.0f;
            float to = 1.0f;
        };

        int bank = 0;
        int pattern = 0;
        int length = 16;
        std::string rows[trackCount]; // empty: the track rests
        std::vector<Sweep> sweeps {};
    };

    const char* name = "";
    const char* id = "";
    const char* style = "";
    const char* characteristic = "";  // one of the library's "Characteristics"
    float bpm = 120.0f;
    float swing = 0.0f;            // the shuffle amount 0 to 1
    int swingRange = 1;            // 0 eighths, 1 sixteenths, 2 thirty-seconds
    Track tracks[trackCount];
    std::vector<Pattern> patterns;
    /** The song chain: entries bank x 16 + pattern. Its last entry is the
        ending: a last hit that rings out within its bar. */
    std::vector<int> song;
    Effect masterEffects[2];
    Effect returnEffects[2];
    float returnVolume = 0.78947f;
};

/** The four projects of the factory library; "Analog Heat" first, the one a
    fresh library starts with. */
const std::vector<FactoryProjectDesign>& FactoryProjectDesigns();

} // namespace vexel_tools
