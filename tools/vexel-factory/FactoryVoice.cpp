/*
 * Turns the settings of one synthesized drum into a track program: records of stored words, and
 * the connections between them. Build first settles which oscillators are tuned and how far the
 * keyboard shifts them, then wires the tones, then the noise and metal part, which may pass the
 * stereo filter, into one output mixer and on to the two amplifiers. The tones come first because
 * the clap's strikes depend on whether a sweep took its envelope. Along the way it collects the
 * places each layer stored its settings, and the knobs are assigned from those lists at the end.
 * PlayingHeader and Output stand apart from the synthesis, so a drum that plays a sample shares
 * the same pad note and velocity response.
 */
#include "FactoryVoice.h"
#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/modules/ProgramRecordColumns.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/filters/FilterCutoffLaws.h"
#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/OscillatorModule.h"
#include "VXD/modules/voice/VcaModule.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

using NORVELL_VEXEL::TrackProgramBuilder;

namespace vexel_tools
{
namespace
{
namespace N = NORVELL_VEXEL;

// Instances the drums use.
constexpr int keyboard = 0;
constexpr int firstToneOscillator = 1;   // 1 and 2
constexpr int noiseOscillator = 3;
// Shared by the metal bank and a clap's strikes, so a drum can have one or the other; Build drops
// the strikes when there is metal.
constexpr int firstMetalOscillator = 4;  // 4 to 8
constexpr int toneEnvelope[2] = { 14, 18 };
// One envelope for both tones' sweeps. It is also the third strike's envelope, which is why a drum
// with a sweep gets no strikes.
constexpr int sweepEnvelope = 15;
constexpr int noiseEnvelope = 16;
constexpr int metalEnvelope = 17;
constexpr int leftVca = 20;
constexpr int rightVca = 21;
constexpr int outputMixer = 24;          // the tones, then the noise and metal part
constexpr int metalMixer = 25;
constexpr int noiseMetalMixer = 26;
constexpr int stereoFilter = 40;
// Channels 0 and 1 of the output mixer are the two tones, so this must stay clear of them.
constexpr int noiseMetalChannel = 2;
// A clap's strikes: the metal bank's oscillators playing noise, under envelopes no clap uses otherwise.
constexpr int burstEnvelopes[FactoryVoice::maxBursts] = { 17, 19, 15 };
constexpr int firstBurstChannel = 2; // of the noise and metal mixer

// Stored record columns.
using namespace N::ProgramRecordColumns;
/** The envelope's delay column spans 1.5 s along the geometric curve. */
constexpr float delayScaleMs = 1500.0f;

constexpr int full = TrackProgramBuilder::fullAmount;
// Half of the 16256 full scale. Output takes it as the amplifiers' 0 dB point and counts its gain
// in steps up or down from here.
constexpr int centre = 8128;
constexpr int sine = 2;

/** Velocity 1 sounds this far under velocity 127. */
constexpr float velocityFloorDb = -24.0f;
/** The keyboard's velocity output, as a modulation without its base. */
constexpr float VelocityModulation (int velocity) { return (float) velocity * 0.007874f - 0.5f; }

/** The amount of the velocity into the amplifiers' level modulation (gain
    1 + 4 x modulation x amount) that puts velocity 1 at the floor. */
float VelocityLevelAmount()
{
    // -24 dB is a floor of about 0.0631. The modulation is about 0.5 at velocity 127 and -0.492 at
    // velocity 1, so the amount comes to about 0.447: the gain is then about 1.895 at the top and
    // 0.120 at the bottom, a ratio of 0.0631 again.
    const float floor = std::pow (10.0f, velocityFloorDb / 20.0f);
    return (1.0f - floor) / (4.0f * (floor * VelocityModulation (127) - VelocityModulation (1)));
}

// The modulation lifts the hardest hit above unity, by about 5.55 dB with the floor at -24 dB.
// Output takes this off its gain so that the level asked for is the one reached at velocity 127.
float VelocityTopGainDb()
{
    return 20.0f * std::log10 (1.0f + 4.0f * VelocityModulation (127) * VelocityLevelAmount());
}

// Rounds a fraction of full scale to a stored word; anything outside 0 to 1 is held at the ends.
int Word (float x) { return std::clamp ((int) std::lround (x * (float) full), 0, full); }
// Envelope points 0 to 14 spread evenly over the full scale, cut down rather than rounded: with
// full at 16256, point 4 gives 4644.
int TimeWord (float point) { return std::clamp ((int) (point * (float) full / 14.0f), 0, full); }

// Writes a percussive envelope, at its peak at once and falling to nothing. Release equals decay,
// so letting go of the note early does not change how the drum fades. The keyboard's gate starts
// it.
void Envelope (TrackProgramBuilder& program, int instance, float decay, float delayMs = 0.0f)
{
    program.SetColumn (instance, EnvelopeColumn::mode, 0);
    // Without a delay the column is left untouched. Otherwise the time becomes a fraction of the
    // 1.5 s span and goes back through the curve, since the column is not linear in milliseconds.
    if (delayMs > 0.0f)
        program.SetColumn (instance, EnvelopeColumn::delay, Word (N::InverseCurveGeometric15 (delayMs / delayScaleMs)));
    program.SetColumn (instance, EnvelopeColumn::attack, 0);
    program.SetColumn (instance, EnvelopeColumn::decay, TimeWord (decay));
    program.SetColumn (instance, EnvelopeColumn::release, TimeWord (decay));
    program.SetColumn (instance, EnvelopeColumn::sustain, 0);
    program.SetColumn (instance, EnvelopeColumn::noSustain, 1);
    program.Connect (keyboard, N::KeyboardState::gatePort, instance, N::EnvelopeModule::gateInput);
}

// Tunes and switches on one oscillator. Tones and metal follow the keyboard, which is how
// PlayingHeader's shift reaches them; noise and strikes pass `keyPitch` as false and ignore it.
void Oscillator (TrackProgramBuilder& program, int instance, int wave, float semitones, bool keyPitch)
{
    int range = 0, coarse = 0, fine = 0;
    FactoryVoice::PitchWords (semitones, range, coarse, fine);
    program.SetColumn (instance, OscillatorColumn::wave, wave);
    program.SetColumn (instance, OscillatorColumn::on, 1);
    program.SetColumn (instance, OscillatorColumn::range, range);
    program.SetColumn (instance, OscillatorColumn::coarseTune, coarse);
    program.SetColumn (instance, OscillatorColumn::fineTune, fine);
    if (keyPitch)
        program.Connect (keyboard, N::KeyboardState::firstPitchPort, instance, N::OscillatorModule::pitchInput, full,
                         TrackProgramBuilder::withoutBase);
}

/** A harder hit lengthens the decay by `depth` x (velocity x 0.007874 - 0.5). */
void VelocityToDecay (TrackProgramBuilder& program, int envelope, float depth)
{
    if (depth > 0.0f)
        program.Connect (keyboard, N::KeyboardState::velocityPort, envelope, N::EnvelopeModule::decayInput,
                         Word (depth), TrackProgramBuilder::withoutBase);
}

/** Steps of the knobs' moves. */
constexpr int pitchSteps = full / 2;            // 24 semitones either way
// One and a half envelope points, 1741 steps at a full scale of 16256. Envelope stores an attack
// of 0, so the attack can move only upwards from there.
constexpr int attackSteps = (int) (1.5f * (float) full / 14.0f);
constexpr int decaySteps = (int) (3.0f * (float) full / 14.0f);
constexpr int cutoffSteps = full / 4;
constexpr int levelSteps = (int) (8.0f / 96.0f * (float) full); // 8 dB of the output gain
// Half of the mixer gain's full scale.
constexpr int gainSteps = full / 2;
/** Under a tone, noise counts as one of the drum's parts (a snare's wires, a
    slap) from this level and this decay on; a shorter or quieter breath (a
    kick's click, a tom's skin) is too little for a knob of its own. */
constexpr float strongNoiseLevel = 0.7f;
constexpr float strongNoiseDecay = 1.0f;

using Target = FactoryKnobs::Target;
using Targets = std::vector<Target>;

/** The drum's six knobs: pitch, attack and decay, then the first three of
    what else it has. */
void AssignKnobs (FactoryDrum& drum, const std::vector<std::pair<int, float>>& tuned, const Targets& envelopes,
                  const Targets& sweeps, const Targets& noiseGains, bool strongNoise, bool hasFilter, bool hasMetal)
{
    // Each knob moves the same column in several records, so the lists are built per column from
    // the oscillators and envelopes Build wired.
    Targets pitches, attacks, decays;
    for (const auto& [oscillator, semitones] : tuned)
        pitches.push_back ({ oscillator, OscillatorColumn::coarseTune });
    for (const Target& e : envelopes)
    {
        attacks.push_back ({ e.instance, EnvelopeColumn::attack });
        decays.push_back ({ e.instance, EnvelopeColumn::decay });
    }
    // Build writes an oscillator's record only for a tone that is on, so the record's presence
    // tells which mixer channels carry a tone. This needs the program to be wired already.
    Targets bodies;
    for (int t = 0; t < 2; ++t)
        if (drum.program.HasRecord (firstToneOscillator + t))
            bodies.push_back ({ outputMixer, MiniMixerColumn::firstGain + t });
    // A part's level gets a knob when there is another part to balance it against; with a single
    // part the later choices move up instead. A quiet breath still counts as a part here, so a
    // kick with a click keeps its "Body" knob.
    const bool hasTones = ! bodies.empty();
    const bool hasNoise = ! noiseGains.empty();
    const int parts = (hasTones ? 1 : 0) + (hasNoise ? 1 : 0) + (hasMetal ? 1 : 0);
    // A breath of noise under a tone gets no knob, nor does its filter.
    const bool loudNoise = hasNoise && (! hasTones || strongNoise);
    const bool filtered = hasFilter && (loudNoise || hasMetal);

    // These three keep their places even without targets: a drum of noise alone has no "Pitch",
    // yet "Attack" and "Decay" stay second and third.
    std::vector<FactoryKnobs::Knob> knobs {
        { "Pitch", pitches, pitchSteps, pitchSteps },
        { "Attack", attacks, 0, attackSteps, 0 },
        { "Decay", decays, decaySteps, decaySteps },
    };
    // The order is the priority. A hat of filtered metal alone has no sweep and one part, so it
    // gets "Tone", "Resonance" and "Velocity"; a swept tone under strong filtered noise gets
    // "Sweep", "Tone" and "Noise".
    std::vector<FactoryKnobs::Knob> more {
        { "Sweep", sweeps, full, full / 2, 0 },
        { "Tone", filtered ? Targets { { stereoFilter, StereoFilterColumn::frequency } } : Targets {}, cutoffSteps, cutoffSteps, 0 },
        { "Noise", parts > 1 && loudNoise ? noiseGains : Targets {}, full, gainSteps, 0 },
        { "Metal", parts > 1 && hasMetal ? Targets { { noiseMetalMixer, MiniMixerColumn::firstGain + 1 } } : Targets {}, full, gainSteps, 0 },
        { "Body", parts > 1 ? bodies : Targets {}, full, gainSteps, 0 },
        { "Resonance", filtered ? Targets { { stereoFilter, StereoFilterColumn::resonance } } : Targets {}, cutoffSteps, cutoffSteps, 0 },
        { "Sweep Time", sweeps.empty() ? Targets {} : Targets { { sweepEnvelope, EnvelopeColumn::decay } }, decaySteps, decaySteps },
        { "Velocity", { { keyboard, N::KeyboardState::velocityPort, leftVca, N::VcaModule::levelInput },
                        { keyboard, N::KeyboardState::velocityPort, rightVca, N::VcaModule::levelInput } }, full, full / 2, 0 },
        { "Level", { { leftVca, VcaColumn::outputGain }, { rightVca, VcaColumn::outputGain } }, levelSteps, levelSteps },
    };
    for (const FactoryKnobs::Knob& knob : more)
        if (! knob.targets.empty() && knobs.size() < (size_t) FactoryKnobs::count)
            knobs.push_back (knob);
    // A knob without targets is skipped, not closed up, so its position stays unnamed.
    for (size_t k = 0; k < knobs.size(); ++k)
        if (! knobs[k].targets.empty())
            drum.Assign ((int) k, knobs[k]);
}
} // namespace

// Cutoffs at or below the first table point give 0, those above the last give full. In between,
// the word is the position along the table: halfway between points i and i + 1 is (i + 0.5) / last
// of full scale.
int FactoryVoice::CutoffWord (float hz) noexcept
{
    // The inverse of the filter's cutoff table, straight between its points.
    const auto& table = N::FilterCutoffTables::stereoCutoff;
    const int last = (int) table.size() - 1;
    if (hz <= table[0])
        return 0;
    for (int i = 0; i < last; ++i)
        if (hz <= table[(size_t) i + 1])
        {
            // The point below is known to be under `hz`, or an earlier turn would have returned,
            // so the difference divided by is above zero.
            const float between = (hz - table[(size_t) i]) / (table[(size_t) i + 1] - table[(size_t) i]);
            return Word (((float) i + between) / (float) last);
        }
    return full;
}

// Splits the offset into the nearest octave, whole semitones and a remainder. For 7.3 semitones
// the range is 1, leaving -4.7: the coarse step is -5, stored as 6435 with full at 16256, and the
// remaining 0.3 gives a fine word at 0.65 of full scale.
void FactoryVoice::PitchWords (float semitones, int& range, int& coarse, int& fine) noexcept
{
    // Three octaves down is the oscillator's low-frequency range: two at most.
    range = std::clamp ((int) std::lround (semitones / 12.0f), -2, 3);
    const float rest = semitones - 12.0f * (float) range;
    const int step = std::clamp ((int) std::lround (rest), -24, 24);
    coarse = (step + 24) * full / 48 + 1;
    fine = Word (std::clamp (rest - (float) step, -1.0f, 1.0f) / 2.0f + 0.5f);
}

int FactoryVoice::Amount (float fraction) noexcept
{
    return Word (fraction);
}

// The pivot is the key at which the oscillators sound at their own pitch. Each track has its own
// pad note, one above the previous track's, and a pivot `semitones` below it makes that pad play
// that much higher.
void FactoryVoice::PlayingHeader (TrackProgramBuilder& program, int semitones)
{
    N::StoredTrackProgram::SetPlayingHeader (program);
    program.SetColumn (keyboard, KeyboardColumn::pivot, TrackProgramBuilder::firstPadNote + program.GetTrack() - 1 - semitones);
}

void FactoryVoice::Output (TrackProgramBuilder& program, int source, int leftPort, int rightPort, float gainDb)
{
    // The column spans 96 dB. At 9 dB the velocity already gives about 5.55, so the remaining 3.45
    // dB become about 584 steps above centre.
    const int gain = centre + (int) ((gainDb - VelocityTopGainDb()) / 96.0f * (float) full);
    const int velocity = Word (VelocityLevelAmount());
    constexpr int centreLevel = (int) (0.75f * (float) full);
    for (const auto& [vca, pan, port] : { std::tuple { leftVca, 0, leftPort }, std::tuple { rightVca, full, rightPort } })
    {
        program.SetColumn (vca, VcaColumn::pan, pan);
        program.SetColumn (vca, VcaColumn::level, centreLevel);
        program.SetColumn (vca, VcaColumn::outputGain, gain);
        // A negative source keeps the audio wiring the program already has, as the sample drum
        // needs with its template.
        if (source >= 0)
            program.Connect (source, port, vca, N::VcaModule::audioInput);
        program.Connect (keyboard, N::KeyboardState::velocityPort, vca, N::VcaModule::levelInput, velocity,
                         TrackProgramBuilder::withoutBase);
    }
}

FactoryDrum FactoryVoice::Build (int track) const
{
    FactoryDrum drum (track);
    TrackProgramBuilder& program = drum.program;

    // The tuned oscillators: the tones, then the metal, four at most. The
    // keyboard carries the whole semitones of the first one's pitch within
    // its octave, so that oscillator's coarse tune sits at its middle and the
    // pitch knob shows the semitones it moves the drum by.
    std::vector<std::pair<int, float>> tuned;
    for (int t = 0; t < 2; ++t)
        if (tones[t].on)
            tuned.emplace_back (firstToneOscillator + t, tones[t].semitones);
    // The tones take their places first and the metal gets what is left of `maxTuned`, so one
    // pitch knob can reach all the tuned oscillators.
    const int metal = std::clamp (metalCount, 0, maxTuned - (int) tuned.size());
    for (int m = 0; m < metal; ++m)
        tuned.emplace_back (firstMetalOscillator + m, metalSemitones[m]);
    // A root of 7.3 lies 4.7 below its nearest octave, so the shift is -5 and the oscillator is
    // tuned to 12.3: one octave up, coarse step 0, the rest in the fine tune. The keyboard takes
    // the 5 off again, and the drum still sounds at 7.3.
    int keyShift = 0;
    if (! tuned.empty())
    {
        const float root = tuned.front().second;
        keyShift = (int) std::lround (root - 12.0f * (float) std::clamp ((int) std::lround (root / 12.0f), -2, 3));
    }
    PlayingHeader (program, keyShift);
    // Takes the keyboard's shift off every tuned pitch alike, so the intervals between the
    // oscillators hold.
    auto pitchOf = [&] (int oscillator) {
        for (const auto& [instance, semitones] : tuned)
            if (instance == oscillator)
                return semitones - (float) keyShift;
        return 0.0f;
    };

    std::vector<FactoryKnobs::Target> envelopes;
    std::vector<FactoryKnobs::Target> sweepAmounts;
    bool sweeps = false;
    for (int t = 0; t < 2; ++t)
    {
        const Tone& tone = tones[t];
        if (! tone.on)
            continue;
        const int oscillator = firstToneOscillator + t;
        Oscillator (program, oscillator, sine, pitchOf (oscillator), true);
        Envelope (program, toneEnvelope[t], tone.decay);
        envelopes.push_back ({ toneEnvelope[t] });
        program.Connect (toneEnvelope[t], 0, oscillator, N::OscillatorModule::amplitudeInput);
        VelocityToDecay (program, toneEnvelope[t], velocityToDecay * 0.5f);
        if (tone.sweep > 0)
        {
            // The first swept tone sets the sweep's time for both; each tone keeps its own depth
            // in its connection's amount.
            if (! sweeps)
                Envelope (program, sweepEnvelope, tone.sweepTime);
            sweeps = true;
            program.Connect (sweepEnvelope, 0, oscillator, N::OscillatorModule::pitchInput, tone.sweep);
            sweepAmounts.push_back ({ sweepEnvelope, 0, oscillator, N::OscillatorModule::pitchInput });
        }
        program.SetColumn (outputMixer, MiniMixerColumn::firstGain + t, Word (tone.level));
        program.Connect (oscillator, 0, outputMixer, t);
    }
    // A harder hit sweeps longer, so it starts brighter.
    if (sweeps)
        VelocityToDecay (program, sweepEnvelope, 0.6f);

    const bool noise = noiseWave >= 0;
    std::vector<FactoryKnobs::Target> noiseGains;
    const bool hasFilter = filter != noFilter && (noise || metal > 0);
    if (noise || metal > 0)
    {
        // Strikes borrow the metal bank's oscillators and the metal and sweep envelopes, so they
        // give way to either. `sweeps` is final here because the tone loop has finished.
        const int strikes = metal == 0 && ! sweeps && noise ? std::clamp (bursts, 0, maxBursts) : 0;
        for (int b = 0; b < strikes; ++b)
        {
            const int oscillator = firstMetalOscillator + b;
            Oscillator (program, oscillator, noiseWave, 0.0f, false);
            // A strike is over in about 8 ms.
            Envelope (program, burstEnvelopes[b], 0.11f, (float) b * burstGapMs);
            program.Connect (burstEnvelopes[b], 0, oscillator, N::OscillatorModule::amplitudeInput);
            program.SetColumn (noiseMetalMixer, MiniMixerColumn::firstGain + firstBurstChannel + b, Word (noiseLevel));
            program.Connect (oscillator, 0, noiseMetalMixer, firstBurstChannel + b);
            // The strikes join the "Noise" knob's targets but not `envelopes`, so "Attack" and
            // "Decay" leave their short shape alone.
            noiseGains.push_back ({ noiseMetalMixer, MiniMixerColumn::firstGain + firstBurstChannel + b });
        }
        if (noise)
        {
            Oscillator (program, noiseOscillator, noiseWave, 0.0f, false);
            // The long noise follows the last strike by one more gap: three strikes 11 ms apart
            // start at 0, 11 and 22 ms, and this one at 33 ms. Without strikes it starts at once.
            Envelope (program, noiseEnvelope, noiseDecay, (float) strikes * burstGapMs);
            envelopes.push_back ({ noiseEnvelope });
            program.Connect (noiseEnvelope, 0, noiseOscillator, N::OscillatorModule::amplitudeInput);
            VelocityToDecay (program, noiseEnvelope, velocityToDecay);
            program.SetColumn (noiseMetalMixer, MiniMixerColumn::firstGain, Word (noiseLevel));
            program.Connect (noiseOscillator, 0, noiseMetalMixer, 0);
            noiseGains.insert (noiseGains.begin(), { noiseMetalMixer, MiniMixerColumn::firstGain });
        }
        if (metal > 0)
        {
            Envelope (program, metalEnvelope, metalDecay);
            envelopes.push_back ({ metalEnvelope });
            VelocityToDecay (program, metalEnvelope, velocityToDecay);
            for (int m = 0; m < metal; ++m)
            {
                const int oscillator = firstMetalOscillator + m;
                Oscillator (program, oscillator, sine, pitchOf (oscillator), true);
                program.Connect (metalEnvelope, 0, oscillator, N::OscillatorModule::amplitudeInput);
                // The bank is mixed at full gain and its level set once, on the noise and metal
                // mixer, so the "Metal" knob has a single gain to move.
                program.SetColumn (metalMixer, MiniMixerColumn::firstGain + m, full);
                program.Connect (oscillator, 0, metalMixer, m);
            }
            program.SetColumn (noiseMetalMixer, MiniMixerColumn::firstGain + 1, Word (metalLevel));
            program.Connect (metalMixer, 0, noiseMetalMixer, 1);
        }
        // Full, since the noise and metal levels are already set ahead of the filter.
        program.SetColumn (outputMixer, MiniMixerColumn::firstGain + noiseMetalChannel, full);
        if (! hasFilter)
        {
            program.Connect (noiseMetalMixer, 0, outputMixer, noiseMetalChannel);
        }
        else
        {
            program.SetColumn (stereoFilter, StereoFilterColumn::frequency, CutoffWord (cutoffHz));
            program.SetColumn (stereoFilter, StereoFilterColumn::resonance, Word (resonance));
            // The Filter values are stored as they are, so the enum's numbers must match the
            // column's. `noFilter` does not reach this line.
            program.SetColumn (stereoFilter, StereoFilterColumn::type, filter);
            program.Connect (noiseMetalMixer, 0, stereoFilter, N::StereoFilterModule::leftInput);
            program.Connect (noiseMetalMixer, 0, stereoFilter, N::StereoFilterModule::rightInput);
            // A harder hit opens the filter: a low-pass or band-pass rises, a high-pass falls.
            if (velocityToCutoff > 0.0f)
                program.Connect (keyboard, N::KeyboardState::velocityPort, stereoFilter, N::StereoFilterModule::cutoffInput,
                                 Word (velocityToCutoff),
                                 filter == highPass ? TrackProgramBuilder::inverted : TrackProgramBuilder::withoutBase);
            program.Connect (stereoFilter, 0, outputMixer, noiseMetalChannel);
        }
    }

    // The output mixer's one port feeds both amplifiers, so left and right carry the same signal.
    Output (program, outputMixer, 0, 0, gainDb);
    // Last, because the choice of knobs looks up the records written above.
    AssignKnobs (drum, tuned, envelopes, sweepAmounts, noiseGains, noiseLevel >= strongNoiseLevel && noiseDecay >= strongNoiseDecay,
                 hasFilter, metal > 0);
    return drum;
}

} // namespace vexel_tools
