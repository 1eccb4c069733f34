#include "DrumVoiceRecipes.h"

#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/modules/ProgramRecordColumns.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/OscillatorModule.h"
#include "VXD/modules/voice/VcaModule.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDParameterImage.h"
#include "VXD/storage/AssignmentSlot.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// Stored record columns the recipes set.
using namespace ProgramRecordColumns;

// Ports of the kinds.
constexpr int gateOutput = 0;
constexpr int pitchOutput = 1;
constexpr int gateInput = 0;
constexpr int pitchInput = 0;

constexpr int sine = 2;
constexpr int whiteNoise = 4;
constexpr int centre = 8128;
constexpr int full = TrackProgramBuilder::fullAmount;
constexpr int hardLeft = 0;
constexpr int hardRight = full;
/** The level the track's pan writes into both amplifiers at centre: 1 - 0.5^2. */
constexpr int centreLevel = (int) (0.75f * (float) full);

/** Velocity 1 sounds this far under velocity 127. */
constexpr float velocityFloorDb = -24.0f;
/** The keyboard's velocity output, as a modulation without its base: vel x 0.007874 - 0.5. */
constexpr float VelocityModulation (int velocity) { return (float) velocity * 0.007874f - 0.5f; }

/** The amount of the velocity into the amplifiers' level modulation, whose
    gain is 1 + 4 x modulation x amount: velocity 1 gives the floor below
    velocity 127, and the gain grows in a straight line between them. */
float VelocityLevelAmount()
{
    const float floor = std::pow (10.0f, velocityFloorDb / 20.0f);
    const float low = VelocityModulation (1);
    const float high = VelocityModulation (127);
    return (1.0f - floor) / (4.0f * (floor * high - low));
}

/** The gain of the level modulation at velocity 127, which the output gain gives back. */
float VelocityTopGainDb()
{
    return 20.0f * std::log10 (1.0f + 4.0f * VelocityModulation (127) * VelocityLevelAmount());
}

/** Amount of a modulation that scales a time by 1 + `depth` x (velocity x 0.007874 - 0.5):
    `depth` 0.5 gives x1.25 at velocity 127 and x0.75 at velocity 1. */
constexpr int Depth (float depth) { return (int) (depth * (float) full); }

/** One point of the envelope's time curve: point 1 is 70.9 ms, each point about 1.38 times the one before. */
constexpr int TimePoint (float point) { return (int) (point * (float) full / 14.0f); }

void Envelope (TrackProgramBuilder& program, int instance, int decay)
{
    program.SetColumn (instance, EnvelopeColumn::mode, 0);
    program.SetColumn (instance, EnvelopeColumn::attack, 0);
    program.SetColumn (instance, EnvelopeColumn::decay, decay);
    program.SetColumn (instance, EnvelopeColumn::release, decay);
    program.SetColumn (instance, EnvelopeColumn::sustain, 0);
    program.SetColumn (instance, EnvelopeColumn::noSustain, 1);
}

/** The track's third knob sweeps the first envelope's decay and release
    over their whole range, so its value gives the kit's own times back (a
    read gives a knob left free those words from a later start, which the
    shortest hats' times lie below). */
void DecayKnob (TrackProgramBuilder& program)
{
    constexpr int knob = 2;
    constexpr int programRecord = ModuleInstanceTable::FindInstance (programLevel, ModuleKinds::progSpec, 0);
    constexpr int columns[] = { EnvelopeColumn::decay, EnvelopeColumn::release };
    for (int slot = 0; slot < 2; ++slot)
    {
        const int first = AssignmentSlot::FirstWordOf (knob, slot);
        auto set = [&] (int word, int value) { program.SetColumn (programRecord, first + word, value); };
        set (AssignmentSlot::type, AssignmentSlot::moduleParameterType);
        set (AssignmentSlot::target, program.GetTrack());
        set (AssignmentSlot::moduleLevel, voiceLevel);
        set (AssignmentSlot::moduleKind, ModuleKinds::envelope);
        set (AssignmentSlot::moduleInstance, 0);
        set (AssignmentSlot::parameterId, columns[slot]);
        set (AssignmentSlot::start, 0);
        set (AssignmentSlot::end, full);
        set (AssignmentSlot::mode, 0);
    }
}

void Common (TrackProgramBuilder& program, int pitchOffset)
{
    StoredTrackProgram::SetPlayingHeader (program);
    DecayKnob (program);
    // The pad's note sounds `pitchOffset` semitones from the oscillators' middle C.
    program.SetColumn (DrumVoiceRecipes::keyboard, KeyboardColumn::pivot,
                       TrackProgramBuilder::firstPadNote + program.GetTrack() - 1 - pitchOffset);
}

/** The voice's way out: `source` into both amplifiers, the first panned hard
    left and the second hard right, so that the track's pan (which sets their
    levels) places the track between the channels. `envelope` shapes both;
    the velocity takes their level from the floor to full, and the output
    gain (the column spans -48 to +48 dB) is `gainDb` at velocity 127. */
void Amplifiers (TrackProgramBuilder& program, int source, int envelope, float gainDb)
{
    using R = DrumVoiceRecipes;
    const int gain = centre + (int) ((gainDb - VelocityTopGainDb()) / 96.0f * (float) full);
    const int velocity = (int) (VelocityLevelAmount() * (float) full);
    for (const auto& [vca, pan] : { std::pair { R::firstVca, hardLeft }, std::pair { R::secondVca, hardRight } })
    {
        program.SetColumn (vca, VcaColumn::pan, pan);
        program.SetColumn (vca, VcaColumn::level, centreLevel);
        program.SetColumn (vca, VcaColumn::outputGain, gain);
        program.Connect (source, 0, vca, VcaModule::audioInput);
        if (envelope >= 0)
            program.Connect (envelope, 0, vca, VcaModule::amplitudeInput);
        program.Connect (R::keyboard, KeyboardState::velocityPort, vca, VcaModule::levelInput, velocity,
                         TrackProgramBuilder::withoutBase);
    }
}

/** The velocity lengthens or shortens a decay: see Depth. */
void VelocityToDecay (TrackProgramBuilder& program, int envelope, float depth)
{
    program.Connect (DrumVoiceRecipes::keyboard, KeyboardState::velocityPort, envelope, EnvelopeModule::decayInput,
                     Depth (depth), TrackProgramBuilder::withoutBase);
}

/** Noise through the stereo filter's high-pass into the amplifiers, shaped by the first envelope. */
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

    program.Connect (DrumVoiceRecipes::keyboard, gateOutput, DrumVoiceRecipes::firstEnvelope, gateInput);
    program.Connect (DrumVoiceRecipes::firstOscillator, 0, DrumVoiceRecipes::stereoFilter, 0);
    program.Connect (DrumVoiceRecipes::firstOscillator, 0, DrumVoiceRecipes::stereoFilter, 1);
    Amplifiers (program, DrumVoiceRecipes::stereoFilter, DrumVoiceRecipes::firstEnvelope, gainDb);
    // A harder hit rings longer.
    VelocityToDecay (program, DrumVoiceRecipes::firstEnvelope, 0.4f);
    return program;
}

/** A sine whose pitch falls from above its note by a short envelope (the
    sweep amount), with its own amplitude decay: the kick and the toms. A
    harder hit sweeps longer, so it starts brighter, and rings `bodyDepth`
    longer (see Depth). */
TrackProgramBuilder SweptSine (int track, int semitonesFromMiddleC, int decay, int sweepDecay, float gainDb, int sweep,
                               float bodyDepth)
{
    TrackProgramBuilder program (track);
    Common (program, semitonesFromMiddleC);
    program.SetColumn (DrumVoiceRecipes::firstOscillator, OscillatorColumn::wave, sine);
    program.SetColumn (DrumVoiceRecipes::firstOscillator, OscillatorColumn::on, 1);
    Envelope (program, DrumVoiceRecipes::firstEnvelope, decay);
    Envelope (program, DrumVoiceRecipes::secondEnvelope, sweepDecay);

    using R = DrumVoiceRecipes;
    program.Connect (R::keyboard, gateOutput, R::firstEnvelope, gateInput);
    program.Connect (R::keyboard, gateOutput, R::secondEnvelope, gateInput);
    program.Connect (R::keyboard, pitchOutput, R::firstOscillator, pitchInput, full, TrackProgramBuilder::withoutBase);
    program.Connect (R::secondEnvelope, 0, R::firstOscillator, pitchInput, sweep);
    Amplifiers (program, R::firstOscillator, R::firstEnvelope, gainDb);
    VelocityToDecay (program, R::secondEnvelope, 0.6f);
    if (bodyDepth > 0.0f)
        VelocityToDecay (program, R::firstEnvelope, bodyDepth);
    return program;
}

} // namespace

TrackProgramBuilder DrumVoiceRecipes::ClosedHat (int track)
{
    return Hat (track, TimePoint (1.0f), 12000, 22.0f);
}

TrackProgramBuilder DrumVoiceRecipes::OpenHat (int track)
{
    return Hat (track, TimePoint (7.0f), 11800, 18.0f);
}

TrackProgramBuilder DrumVoiceRecipes::Tom (int track, int semitonesFromMiddleC)
{
    return SweptSine (track, semitonesFromMiddleC, TimePoint (4.5f), TimePoint (1.0f), 8.0f, 2500, 0.3f);
}

TrackProgramBuilder DrumVoiceRecipes::Kick (int track)
{
    return SweptSine (track, -27, TimePoint (6.0f), TimePoint (0.5f), 9.0f, 6000, 0.0f);
}

TrackProgramBuilder DrumVoiceRecipes::Snare (int track)
{
    TrackProgramBuilder program (track);
    Common (program, -6);
    program.SetColumn (firstOscillator, OscillatorColumn::wave, whiteNoise);
    program.SetColumn (firstOscillator, OscillatorColumn::on, 1);
    program.SetColumn (secondOscillator, OscillatorColumn::wave, sine);
    program.SetColumn (secondOscillator, OscillatorColumn::on, 1);
    program.SetColumn (stereoFilter, StereoFilterColumn::frequency, 11000);
    program.SetColumn (stereoFilter, StereoFilterColumn::resonance, 2000);
    program.SetColumn (stereoFilter, StereoFilterColumn::type, 2);
    Envelope (program, firstEnvelope, TimePoint (4.0f));
    Envelope (program, secondEnvelope, TimePoint (2.0f));
    // The tone mixes in 6.4 dB under the noise.
    program.SetColumn (mixer, MiniMixerColumn::firstGain, full);
    program.SetColumn (mixer, MiniMixerColumn::firstGain + 1, (int) (0.481f * (float) full));

    // Each part has its own decay at its oscillator's amplitude; the mixer
    // joins them before the amplifiers, so the pan moves the whole drum.
    program.Connect (keyboard, gateOutput, firstEnvelope, gateInput);
    program.Connect (keyboard, gateOutput, secondEnvelope, gateInput);
    program.Connect (keyboard, pitchOutput, secondOscillator, pitchInput, full, TrackProgramBuilder::withoutBase);
    program.Connect (firstEnvelope, 0, firstOscillator, OscillatorModule::amplitudeInput);
    program.Connect (secondEnvelope, 0, secondOscillator, OscillatorModule::amplitudeInput);
    program.Connect (firstOscillator, 0, stereoFilter, 0);
    program.Connect (firstOscillator, 0, stereoFilter, 1);
    program.Connect (stereoFilter, 0, mixer, 0);
    program.Connect (secondOscillator, 0, mixer, 1);
    Amplifiers (program, mixer, -1, 9.0f);
    // A harder hit has a longer rattle.
    VelocityToDecay (program, firstEnvelope, 0.5f);
    return program;
}

namespace
{
constexpr int drumsPerRow = 7;
} // namespace

std::span<const DrumVoiceRecipes::Setting> DrumVoiceRecipes::KitSettings() noexcept
{
    namespace P = ParameterIds;
    // The returns play at the level a track's channel starts with.
    static const float channelLevel = VXDParameterImage::GetPresetDefault (P::channelVolume);
    static const Setting settings[] = {
        // Choke groups are stored as the group number 1 to 16 (0 none) of track t at 2375 + t.
        { P::chokeGroup + kitClosedHatTrack - 1, 1.0f },
        { P::chokeGroup + kitOpenHatTrack - 1, 1.0f },
        { P::chokeGroup + kitClosedHatTrack + drumsPerRow - 1, 2.0f },
        { P::chokeGroup + kitOpenHatTrack + drumsPerRow - 1, 2.0f },
        { P::channelVolume + P::trackCount, channelLevel },
        { P::channelVolume + P::trackCount + 1, channelLevel },
    };
    return settings;
}

TrackProgramBuilder DrumVoiceRecipes::KitTrack (int track)
{
    if (track < 1 || track > kitTracks)
        track = 1;
    switch ((track - 1) % drumsPerRow + 1)
    {
        case kitSnareTrack: return Snare (track);
        case kitClosedHatTrack: return ClosedHat (track);
        case kitOpenHatTrack: return OpenHat (track);
        case kitLowTomTrack: return Tom (track, -16);
        case kitMidTomTrack: return Tom (track, -12);
        case kitHighTomTrack: return Tom (track, -8);
        default: return Kick (track);
    }
}

} // namespace NORVELL_VEXEL
