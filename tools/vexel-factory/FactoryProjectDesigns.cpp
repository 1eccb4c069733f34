/*
 * Builds the factory projects in code, once, on the first request. For each project a builder
 * makes the sounds, places them on the sixteen tracks, groups the hats, adds the effects, and then
 * writes three bars by hand, from which one shared routine derives the full set of patterns and
 * the song. The order matters: placing a sound replaces its whole track, so choke groups and
 * inserts have to follow it. Three kits are synthesised, while the fourth points at sample recipes
 * held in a static table that lives as long as the designs do. Levels are written in dB and stored
 * as values from 0 to 1.
 */
#include "FactoryProjectDesign.h"

#include "VXD/formats/PatternStep.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/storage/VXDPresetAttributes.h"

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

// The tracks by role (General MIDI notes 36 to 51).
constexpr int kick = Design::TrackOf (Role::kick);
// These are plain ints so that they index the tracks and the rows without a cast from Role. Their
// values follow the order of the Role enum, rim being 1 and ride 15, so reordering the enum moves
// every sound, row and choke group with it.
constexpr int rim = Design::TrackOf (Role::rim);
constexpr int snare = Design::TrackOf (Role::snare);
constexpr int clap = Design::TrackOf (Role::clap);
constexpr int snare2 = Design::TrackOf (Role::snare2);
constexpr int lowTom = Design::TrackOf (Role::lowTom);
constexpr int closedHat = Design::TrackOf (Role::closedHat);
constexpr int lowTom2 = Design::TrackOf (Role::lowTom2);
constexpr int pedalHat = Design::TrackOf (Role::pedalHat);
constexpr int midTom = Design::TrackOf (Role::midTom);
constexpr int openHat = Design::TrackOf (Role::openHat);
constexpr int midTom2 = Design::TrackOf (Role::midTom2);
constexpr int highTom = Design::TrackOf (Role::highTom);
constexpr int crash = Design::TrackOf (Role::crash);
constexpr int highTom2 = Design::TrackOf (Role::highTom2);
constexpr int ride = Design::TrackOf (Role::ride);
/** The toms from the lowest to the highest. */
constexpr int toms[] = { lowTom, lowTom2, midTom, midTom2, highTom, highTom2 };

// Noise wave codes.
constexpr int white = 4;
constexpr int pink = 10;

/** No send. */
constexpr float off = -200.0f;

/** A mixer level's value for a level in dB (the channel and send laws: 114 x - 90 dB). */
float Level (float db) { return db <= -90.0f ? 0.0f : std::min (1.0f, (db + 90.0f) / 114.0f); }

// The function has the same name as the type it returns, so within this namespace the type has to
// be written FactoryVoice::Tone. It switches the tone on; a slot that Drum fills with {} keeps the
// type's own defaults instead.
FactoryVoice::Tone Tone (float semitones, int sweep, float sweepTime, float decay, float level = 1.0f)
{
    FactoryVoice::Tone tone;
    tone.on = true;
    tone.semitones = semitones;
    tone.sweep = sweep;
    tone.sweepTime = sweepTime;
    tone.decay = decay;
    tone.level = level;
    return tone;
}

// Sets only the two tones and the gain. Noise, metal and filter stay at the defaults of
// FactoryVoice until Noise or Metal is called on the result.
FactoryVoice Drum (FactoryVoice::Tone first, FactoryVoice::Tone second = {}, float gainDb = 9.0f)
{
    FactoryVoice voice;
    voice.tones[0] = first;
    voice.tones[1] = second;
    voice.gainDb = gainDb;
    return voice;
}

// Changes the given voice in place. The filter, cutoff and resonance belong to the voice, not to
// its noise layer, so this call replaces whatever an earlier one set. The ride of Analog Heat
// starts at 5500 Hz from MetalDrum and ends at 7000 Hz with resonance 0.1 after Noise. To keep a
// filter while adding noise, pass the same values again, as the closed hat does.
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

// Adds the metal layer in place and, unlike Noise, leaves the voice's filter alone, so it can
// follow NoiseDrum without disturbing the cutoff chosen there.
FactoryVoice& Metal (FactoryVoice& voice, std::initializer_list<float> semitones, float decay, float level = 1.0f)
{
    // Starting from zero makes a second call replace the partials instead of adding to them.
    // Partials beyond maxMetal are dropped silently, so a longer list does not overrun the array.
    voice.metalCount = 0;
    for (float s : semitones)
        if (voice.metalCount < FactoryVoice::maxMetal)
            voice.metalSemitones[voice.metalCount++] = s;
    voice.metalDecay = decay;
    voice.metalLevel = level;
    return voice;
}

// A drum of noise alone at full noise level; its tones stay at their defaults. Metal may be added
// afterwards for a pitched edge.
FactoryVoice NoiseDrum (int wave, float decay, int filter, float cutoffHz, float resonance, float gainDb)
{
    FactoryVoice voice;
    voice.gainDb = gainDb;
    Noise (voice, wave, decay, 1.0f, filter, cutoffHz, resonance);
    return voice;
}

// Sets the filter itself because Metal does not. If Noise is called on the result, the filter
// given to Noise is the one that stays.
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

/** A tom: a tone falling a little onto its pitch, with a breath of noise for its skin. */
FactoryVoice Tom (float semitones, int sweep, float decay, float gainDb, float skin = 0.12f)
{
    // The sweep time is the same for every tom; pitch, sweep, decay and gain come from the caller.
    // With a skin of 0, as for the two congas of Analog Heat, Noise is not called at all, so the
    // voice also keeps its default filter rather than the 1800 Hz band-pass.
    FactoryVoice voice = Drum (Tone (semitones, sweep, 1.0f, decay), {}, gainDb);
    if (skin > 0.0f)
        Noise (voice, white, 0.8f, skin, FactoryVoice::bandPass, 1800.0f, 0.2f);
    return voice;
}

// Returns a whole new track whose sample pointer stays null, which is what makes it play the
// voice. Assigning the result to a slot of the design also resets that slot's choke group and
// inserts.
Track Synth (const char* name, FactoryVoice voice, float pan, float volumeDb, float send1Db = off, float send2Db = off)
{
    Track track;
    track.name = name;
    track.voice = voice;
    track.pan = pan;
    // Level turns dB into the stored value: 0 dB gives 90 / 114 = 0.789, -6 dB gives 84 / 114 =
    // 0.737, and +24 dB or more gives 1. The default send of -200 dB falls under the -90 dB test
    // and becomes exactly 0.
    track.volume = Level (volumeDb);
    track.send1 = Level (send1Db);
    track.send2 = Level (send2Db);
    return track;
}

// The counterpart of Synth for a generated sample. The track's voice is left at its defaults,
// since a track with a sample plays through the sample player.
Track Sampled (const char* name, const FactorySampleSynth::Recipe& recipe, float decay, float pan, float volumeDb,
               float send1Db = off, float send2Db = off, float gainDb = 16.0f)
{
    Track track;
    track.name = name;
    // Only the address is kept, so the recipe must outlive every copy of the design. A temporary
    // would bind to this parameter without complaint and leave the pointer dangling; pass an
    // element of TapeRecipes.
    track.sample = &recipe;
    track.sampleVoice.decay = decay;
    track.sampleVoice.gainDb = gainDb;
    track.pan = pan;
    track.volume = Level (volumeDb);
    track.send1 = Level (send1Db);
    track.send2 = Level (send2Db);
    return track;
}

// Replaces whatever the slot held. The slot is 0 or 1 and is not checked. Call it after the track
// has been assigned, because assigning the result of Synth or Sampled would overwrite the insert.
Track& Insert (Track& track, int slot, int kind, float mix = 1.0f, std::vector<Design::Knob> knobs = {})
{
    track.inserts[slot] = { kind, mix, std::move (knobs) };
    return track;
}

/** The three hats choke one another, as on a real hi-hat. */
void ChokeTheHats (Design& d)
{
    // Goes by track and not by sound: in Hand Drums the same three tracks carry the shaker, the
    // cabasa and the guiro, which therefore cut one another too. It has to run after those tracks
    // are assigned, or their group returns to 0.
    for (const int hat : { closedHat, pedalHat, openHat })
        d.tracks[hat].chokeGroup = 1;
}

//==============================================================================
// The effects.

/** The knob of a level in dB of a knob whose law is `low` + `span` x value dB. */
float Db (float db, float low, float span) { return std::clamp ((db - low) / span, 0.0f, 1.0f); }

/** A compressor: threshold and ratio, attack and release in ms, make-up gain in dB
    (its laws: threshold 50 x - 50 dB, ratio 19 x^3 + 1, attack 0.9999 x^3 + 0.0001 s,
    release 1.995 x^3 + 0.005 s, out gain 72 x - 24 dB). */
Design::Effect Compressor (float thresholdDb, float ratio, float attackMs, float releaseMs, float makeUpDb, float mix = 1.0f)
{
    // These three invert cubic laws, hence the cube roots. The factory master shows the numbers:
    // ratio 6 gives the cube root of 5 / 19, about 0.64; an attack of 0.5 ms gives about 0.074; a
    // release of 60 ms gives about 0.30. Only the low end is held at 0, so keep the ratio at 20 or
    // less, the attack at 1000 ms or less and the release at 2000 ms or less to stay within a
    // knob's range.
    const float r = std::cbrt (std::max (0.0f, (ratio - 1.0f) / 19.0f));
    const float a = std::cbrt (std::max (0.0f, (attackMs * 0.001f - 0.0001f) / 0.9999f));
    const float rel = std::cbrt (std::max (0.0f, (releaseMs * 0.001f - 0.005f) / 1.995f));
    // The linear knobs go through Db, which clamps at both ends: a threshold of -12 dB becomes 38
    // / 50 = 0.76 and a make-up gain of 14 dB becomes 38 / 72, about 0.53.
    return { K::compressor, mix, { { 0, 0.5f }, { 1, Db (thresholdDb, -50.0f, 50.0f) }, { 2, r }, { 3, a }, { 4, rel },
                                   { 5, Db (makeUpDb, -24.0f, 72.0f) } } };
}

/** The master's last word: the mix `driveDb` louder with its middle held
    under `ceilingDb`, at once and recovering in about 12 ms, so a drum's tail
    comes back up between the hits.
    The limiter hears the middle of the pair (half the sum of both channels;
    the threshold's law is 40 x - 40 dB, the gain's 40 x - 20 dB after it):
    a stereo mix peaks some dB under the middle's ceiling on either side, a
    drum panned off centre or a wide reverb nearer to it. */
Design::Effect MasterLimiter (float ceilingDb, float driveDb)
{
    constexpr float release = 0.3f; // the knob of about 12 ms
    // The gain comes after the threshold, so the threshold is lowered by the same amount the gain
    // raises and the ceiling stays where it was. With a ceiling of 0.5 dB and a drive of 7 dB, the
    // threshold is -6.5 dB, stored as 33.5 / 40 = 0.8375, and the gain is stored as 27 / 40 =
    // 0.675. Changing only one of the two would move the ceiling.
    return { K::mdaLimiter, 1.0f,
             { { 0, Db (ceilingDb - driveDb, -40.0f, 40.0f) }, { 1, Db (driveDb, -20.0f, 40.0f) }, { 2, 0.0f }, { 3, release }, { 4, 0.0f } } };
}

/** The master of every factory project: a compressor that holds the mix
    together (its level is that of both channels summed), then the limiter
    that makes it loud: a produced loop's level with peaks under -1 dBFS on
    either side. A sparer kit drives the limiter `moreDb` harder. */
void Master (Design& d, float moreDb = 0.0f)
{
    d.masterEffects[0] = Compressor (-12.0f, 6.0f, 0.5f, 60.0f, 14.0f);
    // moreDb changes the drive but not the ceiling, so kits can be evened out in loudness without
    // changing their peak limit. It may be negative: Neon Circuit passes -0.8 and is driven by 6.2
    // dB, Tape Samples passes 2 and is driven by 9 dB.
    d.masterEffects[1] = MasterLimiter (0.5f, 7.0f + moreDb);
}

//==============================================================================
// The grooves: three patterns written out per project, the rest made from
// them by what each drum does.

std::string Softer (const std::string& row)
{
    // Moves each hit down one level in a single pass, so no character drops twice: X becomes x, x
    // becomes o, o becomes g, while g and rests stay. Ratchets, flams and late hits become plain
    // soft hits and lose their repeats or delay. "X.....x...x....." turns into "x.....o...o.....",
    // and an empty row stays empty.
    std::string out = row;
    for (char& c : out)
        c = c == 'X' ? 'x' : (c == 'x' || c == 'r' || c == 'f' || c == 'l' ? 'o' : (c == 'o' ? 'g' : c));
    return out;
}

// Lays b under a: a step of b sounds only where a rests. The order of the arguments therefore
// matters, and a softer hit in a still hides a louder one in b.
std::string Merge (const std::string& a, const std::string& b)
{
    // The result is 16 steps long whatever the inputs. Missing steps count as rests and anything
    // past step 16 is dropped, so merging with an empty string is also the way to pad a short row.
    std::string out (16, '.');
    for (size_t s = 0; s < out.size(); ++s)
    {
        const char ca = s < a.size() ? a[s] : '.';
        const char cb = s < b.size() ? b[s] : '.';
        out[s] = ca != '.' ? ca : cb;
    }
    return out;
}

// Turns a set of rows into a pattern at the given bank and position. Rows are copied, so a set can
// be changed afterwards without affecting the pattern, and an empty row is passed on as a resting
// track.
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

/** What a project's grooves are made of: its main groove, a variation and a
    fill, each bar written out, and how its ride and pedal hat keep time in
    the second section. */
struct Groove
{
    // A row that a builder does not write stays empty, which means that the track rests; builders
    // name only the drums that play.
    Rows main, variation, fill;
    std::string ride = "x.x.X.x.x.x.X.x.";
    std::string pedalHat = "....x.......x...";
};

/** Banks A to D from a project's groove, and the song that plays them:
    A the groove, its variation and fill, each with a crash on the one to
    open a section; B the second section, the ride and the pedal hat keeping
    time, busier, with ratchets and a fill down all six toms; C a breakdown
    without the kick and a snare build; D the intro and the ending, one last
    hit of the whole kit that rings out. */
void Grooves (Design& design, const Groove& g)
{
    // Four sets start as copies, three of the main groove and one of the variation; the other five
    // start with every track resting. A new drum in the main groove thus reaches the opening and
    // the second section by itself, but reaches the tom fill, breakdown, build, intro or ending
    // only if it is named below.
    Rows opening = g.main, busy = g.main, ratchets = g.variation, tomFill, breakdown, build, intro, ending, rest = g.main;
    opening[(size_t) crash] = "X...............";
    for (const int t : { kick })
        rest[(size_t) t] = "";

    // The second section: the ride and the pedal hat in place of the closed hat.
    for (Rows* r : { &busy, &ratchets })
    {
        (*r)[(size_t) closedHat] = "";
        (*r)[(size_t) openHat] = "";
        (*r)[(size_t) ride] = Merge ((*r)[(size_t) ride], g.ride);
        (*r)[(size_t) pedalHat] = Merge ((*r)[(size_t) pedalHat], g.pedalHat);
    }
    // An assignment, not a Merge: anything the groove wrote for the crash is replaced here. The
    // ratchets bar keeps the variation's own crash row.
    busy[(size_t) crash] = "X...............";
    // Ghost notes on steps 7, 10 and 15, counted from 0. The groove's row comes first in the
    // Merge, so a snare already written on one of those steps keeps its strength.
    busy[(size_t) snare2] = Merge (busy[(size_t) snare2], ".......g..g....g");
    ratchets[(size_t) snare2] = Merge (ratchets[(size_t) snare2], "...........r....");
    // Adds a late hit on step 9 if the variation leaves it free: "....X.......X.g." becomes
    // "....X....l..X.g.".
    ratchets[(size_t) snare] = Merge (ratchets[(size_t) snare], ".........l......");

    // Down all six toms, from the highest, in the bar's second half.
    tomFill[(size_t) kick] = Merge (g.main[(size_t) kick].substr (0, 8), "");
    // Only the first eight steps are kept, to leave the second half to the toms, and Merge pads
    // the row back to sixteen. An empty row is fine here: substr from position 0 of an empty
    // string is valid and gives sixteen rests, as for Neon Circuit, whose main groove has no
    // snare.
    tomFill[(size_t) snare] = Merge (g.main[(size_t) snare].substr (0, 8), "");
    // Taken from the timekeeping rows and not from the main groove, so the ride and pedal hat
    // carry on from the second section until the toms take over.
    tomFill[(size_t) ride] = Merge (g.ride.substr (0, 8), "");
    tomFill[(size_t) pedalHat] = Merge (g.pedalHat.substr (0, 8), "");
    // The six rows interlock: steps 8 to 15 each have exactly one tom, starting at highTom2 and
    // landing accented on lowTom. Moving a hit in one row leaves a gap or a double, so change them
    // together.
    tomFill[(size_t) highTom2] = "........xx......";
    tomFill[(size_t) highTom] = "..........x.....";
    tomFill[(size_t) midTom2] = "...........x....";
    tomFill[(size_t) midTom] = "............x...";
    tomFill[(size_t) lowTom2] = ".............xo.";
    tomFill[(size_t) lowTom] = "...............X";

    // The breakdown: no kick and no cymbal, the snares and hats of the groove with the rim, a tom softer.
    for (const int t : { snare, closedHat, openHat, pedalHat })
        breakdown[(size_t) t] = g.main[(size_t) t];
    // The main groove wins where both bars play. In Analog Heat its ghost note on step 10 hides
    // the variation's full hit there, and the result is "..x.......g..o..".
    breakdown[(size_t) rim] = Merge (g.main[(size_t) rim], g.variation[(size_t) rim]);
    // An empty row stays empty through Softer, so a project that leaves the mid tom out of its
    // variation has no tom in the breakdown.
    breakdown[(size_t) midTom] = Softer (g.variation[(size_t) midTom]);

    // The build: four on the floor under a snare roll and a rising clap.
    build[(size_t) kick] = "X...x...x...x...";
    // The roll rises in both level and density: two soft hits in the first half, then hits two
    // steps apart from step 8, two ratchets, and an accent on the last step, where the clap and
    // second snare join it.
    build[(size_t) snare] = "o...o...x.x.xrrX";
    build[(size_t) clap] = "........o...x.xX";
    // The hats come from the project's own groove. They must play here, or the hat sweep set on
    // this pattern would have nothing to open.
    build[(size_t) closedHat] = g.main[(size_t) closedHat];
    build[(size_t) snare2] = "..............xX";

    // The same three drums as in the groove, one level down. A project without a pedal hat in its
    // main groove has none in the intro either.
    for (const int t : { kick, closedHat, pedalHat })
        intro[(size_t) t] = Softer (g.main[(size_t) t]);

    // One accent on the first step and rests after it, so nothing retriggers and the tails have
    // the whole bar to die away.
    for (const int t : { kick, snare, clap, crash, lowTom, openHat })
        ending[(size_t) t] = "X...............";

    // Through the build the hats and the snare roll open up from dark.
    Design::Pattern rising = Make (2, 1, build);
    // Each lane moves in a straight line across the bar, so halfway through the hat's value is
    // 0.675 and the snare's 0.725. Only this pattern carries sweeps, which is why it is made ahead
    // of the list.
    rising.sweeps = { { closedHat, NORVELL_VEXEL::PatternStep::cutoffLane, 0.35f, 1.0f },
                      { snare, NORVELL_VEXEL::PatternStep::cutoffLane, 0.45f, 1.0f } };
    // The first two numbers of each Make are the bank and pattern by which the song finds it, so
    // renumbering an entry means changing the song as well. The build sits second in bank 2
    // through the numbers given when it was made, not through its place in this list.
    design.patterns = {
        Make (0, 0, opening), Make (0, 1, g.variation), Make (0, 2, g.fill), Make (0, 3, rest), Make (0, 4, g.main),
        Make (1, 0, busy), Make (1, 1, ratchets), Make (1, 2, tomFill),
        Make (2, 0, breakdown), rising,
        Make (3, 0, intro), Make (3, 1, ending),
    };
    // Each constant is the first pattern of its bank, the bank times 16. C + 1 is 33, which is
    // bank 2, pattern 1, the build; D + 1 is 49, the ending, and has to remain the last entry.
    // Every entry must name a pattern in the list above.
    constexpr int A = 0, B = 16, C = 32, D = 48;
    // The sequencer plays the current pattern (A1 in a project just loaded) before the chain: the song starts there too.
    design.song = { A, A + 1, A + 4, A + 2, B, B + 1, B, B + 2, C, C + 1, A, A + 1, B, B + 1, A + 2, D + 1 };
}

//==============================================================================
/** Partials of metal, in semitones over the keyboard's middle: a hat's high
    up (about 4.6 to 8 kHz), a crash's a fifth lower, sines that the filter
    after them leaves bright. */
constexpr float hatMetal[] = { 50.0f, 53.4f, 56.1f, 59.3f };
constexpr float crashMetal[] = { 44.0f, 47.7f, 50.9f, 54.6f };

// The other builders follow the same steps in the same order: sounds, tracks, choke group,
// inserts, returns, master, grooves.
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

    FactoryVoice kickSound = Drum (Tone (-28.6f, 6500, 0.5f, 7.0f), {}, 21.0f);
    Noise (kickSound, white, 0.15f, 0.25f, FactoryVoice::highPass, 3000.0f);
    FactoryVoice rimSound = Drum (Tone (32.0f, 0, 0.5f, 0.3f), Tone (19.0f, 0, 0.5f, 0.4f, 0.6f), 11.0f);
    Noise (rimSound, white, 0.2f, 0.5f, FactoryVoice::highPass, 5000.0f);
    FactoryVoice snareSound = Drum (Tone (-6.5f, 1200, 0.3f, 2.0f, 0.55f), {}, 22.0f);
    Noise (snareSound, white, 3.5f, 1.0f, FactoryVoice::highPass, 1800.0f);
    FactoryVoice clapSound = Drum (Tone (11.0f, 0, 0.5f, 0.8f, 0.25f), {}, 24.0f);
    Noise (clapSound, white, 2.8f, 1.0f, FactoryVoice::bandPass, 1100.0f, 0.35f);
    // Noise has no parameters for bursts, so they are set on the voice directly. The gap is in
    // milliseconds here, whereas the sample recipes give theirs in seconds.
    clapSound.bursts = 3;
    clapSound.burstGapMs = 10.0f;
    FactoryVoice snap = Drum (Tone (-1.0f, 1600, 0.3f, 1.2f, 0.45f), {}, 20.0f);
    Noise (snap, white, 1.8f, 1.0f, FactoryVoice::highPass, 3200.0f, 0.2f);
    FactoryVoice closed = MetalDrum ({ hatMetal[0], hatMetal[1], hatMetal[2], hatMetal[3] }, 0.6f,
                                    FactoryVoice::highPass, 8000.0f, 0.25f, 27.0f);
    // Repeats the filter values given to MetalDrum, because Noise writes them again; leaving out
    // the resonance would drop it from 0.25 to the default 0.15.
    Noise (closed, white, 0.8f, 1.0f, FactoryVoice::highPass, 8000.0f, 0.25f);
    // The pedal and open hats are copies of the finished closed hat, so the three share their
    // partials and noise and sound like one instrument. A change to the closed hat above this
    // point reaches all three. Metal and noise decay are changed as a pair so that one layer does
    // not outlast the other by much.
    FactoryVoice pedal = closed;
    pedal.metalDecay = 1.1f;
    pedal.noiseDecay = 1.0f;
    pedal.cutoffHz = 6500.0f;
    pedal.gainDb = 24.0f;
    // Copied from the closed hat and not from the pedal, so it keeps the 8000 Hz cutoff.
    FactoryVoice open = closed;
    open.metalDecay = 5.5f;
    open.noiseDecay = 5.0f;
    open.gainDb = 26.0f;
    FactoryVoice cymbal = MetalDrum ({ crashMetal[0], crashMetal[1], crashMetal[2], crashMetal[3] }, 9.0f,
                                     FactoryVoice::highPass, 4500.0f, 0.15f, 23.0f);
    Noise (cymbal, white, 8.5f, 1.0f, FactoryVoice::highPass, 4500.0f, 0.15f);
    FactoryVoice rideCymbal = MetalDrum ({ 13.1f, 16.9f, 20.3f, 24.6f }, 8.0f, FactoryVoice::highPass, 5500.0f, 0.2f, 23.5f);
    Noise (rideCymbal, white, 3.0f, 0.6f, FactoryVoice::highPass, 7000.0f, 0.1f);

    d.tracks[kick] = Synth ("Boom Kick", kickSound, 0.50f, 0.0f);
    d.tracks[rim] = Synth ("Rimshot", rimSound, 0.46f, -6.0f, -24.0f);
    d.tracks[snare] = Synth ("Hot Snare", snareSound, 0.50f, -1.0f, -18.0f);
    d.tracks[clap] = Synth ("Room Clap", clapSound, 0.51f, -3.0f, -14.0f);
    d.tracks[snare2] = Synth ("Snap Snare", snap, 0.48f, -4.0f, -20.0f);
    d.tracks[lowTom] = Synth ("Low Tom", Tom (-20.0f, 2500, 4.5f, 17.0f), 0.40f, -3.0f, -22.0f);
    d.tracks[closedHat] = Synth ("Closed Hat", closed, 0.53f, 3.0f);
    d.tracks[lowTom2] = Synth ("Low Mid Tom", Tom (-17.0f, 2500, 4.3f, 17.0f), 0.47f, -3.0f, -22.0f);
    d.tracks[pedalHat] = Synth ("Pedal Hat", pedal, 0.54f, 1.0f);
    d.tracks[midTom] = Synth ("Mid Tom", Tom (-13.5f, 2500, 4.0f, 17.0f), 0.49f, -3.0f, -22.0f);
    d.tracks[openHat] = Synth ("Open Hat", open, 0.54f, 3.0f, -26.0f);
    d.tracks[midTom2] = Synth ("High Tom", Tom (-10.0f, 2500, 3.8f, 17.0f), 0.51f, -3.0f, -22.0f);
    d.tracks[highTom] = Synth ("Low Conga", Tom (-3.0f, 800, 2.8f, 21.5f, 0.0f), 0.53f, -4.0f, -24.0f);
    d.tracks[crash] = Synth ("Crash", cymbal, 0.47f, 1.0f, -22.0f);
    d.tracks[highTom2] = Synth ("High Conga", Tom (4.0f, 800, 2.4f, 21.5f, 0.0f), 0.60f, -4.0f, -24.0f);
    d.tracks[ride] = Synth ("Ride", rideCymbal, 0.54f, 2.0f, -26.0f);
    ChokeTheHats (d);
    Insert (d.tracks[clap], 0, K::chorus, 0.35f);
    // The returns are fully wet: the dry signal already reaches the mix through the tracks, and a
    // lower mix here would add it a second time.
    d.returnEffects[0] = { K::plateReverb, 1.0f };
    d.returnEffects[1] = { K::delay, 1.0f };
    Master (d);

    Groove g;
    g.main[kick] = "X.....x...x.....";
    g.main[snare] = "....X.......X...";
    g.main[clap] = "....x.......x..g";
    g.main[closedHat] = "x.x.x.x.x.x...x.";
    // The closed hat rests on this step, 12 counted from 0, to let the open hat sound; the closed
    // hit on step 14 then cuts it off through the choke group.
    g.main[openHat] = "............o...";
    g.main[rim] = "..........g.....";
    g.variation[kick] = "X.....x.x.....x.";
    g.variation[snare] = "....X.......X.g.";
    g.variation[clap] = "....x.......x...";
    g.variation[closedHat] = "x.x.x.x.x.x.x.x.";
    g.variation[openHat] = "......o.........";
    g.variation[rim] = "..x.......x..o..";
    // The two congas answer each other: this one plays steps 3, 10 and 12, the higher one steps 1,
    // 6 and 14, and they never fall together.
    g.variation[highTom] = "...o......o.o...";
    g.variation[highTom2] = ".o....o.......o.";
    g.variation[midTom] = "";
    g.fill[kick] = "X.......X.......";
    g.fill[snare] = "....X.....o.xxrX";
    g.fill[snare2] = "..........g.....";
    g.fill[closedHat] = "x.x.x.x.........";
    // This fill climbs, from the low tom on steps 8 and 9 through the mid tom to an accent here on
    // step 15, the opposite of the descending fill that Grooves writes for the second section.
    g.fill[midTom2] = "............x.xX";
    g.fill[midTom] = "..........x.x...";
    g.fill[lowTom] = "........xx......";
    g.fill[crash] = "";
    g.ride = "x.x.X.x.x.x.X.x.";
    // Comes last because Grooves copies the rows into the patterns; a row written after this call
    // would have no effect.
    Grooves (d, g);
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

    FactoryVoice kickSound = Drum (Tone (-27.0f, 9000, 0.3f, 6.0f), {}, 21.0f);
    Noise (kickSound, white, 0.2f, 0.35f, FactoryVoice::highPass, 4000.0f);
    FactoryVoice blip = Drum (Tone (19.0f, 0, 0.5f, 0.5f), Tone (31.0f, 0, 0.5f, 0.3f, 0.4f), 16.0f);
    Noise (blip, white, 0.15f, 0.3f, FactoryVoice::highPass, 7000.0f);
    FactoryVoice snareSound = Drum (Tone (-3.0f, 2000, 0.3f, 1.8f, 0.5f), {}, 23.0f);
    Noise (snareSound, white, 3.0f, 1.0f, FactoryVoice::bandPass, 3000.0f, 0.2f);
    FactoryVoice clapSound = Drum (Tone (14.0f, 0, 0.5f, 0.8f, 0.4f), {}, 23.0f);
    Noise (clapSound, white, 3.0f, 1.0f, FactoryVoice::bandPass, 1500.0f, 0.45f);
    clapSound.bursts = 3;
    clapSound.burstGapMs = 12.0f;
    FactoryVoice zap = Drum (Tone (12.0f, 16000, 1.5f, 2.0f), {}, 19.0f);
    Noise (zap, white, 1.5f, 0.4f, FactoryVoice::highPass, 6000.0f);
    FactoryVoice closed = NoiseDrum (white, 0.5f, FactoryVoice::highPass, 9000.0f, 0.2f, 33.0f);
    // Metal after NoiseDrum leaves the 9000 Hz high-pass in place. The opposite order, as in the
    // ride below, lets Noise choose the filter.
    Metal (closed, { 38.0f, 41.1f }, 0.4f, 0.6f);
    FactoryVoice shaker = NoiseDrum (white, 0.9f, FactoryVoice::bandPass, 7000.0f, 0.2f, 25.0f);
    Metal (shaker, { 40.0f }, 0.5f, 0.7f);
    FactoryVoice open = NoiseDrum (white, 5.0f, FactoryVoice::highPass, 8500.0f, 0.2f, 31.0f);
    Metal (open, { 38.0f, 41.1f }, 4.0f, 0.3f);
    FactoryVoice rideCymbal = MetalDrum ({ 24.0f, 27.1f, 30.3f, 33.6f }, 8.0f, FactoryVoice::highPass, 6000.0f, 0.2f, 25.5f);
    Noise (rideCymbal, white, 3.0f, 0.3f, FactoryVoice::highPass, 8000.0f, 0.1f);
    FactoryVoice cymbal = MetalDrum ({ 20.1f, 23.4f, 26.0f, 29.7f }, 10.0f, FactoryVoice::highPass, 5000.0f, 0.15f, 21.0f);
    Noise (cymbal, white, 9.5f, 0.8f, FactoryVoice::highPass, 5000.0f, 0.15f);
    // The six toms differ only in pitch, three semitones apart from -15 to 0, so this is the one
    // place to change their shared sweep, decay, gain and skin.
    auto synthTom = [] (float semitones) { return Tom (semitones, 4000, 3.2f, 18.0f, 0.08f); };

    d.tracks[kick] = Synth ("Punch Kick", kickSound, 0.50f, 0.0f);
    // The first send is switched off by name because the second can only be given after it. The
    // blip and the zap thus feed the delay of return 2 and skip the reverb; -18 dB is stored as 72
    // / 114, about 0.63.
    d.tracks[rim] = Synth ("Blip", blip, 0.46f, -7.0f, off, -18.0f);
    d.tracks[snare] = Synth ("Neon Snare", snareSound, 0.50f, -2.0f, -16.0f);
    d.tracks[clap] = Synth ("Wide Clap", clapSound, 0.51f, -2.0f, -12.0f, -24.0f);
    d.tracks[snare2] = Synth ("Zap", zap, 0.48f, -6.0f, off, -16.0f);
    d.tracks[lowTom] = Synth ("Synth Tom 1", synthTom (-15.0f), 0.40f, -4.0f, -22.0f);
    d.tracks[closedHat] = Synth ("Tick Hat", closed, 0.53f, -4.0f);
    d.tracks[lowTom2] = Synth ("Synth Tom 2", synthTom (-12.0f), 0.47f, -4.0f, -22.0f);
    d.tracks[pedalHat] = Synth ("Shaker", shaker, 0.54f, -6.0f);
    d.tracks[midTom] = Synth ("Synth Tom 3", synthTom (-9.0f), 0.49f, -4.0f, -22.0f);
    d.tracks[openHat] = Synth ("Air Hat", open, 0.54f, -5.0f, -26.0f);
    d.tracks[midTom2] = Synth ("Synth Tom 4", synthTom (-6.0f), 0.51f, -4.0f, -22.0f);
    d.tracks[highTom] = Synth ("Synth Tom 5", synthTom (-3.0f), 0.53f, -4.0f, -22.0f);
    d.tracks[crash] = Synth ("Crash", cymbal, 0.47f, -1.0f, -22.0f);
    d.tracks[highTom2] = Synth ("Synth Tom 6", synthTom (0.0f), 0.60f, -4.0f, -22.0f);
    d.tracks[ride] = Synth ("Ride", rideCymbal, 0.54f, -6.0f, -26.0f);
    ChokeTheHats (d);
    Insert (d.tracks[closedHat], 0, K::bitCrusher, 0.3f);
    Insert (d.tracks[rim], 0, K::mdaDubDelay, 0.3f);
    d.returnEffects[0] = { K::reverb2, 1.0f };
    d.returnEffects[1] = { K::mdaDubDelay, 1.0f };
    Master (d, -0.8f);

    Groove g;
    g.main[kick] = "X...x...X...x...";
    // The clap carries the backbeat in this groove. The snare has no row here, so the breakdown
    // has no snare either.
    g.main[clap] = "....X.......X...";
    g.main[closedHat] = "x.x.x.x.x.x.x.x.";
    g.main[openHat] = "..x...x...x...x.";
    g.main[pedalHat] = "oxoxoxoxoxoxoxox";
    g.main[rim] = "...........o....";
    g.variation[kick] = "X...x...X...x..o";
    g.variation[snare] = "....x.......X...";
    g.variation[clap] = "....X.......X...";
    g.variation[closedHat] = "xxx.xxx.xxx.xxrx";
    g.variation[openHat] = "..x...x...x...x.";
    g.variation[snare2] = "..o..o....o..o..";
    g.variation[rim] = ".o....o....o..o.";
    g.variation[midTom] = "x...x...x...x...";
    g.fill[kick] = "X...x...X.......";
    g.fill[snare] = "..........x.xxrX";
    g.fill[closedHat] = "x.x.x.x.x.x.....";
    g.fill[highTom] = "........x...x...";
    g.fill[midTom2] = "........x..x..x.";
    g.fill[lowTom2] = "..........x..x..";
    g.ride = "..x...x...x...x.";
    // The main groove's shaker row already fills all sixteen steps and wins in the Merge, so this
    // row is heard in the ratchets bar and the first half of the tom fill, but not in the busy
    // bar.
    g.pedalHat = "x.x.x.x.x.x.x.x.";
    Grooves (d, g);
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

    FactoryVoice surdo = Drum (Tone (-24.0f, 1800, 0.8f, 6.9f), {}, 21.0f);
    Noise (surdo, pink, 1.0f, 0.3f, FactoryVoice::lowPass, 700.0f);
    FactoryVoice claves = Drum (Tone (39.0f, 0, 0.5f, 0.7f), Tone (46.0f, 0, 0.5f, 0.4f, 0.3f), 15.0f);
    Noise (claves, white, 0.1f, 0.25f, FactoryVoice::bandPass, 5000.0f, 0.3f);
    FactoryVoice slap = Drum (Tone (5.0f, 600, 0.4f, 1.0f, 0.6f), {}, 24.0f);
    Noise (slap, white, 1.0f, 1.0f, FactoryVoice::bandPass, 3500.0f, 0.3f);
    FactoryVoice handClap = Drum (Tone (9.0f, 0, 0.5f, 0.7f, 0.4f), {}, 23.5f);
    Noise (handClap, white, 2.0f, 1.0f, FactoryVoice::bandPass, 1400.0f, 0.3f);
    handClap.bursts = 2;
    handClap.burstGapMs = 14.0f;
    FactoryVoice timbale = Drum (Tone (7.0f, 1600, 0.4f, 4.0f), Tone (13.3f, 0, 0.5f, 3.0f, 0.5f), 15.5f);
    Noise (timbale, white, 1.5f, 0.5f, FactoryVoice::bandPass, 4000.0f, 0.3f);
    // The shared recipe for the six hand-played drums, with pitch, decay and gain left open. The
    // noise is short and the same for all of them, so it reads as the touch of the hand and not as
    // a separate sound.
    auto hand = [] (float semitones, float decay, float gainDb) {
        FactoryVoice voice = Drum (Tone (semitones, 1200, 0.5f, decay), {}, gainDb);
        Noise (voice, white, 0.4f, 0.3f, FactoryVoice::bandPass, 2500.0f);
        return voice;
    };
    FactoryVoice shaker = NoiseDrum (white, 2.0f, FactoryVoice::highPass, 7000.0f, 0.1f, 35.0f);
    Metal (shaker, { 55.0f }, 1.4f, 0.7f);
    shaker.velocityToCutoff = 0.4f;
    FactoryVoice cabasa = NoiseDrum (white, 1.4f, FactoryVoice::highPass, 9000.0f, 0.1f, 35.5f);
    Metal (cabasa, { 57.0f }, 1.0f, 0.6f);
    FactoryVoice guiro = NoiseDrum (white, 4.5f, FactoryVoice::bandPass, 3500.0f, 0.5f, 24.0f);
    Metal (guiro, { 30.0f, 31.2f }, 3.5f, 0.45f);
    FactoryVoice agogo = Drum (Tone (26.0f, 0, 0.5f, 7.0f), Tone (30.2f, 0, 0.5f, 6.0f, 0.4f), 14.5f);
    Noise (agogo, white, 0.3f, 0.2f, FactoryVoice::highPass, 7000.0f);
    FactoryVoice cowbell = MetalDrum ({ 16.4f, 23.2f }, 2.5f, FactoryVoice::bandPass, 2500.0f, 0.3f, 21.0f);

    // These sounds take over tracks whose roles are fixed, and the role decides the note, the drum
    // category and the part in the derived patterns. The surdo sits on the kick's track, so it is
    // the drum that drops out in the breakdown.
    d.tracks[kick] = Synth ("Surdo", surdo, 0.50f, -2.0f, -34.0f);
    d.tracks[rim] = Synth ("Claves", claves, 0.46f, -6.0f, -32.0f);
    d.tracks[snare] = Synth ("Conga Slap", slap, 0.50f, -2.0f, -30.0f);
    d.tracks[clap] = Synth ("Hand Clap", handClap, 0.51f, -3.0f, -26.0f);
    d.tracks[snare2] = Synth ("Timbale", timbale, 0.48f, -6.0f, -28.0f);
    d.tracks[lowTom] = Synth ("Tumba", hand (-5.0f, 3.6f, 17.5f), 0.40f, -3.0f, -32.0f);
    d.tracks[closedHat] = Synth ("Shaker", shaker, 0.53f, 6.0f);
    d.tracks[lowTom2] = Synth ("Djembe", hand (-2.0f, 3.2f, 18.0f), 0.47f, -3.0f, -32.0f);
    d.tracks[pedalHat] = Synth ("Cabasa", cabasa, 0.54f, 5.0f);
    d.tracks[midTom] = Synth ("Conga", hand (1.0f, 3.2f, 17.5f), 0.49f, -3.0f, -32.0f);
    d.tracks[openHat] = Synth ("Guiro", guiro, 0.54f, 0.0f, -36.0f);
    d.tracks[midTom2] = Synth ("Quinto", hand (4.0f, 2.8f, 18.0f), 0.51f, -3.0f, -32.0f);
    d.tracks[highTom] = Synth ("Bongo Low", hand (8.0f, 1.8f, 18.5f), 0.53f, -4.0f, -32.0f);
    d.tracks[crash] = Synth ("Agogo", agogo, 0.47f, -6.0f, -30.0f);
    d.tracks[highTom2] = Synth ("Bongo High", hand (14.0f, 1.5f, 18.5f), 0.60f, -4.0f, -32.0f);
    d.tracks[ride] = Synth ("Cowbell", cowbell, 0.54f, -6.0f, -36.0f);
    ChokeTheHats (d);
    Insert (d.tracks[snare], 0, K::paramEq);
    d.returnEffects[0] = { K::reverb2, 1.0f };
    d.returnEffects[1] = { K::delay, 1.0f };
    Master (d, 1.0f);

    Groove g;
    g.main[kick] = "X......x..x.....";
    g.main[midTom] = "......xx......x.";
    g.main[snare] = "..x.......X.....";
    g.main[lowTom] = "...........xx...";
    // The bongos interlock: the high one plays the even steps and the low one odd steps, so the
    // two rows form one line without a collision.
    g.main[highTom2] = "x.o.x.o.x.o.x.o.";
    g.main[highTom] = ".o...o...o...o.o";
    g.main[ride] = "";
    g.main[rim] = "x..x...x..x.x...";
    g.main[closedHat] = "oxoooxoooxoooxoo";
    g.variation[kick] = "X......x..x...x.";
    g.variation[midTom] = "......xx...x..x.";
    g.variation[snare] = "..x.......X..x..";
    g.variation[lowTom] = "............xx.x";
    g.variation[snare2] = "....x.......x..r";
    g.variation[clap] = "....x.......x...";
    g.variation[midTom2] = "x...x..x..x.....";
    g.variation[lowTom2] = "..x....x....x.x.";
    // The ratchets bar starts from the variation and leaves this track alone, so the agogo plays
    // on there; the opening and busy bars replace its row with a single accent.
    g.variation[crash] = "..o...o...o...o.";
    g.variation[closedHat] = "oxoooxoooxoooxoo";
    g.variation[openHat] = "r.......r.......";
    g.fill[kick] = "X.......X.......";
    g.fill[midTom] = "x.x.x.x.........";
    g.fill[lowTom] = "........xx.x.x.X";
    g.fill[highTom2] = "xxxx............";
    g.fill[highTom] = "....xxxx........";
    g.fill[snare2] = "............xrxX";
    g.fill[clap] = "X...............";
    g.ride = "x.x.xx.xx.x.xx.x";
    g.pedalHat = "..x...x...x...x.";
    Grooves (d, g);
    return d;
}

//==============================================================================
// The sampled kit's sounds.

using Recipe = FactorySampleSynth::Recipe;
using Partial = FactorySampleSynth::Partial;
using Filter = FactorySampleSynth::NoiseFilter;

// Fills the fields in one call, except for the bursts, which the caller sets on the result.
// Partials past maxPartials are dropped without notice, and an empty list leaves a recipe of noise
// alone, as for the clap and the closed hat. The seed is a fixed number from the caller, and each
// sound of the kit has its own.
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

/** A sampled tom of body `hz`. */
Recipe TomRecipe (const char* file, float hz, uint32_t seed)
{
    // The second partial is an octave above the first at a fifth of its level: a body of 82 Hz
    // gets one at 164 Hz. Everything else is shared, so the six toms sound like one set.
    return MakeRecipe (file, 0.7f, { { hz, 1.0f, 0.55f, 1.6f, 0.04f }, { 2.0f * hz, 0.2f, 0.2f, 1.4f, 0.03f } }, 0.15f, 0.05f,
                       Filter::lowPass, 2500.0f, 0.7f, 1.8f, 12, seed);
}

/** The sampled kit, in the order of its tracks. */
const std::vector<Recipe>& TapeRecipes()
{
    // Built once and const from then on, so its elements never move. Tracks store pointers to
    // them, and a vector that could still grow would invalidate those pointers.
    static const std::vector<Recipe> recipes = [] {
        // Sized for all tracks first so that each recipe can be stored at its track's index; all
        // sixteen places are filled below. A role left out would hold a default recipe, not an
        // error.
        std::vector<Recipe> r ((size_t) Design::trackCount);
        r[(size_t) kick] = MakeRecipe ("DustyKick.wav", 0.9f, { { 52.0f, 1.0f, 0.8f, 3.2f, 0.025f }, { 104.0f, 0.25f, 0.15f, 2.0f, 0.02f } },
                                       0.3f, 0.02f, Filter::lowPass, 5000.0f, 0.7f, 2.5f, 12, 11);
        r[(size_t) rim] = MakeRecipe ("SideStick.wav", 0.2f, { { 1650.0f, 0.7f, 0.05f, 1.0f, 0.01f }, { 600.0f, 0.5f, 0.07f, 1.0f, 0.01f } },
                                      0.5f, 0.03f, Filter::bandPass, 2500.0f, 1.0f, 1.5f, 12, 16);
        r[(size_t) snare] = MakeRecipe ("BoomSnare.wav", 0.45f, { { 190.0f, 0.8f, 0.16f, 1.5f, 0.015f }, { 330.0f, 0.3f, 0.08f, 1.2f, 0.01f } },
                                        1.0f, 0.28f, Filter::bandPass, 3200.0f, 0.5f, 2.0f, 12, 12);
        Recipe clapSound = MakeRecipe ("CrunchClap.wav", 0.5f, {}, 1.0f, 0.2f, Filter::bandPass, 1300.0f, 1.0f, 1.5f, 12, 13);
        clapSound.bursts = 4;
        clapSound.burstGapSeconds = 0.011f;
        r[(size_t) clap] = clapSound;
        r[(size_t) snare2] = MakeRecipe ("FingerSnap.wav", 0.2f, { { 1200.0f, 0.3f, 0.03f, 1.0f, 0.01f } }, 1.0f, 0.06f,
                                         Filter::bandPass, 2800.0f, 2.0f, 1.2f, 12, 17);
        // The tom bodies rise by a factor of about 1.19, or three semitones, from each tom to the
        // next: 82, 98, 117, 139, 165 and 196 Hz.
        r[(size_t) lowTom] = TomRecipe ("LowTom.wav", 82.0f, 18);
        r[(size_t) closedHat] = MakeRecipe ("TapeHat.wav", 0.15f, {}, 1.0f, 0.06f, Filter::highPass, 7000.0f, 0.7f, 1.0f, 10, 14);
        r[(size_t) lowTom2] = TomRecipe ("LowTom2.wav", 98.0f, 27);
        r[(size_t) pedalHat] = MakeRecipe ("TapePedalHat.wav", 0.2f, {}, 1.0f, 0.1f, Filter::highPass, 5500.0f, 0.7f, 1.0f, 10, 28);
        r[(size_t) midTom] = TomRecipe ("MidTom.wav", 117.0f, 29);
        r[(size_t) openHat] = MakeRecipe ("TapeOpenHat.wav", 0.7f,
                                          { { 3350.0f, 0.3f, 0.45f, 1.0f, 0.005f }, { 5120.0f, 0.25f, 0.4f, 1.0f, 0.005f },
                                            { 7480.0f, 0.2f, 0.35f, 1.0f, 0.005f } },
                                          1.0f, 0.5f, Filter::highPass, 6500.0f, 0.7f, 1.0f, 10, 15);
        r[(size_t) midTom2] = TomRecipe ("MidTom2.wav", 139.0f, 30);
        r[(size_t) highTom] = TomRecipe ("HighTom.wav", 165.0f, 19);
        r[(size_t) crash] = MakeRecipe ("Crash.wav", 2.0f, { { 440.0f, 0.1f, 1.0f, 1.0f, 0.01f }, { 1180.0f, 0.08f, 1.2f, 1.0f, 0.01f } },
                                        1.0f, 1.8f, Filter::highPass, 3500.0f, 0.6f, 1.0f, 12, 21);
        r[(size_t) highTom2] = TomRecipe ("HighTom2.wav", 196.0f, 31);
        r[(size_t) ride] = MakeRecipe ("RideBell.wav", 1.5f,
                                       { { 587.0f, 0.6f, 1.3f, 1.0f, 0.01f }, { 1030.0f, 0.5f, 1.1f, 1.0f, 0.01f },
                                         { 1590.0f, 0.4f, 0.9f, 1.0f, 0.01f }, { 2520.0f, 0.3f, 0.8f, 1.0f, 0.01f },
                                         { 3300.0f, 0.25f, 0.6f, 1.0f, 0.01f } },
                                       0.3f, 0.8f, Filter::highPass, 6000.0f, 0.7f, 1.0f, 14, 20);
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
    // The return type is spelled out because a lambda without it would return a copy, and Sampled
    // would then store the address of a temporary.
    auto at = [&] (int track) -> const Recipe& { return s[(size_t) track]; };
    // Both sends are written out even when off, since the gain comes after them in the argument
    // list.
    d.tracks[kick] = Sampled ("Dusty Kick", at (kick), 10.4f, 0.50f, 0.0f, off, off, 28.0f);
    d.tracks[rim] = Sampled ("Side Stick", at (rim), 5.0f, 0.46f, -4.0f, -22.0f, off, 23.5f);
    d.tracks[snare] = Sampled ("Boom Snare", at (snare), 7.0f, 0.50f, -3.0f, -18.0f, off, 28.0f);
    d.tracks[clap] = Sampled ("Crunch Clap", at (clap), 7.0f, 0.51f, -3.0f, -16.0f, off, 28.5f);
    d.tracks[snare2] = Sampled ("Finger Snap", at (snare2), 5.0f, 0.48f, -4.0f, -18.0f, off, 28.0f);
    d.tracks[lowTom] = Sampled ("Low Tom", at (lowTom), 8.0f, 0.40f, -3.0f, -22.0f, off, 23.0f);
    d.tracks[closedHat] = Sampled ("Tape Hat", at (closedHat), 4.0f, 0.53f, -3.0f, off, off, 26.5f);
    d.tracks[lowTom2] = Sampled ("Low Tom 2", at (lowTom2), 8.0f, 0.47f, -3.0f, -22.0f, off, 23.0f);
    d.tracks[pedalHat] = Sampled ("Tape Pedal Hat", at (pedalHat), 4.0f, 0.54f, -5.0f, off, off, 25.0f);
    d.tracks[midTom] = Sampled ("Mid Tom", at (midTom), 8.0f, 0.49f, -3.0f, -22.0f, off, 23.0f);
    d.tracks[openHat] = Sampled ("Tape Open Hat", at (openHat), 8.0f, 0.54f, -5.0f, -26.0f, off, 26.5f);
    d.tracks[midTom2] = Sampled ("Mid Tom 2", at (midTom2), 8.0f, 0.51f, -3.0f, -22.0f, off, 23.0f);
    d.tracks[highTom] = Sampled ("High Tom", at (highTom), 8.0f, 0.53f, -4.0f, -22.0f, off, 23.0f);
    d.tracks[crash] = Sampled ("Crash", at (crash), 11.0f, 0.47f, -5.0f, -22.0f, off, 29.0f);
    d.tracks[highTom2] = Sampled ("High Tom 2", at (highTom2), 8.0f, 0.60f, -4.0f, -22.0f, off, 23.0f);
    d.tracks[ride] = Sampled ("Ride Bell", at (ride), 10.0f, 0.54f, -6.0f, -24.0f, off, 26.0f);
    ChokeTheHats (d);
    Insert (d.tracks[snare], 0, K::mdaDegrade, 0.4f);
    Insert (d.tracks[ride], 0, K::mdaFlanger, 0.3f);
    d.returnEffects[0] = { K::plateReverb, 1.0f };
    d.returnEffects[1] = { K::mdaDubDelay, 1.0f };
    // The sampled kit is the sparest: its limiter is driven a little harder.
    Master (d, 2.0f);

    Groove g;
    g.main[kick] = "X.......x.x.....";
    g.main[snare] = "....X.......X...";
    g.main[closedHat] = "x.x.x.x.x.x.x.xo";
    g.main[openHat] = "..............o.";
    g.main[rim] = "..........g.....";
    g.main[pedalHat] = ".o.o.o.o.o.o.o.o";
    g.variation[kick] = "X.......x.x...x.";
    g.variation[snare] = "....X.......X..g";
    g.variation[clap] = "....x.......x...";
    g.variation[closedHat] = "x.x.x.x.x.x.x.x.";
    g.variation[snare2] = "..x.......x.....";
    g.variation[rim] = ".......o......o.";
    g.variation[midTom] = "";
    g.fill[kick] = "X.......X.......";
    g.fill[snare] = "....X...........";
    g.fill[closedHat] = "x.x.x.x.........";
    // The high tom plays steps 8, 10 and 11 and hands over to this lower one at step 12, which
    // closes the bar with an accent.
    g.fill[midTom2] = "............xxxX";
    g.fill[highTom] = "........x.xx....";
    g.fill[crash] = "";
    g.ride = "x...x...x...x...";
    // Merged under the main groove's offbeat pedal row, this gives ".oxo.oxo.oxo.oxo" in the busy
    // bar. The variation has no pedal row, so in the ratchets bar it plays alone.
    g.pedalHat = "..x...x...x...x.";
    Grooves (d, g);
    return d;
}
} // namespace

const char* FactoryProjectDesign::DrumCategoryOf (int track) noexcept
{
    // Indices of the library's drum categories (bass drum 1, snare 2, closed hat 3,
    // open hat 4, high, mid and low tom 5 to 7, crash 8, clap 9, rimshot 10, ride 11).
    constexpr int categories[trackCount] = { 1, 10, 2, 9, 2, 7, 3, 7, 3, 6, 4, 6, 5, 8, 5, 11 };
    // The names are held in a static array because the function returns a pointer into a string's
    // own storage; a local string would be gone by the time the caller read it. The array is
    // filled once, on the first call.
    static const std::array<juce::String, trackCount> names = [&] {
        std::array<juce::String, trackCount> n;
        for (int t = 0; t < trackCount; ++t)
            n[(size_t) t] = NORVELL_VEXEL::VXDPresetAttributes::GetDrumTypeName (categories[t]);
        return n;
    }();
    // A track outside 0 to 15 gives an empty text, so callers need no range check of their own and
    // never receive null.
    return track >= 0 && track < trackCount ? names[(size_t) track].toRawUTF8() : "";
}

const std::vector<FactoryProjectDesign>& FactoryProjectDesigns()
{
    // The designs are copied into the vector, and the copies keep pointing at the same recipes.
    // The recipe table is finished while this line runs, so at exit it is destroyed after the
    // designs that point into it.
    static const std::vector<FactoryProjectDesign> designs = { AnalogHeat(), NeonCircuit(), HandDrums(), TapeSamples() };
    return designs;
}

} // namespace vexel_tools
