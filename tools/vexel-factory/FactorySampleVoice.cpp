#include "FactorySampleVoice.h"
#include "VXD/modules/ProgramRecordColumns.h"

#include "FactoryVoice.h"

#include "VXD/commands/SingleSampleMap.h"

#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/voice/EnvelopeModule.h"
#include "VXD/modules/voice/KeyboardModule.h"
#include "VXD/modules/voice/VcaModule.h"

#include <cstdint>

using NORVELL_VEXEL::TrackProgramBuilder;

namespace vexel_tools
{
namespace
{
namespace N = NORVELL_VEXEL;

constexpr int keyboard = 0;
constexpr int envelope = 14;
constexpr int stereoFilter = 40;
constexpr int samplePlayer = 45;

using namespace N::ProgramRecordColumns;

constexpr int full = TrackProgramBuilder::fullAmount;
constexpr int lowPass = 0;

} // namespace

TrackProgramBuilder FactorySampleVoice::Build (int track) const
{
    using namespace N;
    TrackProgramBuilder program (track);
    FactoryVoice::PlayingHeader (program);
    // The player's own pitch word at no transposition.
    program.SetColumn (samplePlayer, SamplePlayerColumn::pitch, 24 * full / 48 + 1);

    // One zone for every note and velocity. No stream yet: the load opens the file the sample map names.
    N::SingleSampleMap::Write (program, { -1, (float) (TrackProgramBuilder::firstPadNote + track - 1), 0, 1.0f });

    program.SetColumn (stereoFilter, StereoFilterColumn::frequency, FactoryVoice::CutoffWord (cutoffHz));
    program.SetColumn (stereoFilter, StereoFilterColumn::resonance, FactoryVoice::Amount (0.1f));
    program.SetColumn (stereoFilter, StereoFilterColumn::type, lowPass);
    program.Connect (samplePlayer, 0, stereoFilter, StereoFilterModule::leftInput);
    program.Connect (samplePlayer, 1, stereoFilter, StereoFilterModule::rightInput);
    // A harder hit opens the filter.
    program.Connect (keyboard, KeyboardState::velocityPort, stereoFilter, StereoFilterModule::cutoffInput,
                     FactoryVoice::Amount (velocityToCutoff), TrackProgramBuilder::withoutBase);

    program.SetColumn (envelope, EnvelopeColumn::mode, 0);
    program.SetColumn (envelope, EnvelopeColumn::attack, 0);
    program.SetColumn (envelope, EnvelopeColumn::decay, (int) (decay * (float) full / 14.0f));
    program.SetColumn (envelope, EnvelopeColumn::release, (int) (decay * (float) full / 14.0f));
    program.SetColumn (envelope, EnvelopeColumn::sustain, 0);
    program.SetColumn (envelope, EnvelopeColumn::noSustain, 1);
    program.Connect (keyboard, KeyboardState::gatePort, envelope, EnvelopeModule::gateInput);

    FactoryVoice::Output (program, stereoFilter, 0, 1, gainDb);
    for (const int vca : { 20, 21 })
        program.Connect (envelope, 0, vca, VcaModule::amplitudeInput);
    return program;
}

} // namespace vexel_tools
