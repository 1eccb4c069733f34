#include "FactoryProjectDesign.h"

#include "VXD/modules/ModuleKind.h"

#include <algorithm>
#include <array>

namespace vexel_tools
{
namespace
{
namespace K = NORVELL_VEXEL::ModuleKinds;
using Design = FactoryProjectDesign;
using Role = Design::Role;
using Track = Design::Track;
using Rows = std::array<std::string, Design::trackCount>;

// Oscillator wave codes.
constexpr int saw = 0;
constexpr int pulse = 1;
constexpr int sine = 2;
constexpr int triangle = 3;
constexpr int white = 4;
constexpr int pink = 10;

// Semitones from middle C of the rectangle bank the classic machines tune their hats and cymbals to
// (about 205, 304, 370, 523 and 540 Hz).
/** A safety limiter for the master: its threshold at -1 dB and its gain at 0 dB (the
    kind's stored defaults, all zero, would hold the mix 40 dB under its threshold
    and take 20 dB off it), with moderate attack, release and knee. */
FactoryProjectDesign::Effect MasterLimiter()
{
    return { K::mdaLimiter, 1.0f, { { 0, 39.0f / 40.0f }, { 1, 0.5f }, { 2, 0.15f }, { 3, 0.5f }, { 4, 0.4f } } };
}

constexpr float classicMetal[] = { -4.22f, 2.6f, 5.95f, 12.0f, 12.56f };

FactoryVoice::Tone Tone (int wave, float semitones, int sweep, float sweepTime, float decay, float level = 1.0f)
{
    FactoryVoice::Tone tone;
    tone.wave = wave;
    tone.semitones = semitones;
    tone.sweep = sweep;
    tone.sweepTime = sweepTime;
    tone.decay = decay;
    tone.level = level;
    return tone;
}

FactoryVoice Drum (FactoryVoice::Tone first, FactoryVoice::Tone second = {}, float gainDb = 9.0f)
{
    FactoryVoice voice;
    voice.tones[0] = first;
    voice.tones[1] = second;
    voice.gainDb = gainDb;
    return voice;
}

FactoryVoice& Noise (FactoryVoice& voice, int wave, float decay, float level, int filter, float cutoffHz, float resonance = 0.15f)
{
    voice.noiseWave = wave;
    voice.noiseDecay = decay;
    voice.noiseLevel = level;
    voice.filter = filter;
    voice.cutoffHz = cutoffHz;
    voice.resonance = resonance;
    return voice;
}

FactoryVoice& Metal (FactoryVoice& voice, std::initializer_list<float> semitones, float decay, float level = 1.0f)
{
    voice.metalCount = 0;
    for (float s : semitones)
        if (voice.metalCount < FactoryVoice::maxMetal)
            voice.metalSemitones[voice.metalCount++] = s;
    voice.metalDecay = decay;
    voice.metalLevel = level;
    return voice;
}

FactoryVoice NoiseDrum (int wave, float decay, int filter, float cutoffHz, float resonance, float gainDb)
{
    FactoryVoice voice;
    voice.gainDb = gainDb;
    Noise (voice, wave, decay, 1.0f, filter, cutoffHz, resonance);
    return voice;
}

FactoryVoice MetalDrum (std::initializer_list<float> semitones, float decay, int filter, float cutoffHz, float resonance, float gainDb)
{
    FactoryVoice voice;
    voice.gainDb = gainDb;
    Metal (voice, semitones, decay);
    voice.filter = filter;
    voice.cutoffHz = cutoffHz;
    voice.resonance = resonance;
    return voice;
}

/** No send. */
constexpr float off = -200.0f;

/** A mixer level's value for a level in dB (the channel and send laws: 114 x - 90 dB). */
float Level (float db) { return db <= -90.0f ? 0.0f : std::min (1.0f, (db + 90.0f) / 114.0f); }

Track Synth (Role role, const char* name, const char* drum, FactoryVoice voice, float pan, float volumeDb, float send1Db = off,
             float send2Db = off)
{
    Track track;
    track.role = role;
    track.name = name;
    track.drum = drum;
    track.voice = voice;
    track.pan = pan;
    track.volume = Level (volumeDb);
    track.send1 = Level (send1Db);
    track.send2 = Level (send2Db);
    return track;
}

Track Sampled (Role role, const char* name, const char* drum, const FactorySampleSynth::Recipe& recipe, float decay,
               float cutoffHz, float pan, float volumeDb, float send1Db = off, float send2Db = off, float gainDb = 16.0f)
{
    Track track;
    track.role = role;
    track.name = name;
    track.drum = drum;
    track.sample = &recipe;
    track.sampleVoice.decay = decay;
    track.sampleVoice.cutoffHz = cutoffHz;
    track.sampleVoice.gainDb = gainDb;
    track.pan = pan;
    track.volume = Level (volumeDb);
    track.send1 = Level (send1Db);
    track.send2 = Level (send2Db);
    return track;
}

Track& Insert (Track& track, int slot, int kind, float mix = 1.0f)
{
    track.inserts[slot] = { kind, mix };
    return track;
}

//==============================================================================
// The grooves: three patterns written out per project, the rest made from
// them by what each drum does.

bool Is (const Design& design, int t, std::initializer_list<Role> roles)
{
    for (Role role : roles)
        if (design.tracks[t].role == role)
            return true;
    return false;
}

std::string Softer (const std::string& row)
{
    std::string out = row;
    for (char& c : out)
        c = c == 'x' || c == 'r' || c == 'f' ? 'o' : (c == 'o' ? 'g' : c);
    return out;
}

std::string Merge (const std::string& a, const std::string& b, int length)
{
    std::string out (length, '.');
    for (int s = 0; s < length; ++s)
    {
        const char ca = s < (int) a.size() ? a[(size_t) s] : '.';
        const char cb = s < (int) b.size() ? b[(size_t) s] : '.';
        out[(size_t) s] = ca != '.' ? ca : cb;
    }
    return out;
}

Design::Pattern Make (int bank, int pattern, const Rows& rows)
{
    Design::Pattern p;
    p.bank = bank;
    p.pattern = pattern;
    p.length = 16;
    for (int t = 0; t < Design::trackCount; ++t)
        p.rows[t] = rows[(size_t) t];
    return p;
}

/** Banks A to D from a main groove, its variation and a fill: A the three
    and a break, B busier hats, ratchets and a half-time feel, C a breakdown
    and a snare build, D an intro and the last hit; then the song that plays
    them (but the intro and the break, which are there to be played live). */
void Grooves (Design& design, const Rows& main, const Rows& variation, const Rows& fill)
{
    constexpr int n = 16;
    Rows rest;
    Rows busy = main, ratchets = variation, half, breakdown, build, intro, ending;
    for (int t = 0; t < Design::trackCount; ++t)
    {
        const auto u = (size_t) t;
        if (Is (design, t, { Role::kick, Role::bass }))
            rest[u] = "";
        else
            rest[u] = main[u];

        if (Is (design, t, { Role::closedHat }) && ! main[u].empty())
            busy[u] = "XoxoxoxoXoxoxoxo";
        if (Is (design, t, { Role::snare }) && ! main[u].empty())
            busy[u] = Merge (main[u], "......g..g......", n);
        if (Is (design, t, { Role::closedHat }) && ! variation[u].empty())
            ratchets[u] = Merge ("......r.......r.", variation[u], n);
        if (Is (design, t, { Role::snare }) && ! variation[u].empty())
            ratchets[u] = Merge (variation[u], "..........l.....", n);

        if (Is (design, t, { Role::kick, Role::closedHat, Role::openHat, Role::bass }))
            half[u] = main[u];
        else if (Is (design, t, { Role::snare, Role::clap }) && ! main[u].empty())
            half[u] = "........X.......";

        // The breakdown keeps the hats and the percussion of both grooves, the toms and effects softer.
        if (Is (design, t, { Role::percussion, Role::closedHat, Role::openHat }))
            breakdown[u] = Merge (main[u], variation[u], n);
        else if (Is (design, t, { Role::tom, Role::cymbal, Role::effect }))
            breakdown[u] = Softer (Merge (main[u], variation[u], n));

        if (Is (design, t, { Role::snare }) && build[u].empty() && ! main[u].empty())
            build[u] = "o...o...x.x.xxrr";
        if (Is (design, t, { Role::kick }) && ! main[u].empty())
            build[u] = "X...x...x...x...";

        if (Is (design, t, { Role::kick, Role::closedHat }))
            intro[u] = Softer (main[u]);

        if (Is (design, t, { Role::kick, Role::cymbal }) && ! main[u].empty())
            ending[u] = "X...............";
    }
    // Only the first snare of a kit plays the build.
    bool built = false;
    for (int t = 0; t < Design::trackCount; ++t)
        if (! build[(size_t) t].empty() && Is (design, t, { Role::snare }))
        {
            if (built)
                build[(size_t) t] = "";
            built = true;
        }

    design.patterns = {
        Make (0, 0, main), Make (0, 1, variation), Make (0, 2, fill), Make (0, 3, rest),
        Make (1, 0, busy), Make (1, 1, ratchets), Make (1, 2, half),
        Make (2, 0, breakdown), Make (2, 1, build),
        Make (3, 0, intro), Make (3, 1, ending),
    };
    constexpr int A = 0, B = 16, C = 32, D = 48;
    // The sequencer plays the current pattern (A1 in a project just loaded) before the chain: the song starts there too.
    design.song = { A, A + 1, A, A + 2, B, B + 1, B, A + 2, C, C + 1, A, A + 1, B + 2, A + 2, A, D + 1 };
}

//==============================================================================
Design AnalogHeat()
{
    Design d;
    d.name = "Analog Heat";
    d.id = "F_Analog_Heat";
    d.style = "Hip-Hop";
    d.characteristic = "Funky";
    d.bpm = 96.0f;
    d.swing = 0.35f;
    d.swingRange = 1;

    FactoryVoice kick = Drum (Tone (sine, -28.6f, 6500, 0.5f, 7.5f), {}, 10.0f);
    FactoryVoice snare = Drum (Tone (triangle, -6.5f, 1200, 0.3f, 2.0f, 0.55f), {}, 8.0f);
    Noise (snare, white, 3.5f, 1.0f, FactoryVoice::highPass, 1800.0f);
    FactoryVoice clap = NoiseDrum (white, 2.8f, FactoryVoice::bandPass, 1100.0f, 0.35f, 14.0f);
    clap.bursts = 3;
    clap.burstGapMs = 10.0f;
    FactoryVoice closed = MetalDrum ({ classicMetal[0], classicMetal[1], classicMetal[2], classicMetal[3], classicMetal[4] }, 0.6f,
                                    FactoryVoice::highPass, 9500.0f, 0.25f, 21.0f);
    Noise (closed, white, 0.5f, 0.4f, FactoryVoice::highPass, 9500.0f, 0.25f);
    FactoryVoice open = closed;
    open.metalDecay = 5.5f;
    open.noiseDecay = 5.0f;
    open.gainDb = 19.0f;
    FactoryVoice rim = Drum (Tone (triangle, 32.0f, 0, 0.5f, 0.3f), Tone (triangle, 19.0f, 0, 0.5f, 0.4f, 0.6f), 1.0f);
    FactoryVoice cowbell = MetalDrum ({ 12.56f, 19.36f }, 2.6f, FactoryVoice::bandPass, 1500.0f, 0.25f, 9.0f);
    FactoryVoice clave = Drum (Tone (sine, 39.0f, 0, 0.5f, 0.9f), {}, 4.0f);
    FactoryVoice cymbal = MetalDrum ({ classicMetal[0], classicMetal[1], classicMetal[2], classicMetal[3], classicMetal[4] }, 9.0f,
                                     FactoryVoice::highPass, 5000.0f, 0.15f, 10.0f);
    Noise (cymbal, white, 8.5f, 0.6f, FactoryVoice::highPass, 5000.0f, 0.15f);
    FactoryVoice maracas = NoiseDrum (white, 0.35f, FactoryVoice::highPass, 9000.0f, 0.1f, 28.0f);
    FactoryVoice sub = Drum (Tone (sine, -31.0f, 3000, 0.8f, 10.0f), {}, 8.0f);

    d.tracks[0] = Synth (Role::kick, "Boom Kick", "Bass Drum", kick, 0.50f, 0.0f);
    d.tracks[1] = Synth (Role::snare, "Hot Snare", "Snare Drum", snare, 0.48f, -2.0f, -20.0f);
    d.tracks[2] = Synth (Role::clap, "Room Clap", "Clap", clap, 0.53f, -3.0f, -16.0f);
    d.tracks[3] = Synth (Role::closedHat, "Closed Hat", "Closed Hi-Hat", closed, 0.58f, -4.0f);
    d.tracks[4] = Synth (Role::openHat, "Open Hat", "Open Hi-Hat", open, 0.59f, -6.0f, -26.0f);
    d.tracks[5] = Synth (Role::tom, "Low Tom", "Low-Tom", Drum (Tone (sine, -18.5f, 2500, 1.0f, 4.5f)), 0.39f, -3.0f, -22.0f);
    d.tracks[6] = Synth (Role::tom, "Mid Tom", "Mid-Tom", Drum (Tone (sine, -13.5f, 2500, 1.0f, 4.0f)), 0.47f, -3.0f, -22.0f);
    d.tracks[7] = Synth (Role::tom, "High Tom", "Hi-Tom", Drum (Tone (sine, -8.5f, 2500, 1.0f, 3.6f)), 0.56f, -3.0f, -22.0f);
    d.tracks[8] = Synth (Role::percussion, "Rimshot", "Rimshot", rim, 0.43f, -4.0f, -24.0f);
    d.tracks[9] = Synth (Role::percussion, "Cowbell", "Perc", cowbell, 0.62f, -6.0f, off, -22.0f);
    d.tracks[10] = Synth (Role::percussion, "Clave", "Perc", clave, 0.38f, -6.0f, -26.0f);
    d.tracks[11] = Synth (Role::cymbal, "Crash", "Crash", cymbal, 0.42f, -6.0f, -22.0f);
    d.tracks[12] = Synth (Role::percussion, "Low Conga", "Perc", Drum (Tone (sine, -3.0f, 800, 0.6f, 2.8f)), 0.36f, -4.0f, -24.0f);
    d.tracks[13] = Synth (Role::percussion, "High Conga", "Perc", Drum (Tone (sine, 4.0f, 800, 0.6f, 2.4f)), 0.64f, -4.0f, -24.0f);
    d.tracks[14] = Synth (Role::percussion, "Maracas", "Perc", maracas, 0.67f, -6.0f);
    d.tracks[15] = Synth (Role::bass, "Sub Boom", "Fx", sub, 0.50f, -3.0f);
    d.tracks[3].chokeGroup = d.tracks[4].chokeGroup = 1;
    Insert (d.tracks[0], 0, K::compressor);
    Insert (d.tracks[1], 0, K::compressor);
    Insert (d.tracks[9], 0, K::chorus, 0.4f);
    d.returnEffects[0] = { K::plateReverb, 1.0f };
    d.returnEffects[1] = { K::delay, 1.0f };
    d.masterEffects[0] = { K::compressor, 1.0f };
    d.masterEffects[1] = MasterLimiter();

    Rows main, variation, fill;
    main[0] = "X.....x...x.....";
    main[1] = "....X.......X...";
    main[2] = "....x.......x..g";
    main[3] = "x.x.x.x.x.x...x.";
    main[4] = "............o...";
    main[8] = "..........g.....";
    main[14] = "..o...o...o...o.";
    main[15] = "X.........x.....";
    variation[0] = "X.....x.x.....x.";
    variation[1] = "....X.......X.g.";
    variation[3] = "x.x.x.x.x.x.x.x.";
    variation[4] = "......o.........";
    variation[9] = "..x.......x..o..";
    variation[12] = "...o......o.o...";
    variation[13] = ".o....o.......o.";
    variation[15] = "X.....x.x.......";
    fill[0] = "X.......X.......";
    fill[1] = "....X.....o.xxrX";
    fill[3] = "x.x.x.x.........";
    fill[5] = "............x.xX";
    fill[6] = "..........x.x...";
    fill[7] = "........xx......";
    fill[11] = "X...............";
    Grooves (d, main, variation, fill);
    return d;
}

Design NeonCircuit()
{
    Design d;
    d.name = "Neon Circuit";
    d.id = "F_Neon_Circuit";
    d.style = "EDM";
    d.characteristic = "Digital";
    d.bpm = 126.0f;
    d.swing = 0.1f;
    d.swingRange = 1;

    FactoryVoice kick = Drum (Tone (sine, -27.0f, 9000, 0.3f, 5.0f), {}, 10.0f);
    Noise (kick, white, 0.2f, 0.3f, FactoryVoice::highPass, 4000.0f);
    FactoryVoice snare = Drum (Tone (triangle, -3.0f, 2000, 0.3f, 1.8f, 0.5f), {}, 9.0f);
    Noise (snare, white, 3.0f, 1.0f, FactoryVoice::bandPass, 3000.0f, 0.2f);
    FactoryVoice clap = NoiseDrum (white, 3.0f, FactoryVoice::bandPass, 1500.0f, 0.45f, 10.0f);
    clap.bursts = 3;
    clap.burstGapMs = 12.0f;
    FactoryVoice closed = NoiseDrum (white, 0.5f, FactoryVoice::highPass, 9000.0f, 0.2f, 24.0f);
    FactoryVoice open = NoiseDrum (white, 5.0f, FactoryVoice::highPass, 8500.0f, 0.2f, 22.0f);
    FactoryVoice ride = MetalDrum ({ 24.0f, 27.1f, 30.3f, 33.6f, 36.1f }, 8.0f, FactoryVoice::highPass, 6000.0f, 0.2f, 9.0f);
    FactoryVoice zap = Drum (Tone (sine, 12.0f, 16000, 1.5f, 2.0f), {}, 4.0f);
    FactoryVoice stab = Drum (Tone (saw, -24.0f, 0, 0.5f, 3.0f, 0.5f), Tone (saw, -23.85f, 0, 0.5f, 3.0f, 0.5f), 6.0f);
    FactoryVoice bell = Drum (Tone (sine, 24.0f, 0, 0.5f, 6.0f), Tone (sine, 31.3f, 0, 0.5f, 4.0f, 0.6f), 2.0f);
    FactoryVoice crash = MetalDrum ({ 20.1f, 23.4f, 26.0f, 29.7f, 31.2f }, 11.0f, FactoryVoice::highPass, 5000.0f, 0.15f, 9.0f);
    Noise (crash, white, 10.5f, 0.8f, FactoryVoice::highPass, 5000.0f, 0.15f);
    FactoryVoice shaker = NoiseDrum (white, 0.8f, FactoryVoice::bandPass, 6000.0f, 0.2f, 20.0f);
    FactoryVoice blip = Drum (Tone (pulse, 19.0f, 0, 0.5f, 0.5f), {}, 6.0f);
    FactoryVoice sweep = NoiseDrum (white, 8.0f, FactoryVoice::lowPass, 2000.0f, 0.5f, 10.0f);
    sweep.velocityToCutoff = 0.6f;
    FactoryVoice sub = Drum (Tone (sine, -31.0f, 3000, 0.6f, 8.0f), {}, 8.0f);

    d.tracks[0] = Synth (Role::kick, "Punch Kick", "Bass Drum", kick, 0.50f, 0.0f);
    d.tracks[1] = Synth (Role::snare, "Neon Snare", "Snare Drum", snare, 0.50f, -2.0f, -18.0f);
    d.tracks[2] = Synth (Role::clap, "Wide Clap", "Clap", clap, 0.50f, -2.0f, -14.0f, -24.0f);
    d.tracks[3] = Synth (Role::closedHat, "Tick Hat", "Closed Hi-Hat", closed, 0.55f, -5.0f);
    d.tracks[4] = Synth (Role::openHat, "Air Hat", "Open Hi-Hat", open, 0.57f, -6.0f, -26.0f);
    d.tracks[5] = Synth (Role::cymbal, "Ride", "Ride", ride, 0.61f, -6.0f, -26.0f);
    d.tracks[6] = Synth (Role::effect, "Zap", "Fx", zap, 0.39f, -6.0f, off, -16.0f);
    d.tracks[7] = Synth (Role::bass, "Bass Stab", "Synth", stab, 0.50f, -4.0f);
    d.tracks[8] = Synth (Role::percussion, "Glass Bell", "Perc", bell, 0.58f, -6.0f, -22.0f, -18.0f);
    d.tracks[9] = Synth (Role::tom, "Synth Tom Low", "Low-Tom", Drum (Tone (triangle, -12.0f, 4000, 0.8f, 3.5f)), 0.42f, -4.0f, -22.0f);
    d.tracks[10] = Synth (Role::tom, "Synth Tom High", "Hi-Tom", Drum (Tone (triangle, -5.0f, 4000, 0.8f, 3.0f)), 0.58f, -4.0f, -22.0f);
    d.tracks[11] = Synth (Role::cymbal, "Crash", "Crash", crash, 0.45f, -6.0f, -22.0f);
    d.tracks[12] = Synth (Role::percussion, "Shaker", "Perc", shaker, 0.36f, -6.0f);
    d.tracks[13] = Synth (Role::percussion, "Blip", "Perc", blip, 0.65f, -7.0f, off, -18.0f);
    d.tracks[14] = Synth (Role::effect, "Noise Sweep", "Fx", sweep, 0.50f, -6.0f, -18.0f);
    d.tracks[15] = Synth (Role::bass, "Sub Kick", "Bass Drum", sub, 0.50f, -4.0f);
    d.tracks[3].chokeGroup = d.tracks[4].chokeGroup = 1;
    Insert (d.tracks[0], 0, K::compressor);
    Insert (d.tracks[3], 0, K::bitCrusher, 0.35f);
    Insert (d.tracks[7], 0, K::analogDualPhaser, 0.5f);
    Insert (d.tracks[13], 0, K::mdaDubDelay, 0.3f);
    d.returnEffects[0] = { K::reverb2, 1.0f };
    d.returnEffects[1] = { K::mdaDubDelay, 1.0f };
    d.masterEffects[0] = { K::paramEq, 1.0f };
    d.masterEffects[1] = MasterLimiter();

    Rows main, variation, fill;
    main[0] = "X...x...X...x...";
    main[2] = "....X.......X...";
    main[3] = "x.x.x.x.x.x.x.x.";
    main[4] = "..x...x...x...x.";
    main[7] = "..o..o....o..o..";
    main[12] = "oxoxoxoxoxoxoxox";
    variation[0] = "X...x...X...x..o";
    variation[1] = "....x.......X...";
    variation[2] = "....X.......X...";
    variation[3] = "xxx.xxx.xxx.xxrx";
    variation[4] = "..x...x...x...x.";
    variation[5] = "x...x...x...x...";
    variation[7] = "..o..o..o.o..o..";
    variation[8] = "...........o....";
    variation[13] = ".o....o....o..o.";
    fill[0] = "X...x...X.......";
    fill[1] = "..........x.xxrX";
    fill[3] = "x.x.x.x.x.x.....";
    fill[6] = "........x...x...";
    fill[9] = "........x..x..x.";
    fill[10] = "..........x..x..";
    fill[11] = "X...............";
    fill[14] = "X...............";
    Grooves (d, main, variation, fill);
    return d;
}

Design HandDrums()
{
    Design d;
    d.name = "Hand Drums";
    d.id = "F_Hand_Drums";
    d.style = "World";
    d.characteristic = "Ensemble";
    d.bpm = 104.0f;
    d.swing = 0.22f;
    d.swingRange = 1;

    FactoryVoice surdo = Drum (Tone (sine, -24.0f, 1800, 0.8f, 6.5f), {}, 10.0f);
    Noise (surdo, pink, 1.0f, 0.25f, FactoryVoice::lowPass, 500.0f);
    FactoryVoice congaOpen = Drum (Tone (sine, 1.0f, 1200, 0.5f, 3.2f), {}, 7.0f);
    Noise (congaOpen, white, 0.4f, 0.25f, FactoryVoice::bandPass, 2000.0f);
    FactoryVoice congaSlap = Drum (Tone (sine, 5.0f, 600, 0.4f, 1.0f, 0.6f), {}, 9.0f);
    Noise (congaSlap, white, 1.0f, 1.0f, FactoryVoice::bandPass, 3500.0f, 0.3f);
    FactoryVoice tumba = Drum (Tone (sine, -5.0f, 1200, 0.5f, 3.6f), {}, 7.0f);
    FactoryVoice bongoHigh = Drum (Tone (sine, 14.0f, 1500, 0.4f, 1.5f), {}, 5.0f);
    FactoryVoice bongoLow = Drum (Tone (sine, 8.0f, 1500, 0.4f, 1.8f), {}, 6.0f);
    FactoryVoice timbale = Drum (Tone (triangle, 7.0f, 800, 0.4f, 4.0f), Tone (triangle, 13.3f, 0, 0.5f, 3.0f, 0.5f), 6.0f);
    Noise (timbale, white, 1.5f, 0.5f, FactoryVoice::bandPass, 4000.0f, 0.3f);
    FactoryVoice cowbell = MetalDrum ({ 16.4f, 23.2f }, 2.5f, FactoryVoice::bandPass, 2500.0f, 0.3f, 8.0f);
    FactoryVoice agogoHigh = Drum (Tone (sine, 26.0f, 0, 0.5f, 2.5f), Tone (sine, 30.2f, 0, 0.5f, 2.0f, 0.4f), 3.0f);
    FactoryVoice agogoLow = Drum (Tone (sine, 21.0f, 0, 0.5f, 2.8f), Tone (sine, 25.2f, 0, 0.5f, 2.2f, 0.4f), 3.0f);
    FactoryVoice claves = Drum (Tone (sine, 39.0f, 0, 0.5f, 0.7f), {}, 4.0f);
    FactoryVoice woodblock = Drum (Tone (triangle, 29.0f, 0, 0.5f, 0.4f), Tone (sine, 34.5f, 0, 0.5f, 0.35f, 0.5f), 5.0f);
    FactoryVoice shaker = NoiseDrum (white, 0.9f, FactoryVoice::highPass, 6000.0f, 0.1f, 19.0f);
    shaker.velocityToCutoff = 0.4f;
    FactoryVoice guiro = NoiseDrum (white, 1.5f, FactoryVoice::bandPass, 3000.0f, 0.5f, 13.0f);
    FactoryVoice cabasa = NoiseDrum (white, 0.6f, FactoryVoice::highPass, 9500.0f, 0.1f, 24.0f);
    FactoryVoice djembe = Drum (Tone (sine, -14.0f, 2000, 0.6f, 3.0f), {}, 9.0f);
    Noise (djembe, pink, 0.6f, 0.3f, FactoryVoice::lowPass, 900.0f);

    d.tracks[0] = Synth (Role::kick, "Surdo", "Bass Drum", surdo, 0.50f, -1.0f, -24.0f);
    d.tracks[1] = Synth (Role::percussion, "Conga Open", "Perc", congaOpen, 0.57f, -3.0f, -22.0f);
    d.tracks[2] = Synth (Role::snare, "Conga Slap", "Perc", congaSlap, 0.55f, -3.0f, -20.0f);
    d.tracks[3] = Synth (Role::percussion, "Tumba", "Low-Tom", tumba, 0.61f, -3.0f, -22.0f);
    d.tracks[4] = Synth (Role::percussion, "Bongo High", "Hi-Tom", bongoHigh, 0.39f, -4.0f, -22.0f);
    d.tracks[5] = Synth (Role::percussion, "Bongo Low", "Mid-Tom", bongoLow, 0.42f, -4.0f, -22.0f);
    d.tracks[6] = Synth (Role::snare, "Timbale", "Snare Drum", timbale, 0.46f, -8.0f, -18.0f);
    d.tracks[7] = Synth (Role::closedHat, "Cowbell", "Perc", cowbell, 0.67f, -6.0f, -26.0f);
    d.tracks[8] = Synth (Role::percussion, "Agogo High", "Perc", agogoHigh, 0.35f, -6.0f, -20.0f);
    d.tracks[9] = Synth (Role::percussion, "Agogo Low", "Perc", agogoLow, 0.38f, -6.0f, -20.0f);
    d.tracks[10] = Synth (Role::percussion, "Claves", "Perc", claves, 0.64f, -6.0f, -22.0f);
    d.tracks[11] = Synth (Role::percussion, "Woodblock", "Perc", woodblock, 0.58f, -6.0f, -24.0f);
    d.tracks[12] = Synth (Role::closedHat, "Shaker", "Perc", shaker, 0.33f, -6.0f);
    d.tracks[13] = Synth (Role::percussion, "Guiro", "Perc", guiro, 0.69f, -6.0f, -26.0f);
    d.tracks[14] = Synth (Role::cymbal, "Cabasa", "Perc", cabasa, 0.31f, -6.0f);
    d.tracks[15] = Synth (Role::bass, "Djembe Bass", "Bass Drum", djembe, 0.47f, -2.0f, -24.0f);
    Insert (d.tracks[0], 0, K::compressor);
    Insert (d.tracks[2], 0, K::paramEq);
    d.returnEffects[0] = { K::reverb2, 1.0f };
    d.returnEffects[1] = { K::delay, 1.0f };
    d.masterEffects[0] = { K::compressor, 1.0f };
    d.masterEffects[1] = MasterLimiter();

    Rows main, variation, fill;
    main[0] = "X......x..x.....";
    main[1] = "......xx......x.";
    main[2] = "..x.......X.....";
    main[3] = "...........xx...";
    main[4] = "x.o.x.o.x.o.x.o.";
    main[5] = ".o...o...o...o.o";
    main[7] = "x.x.xx.xx.x.xx.x";
    main[10] = "x..x...x..x.x...";
    main[12] = "oxoooxoooxoooxoo";
    variation[0] = "X......x..x...x.";
    variation[1] = "......xx...x..x.";
    variation[2] = "..x.......X..x..";
    variation[3] = "............xx.x";
    variation[6] = "....x.......x..r";
    variation[7] = "x.x.xx.xx.x.xx.x";
    variation[8] = "x...x..x..x.....";
    variation[9] = "..x....x....x.x.";
    variation[11] = "..o...o...o...o.";
    variation[12] = "oxoooxoooxoooxoo";
    variation[13] = "r.......r.......";
    variation[15] = "x.......x.......";
    fill[0] = "X.......X.......";
    fill[1] = "x.x.x.x.........";
    fill[3] = "........xx.x.x.X";
    fill[4] = "xxxx............";
    fill[5] = "....xxxx........";
    fill[6] = "............xrxX";
    fill[14] = "X...............";
    fill[15] = "X.......X.....x.";
    Grooves (d, main, variation, fill);
    return d;
}

//==============================================================================
// The sampled kit's sounds.

using Recipe = FactorySampleSynth::Recipe;
using Partial = FactorySampleSynth::Partial;
using Filter = FactorySampleSynth::NoiseFilter;

Recipe MakeRecipe (const char* file, float seconds, std::initializer_list<Partial> partials, float noise, float noiseDecay,
                   Filter filter, float noiseHz, float q, float drive, int bits, uint32_t seed)
{
    Recipe r;
    r.fileName = file;
    r.seconds = seconds;
    int k = 0;
    for (const Partial& p : partials)
        if (k < FactorySampleSynth::maxPartials)
            r.partials[k++] = p;
    r.noiseLevel = noise;
    r.noiseDecaySeconds = noiseDecay;
    r.noiseFilter = filter;
    r.noiseHz = noiseHz;
    r.noiseQ = q;
    r.drive = drive;
    r.bits = bits;
    r.seed = seed;
    return r;
}

const std::vector<Recipe>& TapeRecipes()
{
    static const std::vector<Recipe> recipes = [] {
        std::vector<Recipe> r;
        r.push_back (MakeRecipe ("DustyKick.wav", 0.6f, { { 52.0f, 1.0f, 0.55f, 3.2f, 0.025f }, { 104.0f, 0.25f, 0.15f, 2.0f, 0.02f } },
                                 0.25f, 0.02f, Filter::lowPass, 3000.0f, 0.7f, 2.5f, 12, 11));
        r.push_back (MakeRecipe ("BoomSnare.wav", 0.45f, { { 190.0f, 0.8f, 0.16f, 1.5f, 0.015f }, { 330.0f, 0.3f, 0.08f, 1.2f, 0.01f } },
                                 1.0f, 0.28f, Filter::bandPass, 2400.0f, 0.6f, 2.0f, 12, 12));
        Recipe clap = MakeRecipe ("CrunchClap.wav", 0.5f, {}, 1.0f, 0.2f, Filter::bandPass, 1200.0f, 1.2f, 1.5f, 12, 13);
        clap.bursts = 4;
        clap.burstGapSeconds = 0.011f;
        r.push_back (clap);
        r.push_back (MakeRecipe ("TapeHat.wav", 0.15f, {}, 1.0f, 0.06f, Filter::highPass, 8000.0f, 0.7f, 1.0f, 10, 14));
        r.push_back (MakeRecipe ("TapeOpenHat.wav", 0.7f, {}, 1.0f, 0.5f, Filter::highPass, 7000.0f, 0.7f, 1.0f, 10, 15));
        r.push_back (MakeRecipe ("SideStick.wav", 0.2f, { { 1650.0f, 0.7f, 0.05f, 1.0f, 0.01f }, { 600.0f, 0.5f, 0.07f, 1.0f, 0.01f } },
                                 0.5f, 0.03f, Filter::bandPass, 2500.0f, 1.0f, 1.5f, 12, 16));
        r.push_back (MakeRecipe ("FingerSnap.wav", 0.2f, { { 1200.0f, 0.3f, 0.03f, 1.0f, 0.01f } }, 1.0f, 0.06f, Filter::bandPass,
                                 2800.0f, 2.0f, 1.2f, 12, 17));
        r.push_back (MakeRecipe ("LowTom.wav", 0.7f, { { 95.0f, 1.0f, 0.55f, 1.6f, 0.04f }, { 190.0f, 0.2f, 0.2f, 1.4f, 0.03f } },
                                 0.15f, 0.05f, Filter::lowPass, 2000.0f, 0.7f, 1.8f, 12, 18));
        r.push_back (MakeRecipe ("HighTom.wav", 0.6f, { { 150.0f, 1.0f, 0.45f, 1.6f, 0.035f }, { 300.0f, 0.2f, 0.15f, 1.4f, 0.03f } },
                                 0.15f, 0.05f, Filter::lowPass, 2500.0f, 0.7f, 1.8f, 12, 19));
        r.push_back (MakeRecipe ("RideBell.wav", 1.5f,
                                 { { 587.0f, 0.6f, 1.3f, 1.0f, 0.01f }, { 1030.0f, 0.5f, 1.1f, 1.0f, 0.01f },
                                   { 1590.0f, 0.4f, 0.9f, 1.0f, 0.01f }, { 2520.0f, 0.3f, 0.8f, 1.0f, 0.01f },
                                   { 3300.0f, 0.25f, 0.6f, 1.0f, 0.01f } },
                                 0.2f, 0.8f, Filter::highPass, 6000.0f, 0.7f, 1.0f, 14, 20));
        r.push_back (MakeRecipe ("Crash.wav", 2.0f, { { 440.0f, 0.1f, 1.0f, 1.0f, 0.01f }, { 1180.0f, 0.08f, 1.2f, 1.0f, 0.01f } }, 1.0f,
                                 1.8f, Filter::highPass, 4000.0f, 0.6f, 1.0f, 12, 21));
        Recipe tambourine = MakeRecipe ("Tambourine.wav", 0.5f, { { 5200.0f, 0.2f, 0.2f, 1.0f, 0.01f }, { 7100.0f, 0.15f, 0.2f, 1.0f, 0.01f } },
                                        1.0f, 0.25f, Filter::highPass, 7000.0f, 0.8f, 1.0f, 12, 22);
        tambourine.bursts = 3;
        tambourine.burstGapSeconds = 0.02f;
        r.push_back (tambourine);
        Recipe shaker = MakeRecipe ("Shaker.wav", 0.25f, {}, 1.0f, 0.12f, Filter::bandPass, 5500.0f, 1.0f, 1.0f, 12, 23);
        shaker.attackSeconds = 0.02f;
        r.push_back (shaker);
        r.push_back (MakeRecipe ("RimKnock.wav", 0.2f, { { 400.0f, 0.8f, 0.08f, 1.2f, 0.01f }, { 1200.0f, 0.4f, 0.05f, 1.0f, 0.01f } },
                                 0.2f, 0.02f, Filter::bandPass, 3000.0f, 1.0f, 1.6f, 12, 24));
        Recipe reverse = MakeRecipe ("ReverseCymbal.wav", 1.0f, {}, 1.0f, 3.0f, Filter::highPass, 5000.0f, 0.7f, 1.0f, 12, 25);
        reverse.attackSeconds = 0.95f;
        r.push_back (reverse);
        r.push_back (MakeRecipe ("SubDrop.wav", 1.4f, { { 46.0f, 1.0f, 1.5f, 2.0f, 0.08f } }, 0.0f, 0.1f, Filter::lowPass, 1000.0f, 0.7f,
                                 1.6f, 14, 26));
        return r;
    }();
    return recipes;
}

Design TapeSamples()
{
    Design d;
    d.name = "Tape Samples";
    d.id = "F_Tape_Samples";
    d.style = "Lo-Fi";
    d.characteristic = "Dark";
    d.bpm = 88.0f;
    d.swing = 0.5f;
    d.swingRange = 1;

    const auto& s = TapeRecipes();
    d.tracks[0] = Sampled (Role::kick, "Dusty Kick", "Bass Drum", s[0], 8.0f, 6000.0f, 0.50f, 0.0f);
    d.tracks[1] = Sampled (Role::snare, "Boom Snare", "Snare Drum", s[1], 7.0f, 9000.0f, 0.49f, -2.0f, -20.0f);
    d.tracks[2] = Sampled (Role::clap, "Crunch Clap", "Clap", s[2], 7.0f, 8000.0f, 0.53f, -4.0f, -18.0f);
    d.tracks[3] = Sampled (Role::closedHat, "Tape Hat", "Closed Hi-Hat", s[3], 4.0f, 14000.0f, 0.57f, -4.0f, off, off, 22.0f);
    d.tracks[4] = Sampled (Role::openHat, "Tape Open Hat", "Open Hi-Hat", s[4], 8.0f, 14000.0f, 0.58f, -6.0f, -26.0f, off, 22.0f);
    d.tracks[5] = Sampled (Role::percussion, "Side Stick", "Rimshot", s[5], 5.0f, 12000.0f, 0.45f, -4.0f, -22.0f);
    d.tracks[6] = Sampled (Role::percussion, "Finger Snap", "Perc", s[6], 5.0f, 12000.0f, 0.59f, -5.0f, -18.0f);
    d.tracks[7] = Sampled (Role::tom, "Low Tom", "Low-Tom", s[7], 8.0f, 5000.0f, 0.40f, -3.0f, -22.0f);
    d.tracks[8] = Sampled (Role::tom, "High Tom", "Hi-Tom", s[8], 8.0f, 6000.0f, 0.57f, -4.0f, -22.0f);
    d.tracks[9] = Sampled (Role::cymbal, "Ride Bell", "Ride", s[9], 10.0f, 15000.0f, 0.62f, -6.0f, -24.0f);
    d.tracks[10] = Sampled (Role::cymbal, "Crash", "Crash", s[10], 11.0f, 15000.0f, 0.39f, -6.0f, -22.0f);
    d.tracks[11] = Sampled (Role::percussion, "Tambourine", "Perc", s[11], 7.0f, 15000.0f, 0.65f, -6.0f, off, off, 24.0f);
    d.tracks[12] = Sampled (Role::closedHat, "Shaker", "Perc", s[12], 5.0f, 15000.0f, 0.35f, -6.0f);
    d.tracks[13] = Sampled (Role::percussion, "Rim Knock", "Perc", s[13], 5.0f, 9000.0f, 0.42f, -6.0f, -26.0f, -22.0f);
    d.tracks[14] = Sampled (Role::effect, "Reverse Cymbal", "Fx", s[14], 10.0f, 15000.0f, 0.50f, -7.0f, -18.0f);
    d.tracks[15] = Sampled (Role::bass, "Sub Drop", "Fx", s[15], 11.0f, 3000.0f, 0.50f, -4.0f);
    d.tracks[3].chokeGroup = d.tracks[4].chokeGroup = 1;
    Insert (d.tracks[0], 0, K::compressor);
    Insert (d.tracks[1], 0, K::mdaDegrade, 0.5f);
    Insert (d.tracks[9], 0, K::mdaFlanger, 0.3f);
    d.returnEffects[0] = { K::plateReverb, 1.0f };
    d.returnEffects[1] = { K::mdaDubDelay, 1.0f };
    d.masterEffects[0] = { K::compressor, 1.0f };
    d.masterEffects[1] = MasterLimiter();

    Rows main, variation, fill;
    main[0] = "X.......x.x.....";
    main[1] = "....X.......X...";
    main[3] = "x.x.x.x.x.x.x.xo";
    main[4] = "..............o.";
    main[5] = "..........g.....";
    main[12] = ".o.o.o.o.o.o.o.o";
    main[15] = "X.........x.....";
    variation[0] = "X.......x.x...x.";
    variation[1] = "....X.......X..g";
    variation[2] = "....x.......x...";
    variation[3] = "x.x.x.x.x.x.x.x.";
    variation[6] = "..x.......x.....";
    variation[9] = "x...x...x...x...";
    variation[11] = "....o.......o...";
    variation[13] = ".......o......o.";
    fill[0] = "X.......X.......";
    fill[1] = "....X...........";
    fill[3] = "x.x.x.x.........";
    fill[7] = "............xxxX";
    fill[8] = "........x.xx....";
    fill[10] = "X...............";
    fill[14] = "........X.......";
    Grooves (d, main, variation, fill);
    return d;
}
} // namespace

const std::vector<FactoryProjectDesign>& FactoryProjectDesigns()
{
    static const std::vector<FactoryProjectDesign> designs = { AnalogHeat(), NeonCircuit(), HandDrums(), TapeSamples() };
    return designs;
}

} // namespace vexel_tools
