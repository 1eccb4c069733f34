/*
 * Builds drum-track programs by writing record columns and connecting module ports. A voice begins
 * as keyboard, oscillator and envelope, and one module chosen by kind may be added to it. That
 * choice also decides which instance the two amplifiers listen to, so the ending of the chain is
 * the same for every kind. Insert effects take another path: they are written into an effect
 * record of a program that exists already. The two parsers turn short texts into the arguments for
 * these builders and touch no program themselves.
 */
#include "ModuleTrackPrograms.h"
#include "VXD/modules/ProgramRecordColumns.h"

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/mixers/BodShiftModule.h"
#include "VXD/modules/mixers/RingModModule.h"
#include "VXD/modules/physical/KarplusStrongModule.h"
#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/OscillatorModule.h"
#include "VXD/modules/voice/VcaModule.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace NORVELL_VEXEL;

namespace vexel_test
{
namespace
{
using P = ModuleTrackPrograms;
constexpr int full = TrackProgramBuilder::fullAmount;
// The output gain the amplifiers get for the tone and the burst. loudGain counts its 20 dB up from
// here, taking the whole range as 96 dB.
constexpr int centre = 8128;
/** The oscillator's white noise is 0.3 of full scale: the amplifiers take the
    noise voice 20 dB up, past full scale even at the level a centred pan leaves them. */
constexpr int loudGain = centre + (int) (20.0f / 96.0f * (float) full);

using namespace ProgramRecordColumns;
namespace RingModColumn { constexpr int dryWet = 7; constexpr int rate = 13; }
namespace BodShiftColumn { constexpr int range = 9; constexpr int frequency = 10; constexpr int mixture = 11; }
namespace CVColumn { constexpr int gain = 7; constexpr int dcOffset = 8; }
namespace StringColumn { constexpr int damping = 7; constexpr int noise = 8; constexpr int frequency = 9; constexpr int poles = 10; }
namespace ChainColumn
{
    constexpr int inputIndex = 7;
    constexpr int outputIndex = 8;
    constexpr int globalMass = 9;
    constexpr int globalStiffness = 10;
    constexpr int globalDamping = 11;
    constexpr int inputGain = 12;
    constexpr int outputGain = 13;
    // Five masses fill columns 15 to 19, one each, which is why the springs start at 20.
    constexpr int firstMass = 15;
    // Each of the six springs has two columns, so they run from 20 to 31.
    constexpr int firstSpring = 20;
}

// Values for the oscillator's wave column. Noise and burst share the white noise and differ only
// in the envelope put on it.
constexpr int sine = 2;
constexpr int whiteNoise = 4;
/** Point 1 of the envelope's time curve: 70.9 ms. */
constexpr int shortTime = full / 14;
/** The rate table's point for 600 Hz (of 11 points). */
constexpr int ringRate600 = full / 2;
/** Range 3 shifts by (x - 0.5) x 1000 Hz: 0.7 is 200 Hz up. */
constexpr int shiftUp200 = (int) (0.7f * (float) full + 0.5f);
/** Unit masses: 0.1 x 120^x is 1 at x = ln 10 / ln 120. */
const int unitMass = (int) std::lround (std::log (10.0) / std::log (120.0) * full);

// With held set, the envelope stays at full level for as long as the gate is down. Without it,
// sustain is 0 and noSustain is 1, so the level falls away after the short decay even while the
// pad is still pressed.
void HeldEnvelope (TrackProgramBuilder& program, int instance, bool held)
{
    program.SetColumn (instance, EnvelopeColumn::mode, 0);
    program.SetColumn (instance, EnvelopeColumn::attack, 0);
    program.SetColumn (instance, EnvelopeColumn::decay, shortTime);
    program.SetColumn (instance, EnvelopeColumn::release, shortTime);
    program.SetColumn (instance, EnvelopeColumn::sustain, held ? full : 0);
    program.SetColumn (instance, EnvelopeColumn::noSustain, held ? 0 : 1);
    // Both envelopes of a burst voice take this same gate, so they start together on one note.
    program.Connect (P::keyboard, KeyboardState::gatePort, instance, EnvelopeModule::gateInput);
}

/** The module of `kind` after the oscillator, set up; the instance whose port 0 the amplifiers hear. */
int Module (TrackProgramBuilder& program, int kind)
{
    // Each case sets its own module's columns, makes the connection and returns the instance to be
    // heard. Returning the wrong one would leave the module wired but bypassed.
    switch (kind)
    {
        case ModuleKinds::miniMixer:
            program.SetColumn (P::miniMixer, MiniMixerColumn::firstGain, full / 2);
            program.Connect (P::oscillator, 0, P::miniMixer, 0);
            return P::miniMixer;
        case ModuleKinds::ringMod:
            program.SetColumn (P::ringMod, RingModColumn::dryWet, full);
            program.SetColumn (P::ringMod, RingModColumn::rate, ringRate600);
            // Only the carrier is connected, so the inner sine at 600 Hz does the modulating. A
            // 261.6 Hz tone then comes out as its difference and sum, about 338 and 862 Hz.
            program.Connect (P::oscillator, 0, P::ringMod, RingModModule::carrierInput);
            return P::ringMod;
        case ModuleKinds::bodShift:
            program.SetColumn (P::bodShift, BodShiftColumn::range, 3);
            // 0.7 of full gives (0.7 - 0.5) x 1000 = 200 Hz, which moves the 261.6 Hz tone to
            // about 461.6 Hz.
            program.SetColumn (P::bodShift, BodShiftColumn::frequency, shiftUp200);
            program.SetColumn (P::bodShift, BodShiftColumn::mixture, 0);
            program.Connect (P::oscillator, 0, P::bodShift, BodShiftModule::audioInput);
            return P::bodShift;
        case ModuleKinds::cvModulator:
            // Without inputs it gives dc offset x gain, 0.25: twelve semitones on the pitch input.
            program.SetColumn (P::cvModulator, CVColumn::gain, full / 2);
            // Half offset times half gain makes the 0.25, so the tone rises from 261.6 to about
            // 523.3 Hz.
            program.SetColumn (P::cvModulator, CVColumn::dcOffset, full / 2);
            program.Connect (P::cvModulator, 0, P::oscillator, OscillatorModule::pitchInput, full, TrackProgramBuilder::withoutBase);
            // This module drives the pitch and carries no sound, so the amplifiers must go on
            // hearing the oscillator.
            return P::oscillator;
        // Solving 11.76 x 1700.68^x = 220 gives x = ln 18.71 / ln 1700.68, about 0.394 of full,
        // rounded to the nearest step.
        case ModuleKinds::karplusStrong:
        {
            // 11.76 x 1700.68^x Hz: 220 Hz.
            const int hz220 = (int) std::lround (std::log (220.0 / 11.76) / std::log (1700.68) * full);
            program.SetColumn (P::karplusStrong, StringColumn::damping, full);
            program.SetColumn (P::karplusStrong, StringColumn::noise, 0);
            program.SetColumn (P::karplusStrong, StringColumn::frequency, hz220);
            program.SetColumn (P::karplusStrong, StringColumn::poles, 0);
            // The string is excited by the oscillator; with a burst source it is plucked once and
            // then rings by itself.
            program.Connect (P::oscillator, 0, P::karplusStrong, KarplusStrongModule::excitationInput);
            return P::karplusStrong;
        }
        case ModuleKinds::springMass:
            // The chain is driven at its first mass and heard at its fifth, so the sound has to
            // travel through all of it.
            program.SetColumn (P::springMass, ChainColumn::inputIndex, 0);
            program.SetColumn (P::springMass, ChainColumn::outputIndex, 4);
            program.SetColumn (P::springMass, ChainColumn::globalMass, unitMass);
            program.SetColumn (P::springMass, ChainColumn::globalStiffness, 0);            // 10^6
            program.SetColumn (P::springMass, ChainColumn::globalDamping, (int) (0.8f * (float) full));  // 0.22 s
            program.SetColumn (P::springMass, ChainColumn::inputGain, 0);                  // 10^7
            program.SetColumn (P::springMass, ChainColumn::outputGain, full);
            for (int m = 0; m < 5; ++m)
                program.SetColumn (P::springMass, ChainColumn::firstMass + m, unitMass);
            // Spring s uses columns 20 + 2s and 21 + 2s; the last one, s = 5, takes 30 and 31.
            for (int s = 0; s < 6; ++s)
            {
                program.SetColumn (P::springMass, ChainColumn::firstSpring + 2 * s, full);  // 5 x 10^6 in all
                program.SetColumn (P::springMass, ChainColumn::firstSpring + 2 * s + 1, 0);
            }
            program.Connect (P::oscillator, 0, P::springMass, 0);
            return P::springMass;
        // A kind without a case adds no module, and the amplifiers hear the plain source.
        default:
            return P::oscillator;
    }
}
} // namespace

TrackProgramBuilder ModuleTrackPrograms::Voice (int track, Source source, int kind)
{
    // Tracks count from 1: the pivot below is firstPadNote + track - 1, so track 3 pivots on
    // firstPadNote + 2 and the pad of every track sounds the same pitch.
    TrackProgramBuilder program (track);
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::playMode, 1);
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::unison, 1);
    program.SetColumn (TrackProgramBuilder::programHeaderInstance, HeaderColumn::polyphony, 8);
    // The pad's note plays the oscillator at its middle C.
    program.SetColumn (keyboard, KeyboardColumn::pivot, TrackProgramBuilder::firstPadNote + program.GetTrack() - 1);

    program.SetColumn (oscillator, OscillatorColumn::wave, source == Source::tone ? sine : whiteNoise);
    program.SetColumn (oscillator, OscillatorColumn::on, 1);
    program.Connect (keyboard, KeyboardState::firstPitchPort, oscillator, OscillatorModule::pitchInput, full,
                     TrackProgramBuilder::withoutBase);
    // The burst's own envelope closes only the oscillator. The amplifiers keep the held envelope
    // set below, so a string or chain can still be heard ringing after its excitation has ended.
    if (source == Source::burst)
    {
        HeldEnvelope (program, burstEnvelope, false);
        program.Connect (burstEnvelope, 0, oscillator, OscillatorModule::amplitudeInput);
    }
    HeldEnvelope (program, envelope, true);

    const int heard = Module (program, kind);
    // Both amplifiers hear the same instance and the same envelope; only the pan differs, 0 for
    // left and full for right.
    for (const auto& [vca, pan] : { std::pair { leftVca, 0 }, std::pair { rightVca, full } })
    {
        program.SetColumn (vca, VcaColumn::pan, pan);
        program.SetColumn (vca, VcaColumn::level, full);
        program.SetColumn (vca, VcaColumn::outputGain, source == Source::noise ? loudGain : centre);
        program.Connect (heard, 0, vca, VcaModule::audioInput);
        program.Connect (envelope, 0, vca, VcaModule::amplitudeInput);
    }
    return program;
}

// Returns false when the program has no record for the first insert, the kind cannot be set up or
// a column is out of range. Columns listed before a refused one have been written by then.
bool ModuleTrackPrograms::SetInsert (TrackProgramBuilder& program, int kind, const std::vector<std::pair<int, int>>& columns)
{
    std::vector<int16_t>* record = program.Record (firstInsert);
    if (record == nullptr)
        return false;
    // The record is only ever lengthened, so one that is already longer keeps its size.
    if (record->size() < (size_t) EffectSlotRecord::lengthWords)
        record->resize ((size_t) EffectSlotRecord::lengthWords);
    // The type's own setup comes first and the given columns go on top of it; the track is passed
    // counted from 0.
    if (! InitEffectRecordForType (kind, program.GetTrack() - 1, 0, *record))
        return false;
    for (const auto& [column, value] : columns)
    {
        // Columns count from the start of the nested record, not of the slot. A negative column
        // wraps this unsigned sum, but the test for column < 3 refuses it before the word is used.
        const size_t word = (size_t) (EffectSlotRecord::nestedFirstWord + column);
        if (column < 3 || word >= record->size())
            return false;
        (*record)[word] = (int16_t) value;
    }
    return true;
}

// "12:7=100,8=0" gives kind 12 with the pairs (7, 100) and (8, 0). Blanks between the parts are
// skipped by the stream.
std::optional<ModuleTrackPrograms::InsertText> ModuleTrackPrograms::ParseInsert (const std::string& text)
{
    InsertText insert;
    std::istringstream in (text);
    char separator = 0;
    if (! (in >> insert.kind))
        return std::nullopt;
    // A number with nothing after it is complete: a kind with no columns to change.
    if (! (in >> separator))
        return insert;
    if (separator != ':')
        return std::nullopt;
    int column = 0, value = 0;
    char equals = 0;
    while (in >> column >> equals >> value)
    {
        if (equals != '=')
            return std::nullopt;
        insert.columns.emplace_back (column, value);
        // The end of the text after a value is the normal way out; anything else there must be a
        // comma.
        if (! (in >> separator))
            break;
        if (separator != ',')
            return std::nullopt;
    }
    return insert;
}

// Keeps the voices in the order of the text, duplicates included. An item without both signs in
// the right order, or with an unknown source name, is left out and the others still count.
std::vector<ModuleTrackPrograms::VoiceText> ModuleTrackPrograms::ParseVoices (const std::string& text)
{
    std::vector<VoiceText> voices;
    std::istringstream in (text);
    std::string item;
    while (std::getline (in, item, ','))
    {
        const size_t equals = item.find ('='), slash = item.find ('/');
        if (equals == std::string::npos || slash == std::string::npos || slash < equals)
            continue;
        const std::string name = item.substr (slash + 1);
        // For "10=28/tone" the signs stand at 2 and 5, so the track is the first two characters
        // and the kind the two from index 3. Text that is not a number reads as 0.
        VoiceText voice { std::atoi (item.substr (0, equals).c_str()), std::atoi (item.substr (equals + 1, slash - equals - 1).c_str()),
                          Source::tone };
        if (name == "noise")
            voice.source = Source::noise;
        else if (name == "burst")
            voice.source = Source::burst;
        else if (name != "tone")
            continue;
        voices.push_back (voice);
    }
    return voices;
}

} // namespace vexel_test
