/*
 * Builds each drum as a set of module records plus the connections between them. A recipe makes a
 * builder for its track, has Common set the header and the keyboard's pivot, fills the columns of
 * the modules it uses and then wires them by port number. The hats share the wiring in Hat and the
 * kick and toms that in SweptSine, differing only in the arguments passed, while the snare wires
 * its two sound paths itself. Nothing is kept between calls: the helpers change the builder they
 * are given, and the recipe returns it by value.
 */
#include "DrumVoiceRecipes.h"

namespace NORVELL_VEXEL
{
namespace
{
// Stored record columns the recipes set.
namespace KeyboardColumn { constexpr int pivot = 10; }
namespace OscillatorColumn { constexpr int wave = 12; constexpr int on = 16; }
namespace EnvelopeColumn
{
    constexpr int mode = 3;
    constexpr int attack = 8;
    constexpr int decay = 9;
    constexpr int release = 10;
    constexpr int sustain = 11;
    constexpr int noSustain = 18;
}
namespace VcaColumn { constexpr int pan = 7; constexpr int level = 8; constexpr int outputGain = 9; }
namespace StereoFilterColumn { constexpr int frequency = 7; constexpr int resonance = 8; constexpr int type = 9; }
namespace HeaderColumn { constexpr int playMode = 4; constexpr int unison = 16; constexpr int polyphony = 18; }

// Ports of the kinds.
constexpr int gateOutput = 0;
constexpr int pitchOutput = 1;
// Port numbers count within a module kind, so the gate, pitch and audio inputs can all be 0. Which
// one a connection means follows from its destination instance.
constexpr int gateInput = 0;
constexpr int pitchInput = 0;
constexpr int audioInput = 0;
constexpr int amplitudeInput = 1;

constexpr int sine = 2;
constexpr int whiteNoise = 4;
// The middle of the pan column, and also 0 dB in the amplifier's output gain column.
constexpr int centre = 8128;
constexpr int full = TrackProgramBuilder::fullAmount;

/** One point of the envelope's time curve: point 1 is 70.9 ms, each point about 1.38 times the one before. */
constexpr int TimePoint (float point) { return (int) (point * (float) full / 14.0f); }

// A one-shot shape: no attack time, then a fall to a sustain level of 0. The release gets the same
// time as the decay, so a pad let go in mid-fall is not given a different time from one that is
// held.
void Envelope (TrackProgramBuilder& program, int instance, int decay)
{
    program.SetColumn (instance, EnvelopeColumn::mode, 0);
    program.SetColumn (instance, EnvelopeColumn::attack, 0);
    program.SetColumn (instance, EnvelopeColumn::decay, decay);
    program.SetColumn (instance, EnvelopeColumn::release, decay);
    program.SetColumn (instance, EnvelopeColumn::sustain, 0);
    program.SetColumn (instance, EnvelopeColumn::noSustain, 1);
}

// Sets what the recipes have in common, whatever modules they use. The pivot is the note that
// sounds middle C, so a negative offset lifts it above the pad: with the kick's -27 the pad lies
// 27 semitones under the pivot and sounds 261.6 Hz / 2^(27/12), about 55 Hz. As the track number
// is part of the sum, a drum keeps its pitch on whichever track it is built for.
void Common (TrackProgramBuilder& program, int pitchOffset)
{
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::playMode, 1);
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::unison, 1);
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::polyphony, 8);
    // The pad's note sounds `pitchOffset` semitones from the oscillators' middle C.
    program.SetColumn (DrumVoiceRecipes::keyboard, KeyboardColumn::pivot,
                       TrackProgramBuilder::firstPadNote + program.GetTrack() - 1 - pitchOffset);
}

/** An amplifier at `level` with `gainDb` of output gain (the column spans -48 to +48 dB). */
void Vca (TrackProgramBuilder& program, int instance, int level, float gainDb)
{
    program.SetColumn (instance, VcaColumn::pan, centre);
    program.SetColumn (instance, VcaColumn::level, level);
    // 0 dB lands on the centre. The kick's 9 dB adds 9/96 of the full range to it, cut to a whole
    // number.
    program.SetColumn (instance, VcaColumn::outputGain, centre + (int) (gainDb / 96.0f * (float) full));
}

/** Noise through the stereo filter's high-pass into the first amplifier, shaped by the first envelope. */
TrackProgramBuilder Hat (int track, int decay, int cutoff, float gainDb)
{
    TrackProgramBuilder program (track);
    Common (program, 0);
    program.SetColumn (DrumVoiceRecipes::firstOscillator, OscillatorColumn::wave, whiteNoise);
    program.SetColumn (DrumVoiceRecipes::firstOscillator, OscillatorColumn::on, 1);
    program.SetColumn (DrumVoiceRecipes::stereoFilter, StereoFilterColumn::frequency, cutoff);
    program.SetColumn (DrumVoiceRecipes::stereoFilter, StereoFilterColumn::resonance, 3000);
    program.SetColumn (DrumVoiceRecipes::stereoFilter, StereoFilterColumn::type, 2);
    Envelope (program, DrumVoiceRecipes::firstEnvelope, decay);
    Vca (program, DrumVoiceRecipes::firstVca, full, gainDb);

    // Only the keyboard's gate is used: the noise gets no pitch connection, so the hat does not
    // depend on the offset given to Common.
    program.Connect (DrumVoiceRecipes::keyboard, gateOutput, DrumVoiceRecipes::firstEnvelope, gateInput);
    // The oscillator's one output feeds both inputs of the stereo filter, and the filter's output
    // 0 alone goes on to the amplifier.
    program.Connect (DrumVoiceRecipes::firstOscillator, 0, DrumVoiceRecipes::stereoFilter, 0);
    program.Connect (DrumVoiceRecipes::firstOscillator, 0, DrumVoiceRecipes::stereoFilter, 1);
    program.Connect (DrumVoiceRecipes::stereoFilter, 0, DrumVoiceRecipes::firstVca, audioInput);
    program.Connect (DrumVoiceRecipes::firstEnvelope, 0, DrumVoiceRecipes::firstVca, amplitudeInput);
    return program;
}

/** A sine whose pitch falls from above its note by a short envelope (the
    sweep amount), with its own amplitude decay: the kick and the toms. */
TrackProgramBuilder SweptSine (int track, int semitonesFromMiddleC, int decay, int sweepDecay, float gainDb, int sweep)
{
    TrackProgramBuilder program (track);
    Common (program, semitonesFromMiddleC);
    program.SetColumn (DrumVoiceRecipes::firstOscillator, OscillatorColumn::wave, sine);
    program.SetColumn (DrumVoiceRecipes::firstOscillator, OscillatorColumn::on, 1);
    Envelope (program, DrumVoiceRecipes::firstEnvelope, decay);
    // This envelope drives the pitch only. Both callers give it a shorter time than the amplitude,
    // so the note settles while the sine can still be heard.
    Envelope (program, DrumVoiceRecipes::secondEnvelope, sweepDecay);
    Vca (program, DrumVoiceRecipes::firstVca, full, gainDb);

    using R = DrumVoiceRecipes;
    program.Connect (R::keyboard, gateOutput, R::firstEnvelope, gateInput);
    program.Connect (R::keyboard, gateOutput, R::secondEnvelope, gateInput);
    // Two connections meet at the oscillator's pitch input. The keyboard sets the resting note,
    // and the envelope adds `sweep` on top, which shrinks to nothing as it decays. Without the
    // keyboard's connection the offset set in Common would not reach the sine.
    program.Connect (R::keyboard, pitchOutput, R::firstOscillator, pitchInput, full, TrackProgramBuilder::withoutBase);
    program.Connect (R::secondEnvelope, 0, R::firstOscillator, pitchInput, sweep);
    program.Connect (R::firstOscillator, 0, R::firstVca, audioInput);
    program.Connect (R::firstEnvelope, 0, R::firstVca, amplitudeInput);
    return program;
}

} // namespace

TrackProgramBuilder DrumVoiceRecipes::ClosedHat (int track)
{
    return Hat (track, TimePoint (1.0f), 12000, 22.0f);
}

// Point 7 is six steps above the closed hat's point 1: 70.9 ms times 1.38 to the 6th is about 490
// ms.
TrackProgramBuilder DrumVoiceRecipes::OpenHat (int track)
{
    return Hat (track, TimePoint (7.0f), 11800, 18.0f);
}

// The body decays in about 219 ms (70.9 ms times 1.38 to the power 3.5). The sweep amount is less
// than half the kick's, so the pitch falls less far.
TrackProgramBuilder DrumVoiceRecipes::Tom (int track, int semitonesFromMiddleC)
{
    return SweptSine (track, semitonesFromMiddleC, TimePoint (4.5f), TimePoint (1.0f), 8.0f, 2500);
}

// Point 6 gives a decay of about 355 ms, 70.9 ms times 1.38 to the 5th.
TrackProgramBuilder DrumVoiceRecipes::Kick (int track)
{
    return SweptSine (track, -27, TimePoint (6.0f), TimePoint (0.5f), 9.0f, 6000);
}

TrackProgramBuilder DrumVoiceRecipes::Snare (int track)
{
    TrackProgramBuilder program (track);
    // Six semitones below middle C puts the tone at about 185 Hz. The noise oscillator has no
    // pitch connection and is not affected.
    Common (program, -6);
    program.SetColumn (firstOscillator, OscillatorColumn::wave, whiteNoise);
    program.SetColumn (firstOscillator, OscillatorColumn::on, 1);
    program.SetColumn (secondOscillator, OscillatorColumn::wave, sine);
    program.SetColumn (secondOscillator, OscillatorColumn::on, 1);
    program.SetColumn (stereoFilter, StereoFilterColumn::frequency, 11000);
    program.SetColumn (stereoFilter, StereoFilterColumn::resonance, 2000);
    program.SetColumn (stereoFilter, StereoFilterColumn::type, 2);
    Envelope (program, firstEnvelope, TimePoint (4.0f));
    // The tone's envelope is two points shorter than the noise's, about 98 ms against 186 ms, so
    // the end of the hit is noise alone.
    Envelope (program, secondEnvelope, TimePoint (2.0f));
    Vca (program, firstVca, full, 9.0f);
    Vca (program, secondVca, 11000, 6.0f);

    // One gate starts both envelopes, so noise and tone begin together and then fade separately,
    // each through its own amplifier.
    program.Connect (keyboard, gateOutput, firstEnvelope, gateInput);
    program.Connect (keyboard, gateOutput, secondEnvelope, gateInput);
    program.Connect (keyboard, pitchOutput, secondOscillator, pitchInput, full, TrackProgramBuilder::withoutBase);
    program.Connect (firstOscillator, 0, stereoFilter, 0);
    program.Connect (firstOscillator, 0, stereoFilter, 1);
    program.Connect (stereoFilter, 0, firstVca, audioInput);
    program.Connect (firstEnvelope, 0, firstVca, amplitudeInput);
    program.Connect (secondOscillator, 0, secondVca, audioInput);
    program.Connect (secondEnvelope, 0, secondVca, amplitudeInput);
    return program;
}

} // namespace NORVELL_VEXEL
