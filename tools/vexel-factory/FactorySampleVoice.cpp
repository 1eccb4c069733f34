#include "FactorySampleVoice.h"

#include "FactoryVoice.h"

#include "VXD/commands/SingleSampleMap.h"
#include "VXD/commands/StoredTrackProgram.h"
#include "VXD/modules/ProgramRecordColumns.h"
#include "VXD/storage/ProgramTemplate.h"
#include "VXD/storage/VXDProgramPreset.h"

#include <memory>

using NORVELL_VEXEL::TrackProgramBuilder;

namespace vexel_tools
{
namespace
{
namespace N = NORVELL_VEXEL;
using namespace N::ProgramRecordColumns;

constexpr int ampEnvelope = 14;
constexpr int shiftEnvelope = 15;
constexpr int shortestShift = 2032; // where the template's "Shift Rate" knob starts
constexpr int full = TrackProgramBuilder::fullAmount;

/** The names the template's knobs go by. */
constexpr const char* knobNames[FactoryKnobs::count] = { "Pitch", "Attack", "Decay", "Freq Shift", "Shift Rate", "Shift Range" };
} // namespace

FactoryDrum FactorySampleVoice::Build (int track) const
{
    FactoryDrum drum (track);
    {
        // The program is large: built on the heap, once per drum.
        auto stored = std::make_unique<N::VXDProgramPreset>();
        stored->SetTrack (drum.program.GetTrack());
        stored->ResetToGenerator (N::ProgramTemplate::sample);
        drum.program = N::StoredTrackProgram::ToBuilder (*stored, drum.program.GetTrack());
    }
    TrackProgramBuilder& program = drum.program;
    FactoryVoice::PlayingHeader (program);

    // One zone for every note and velocity. No stream yet: the load opens the file the sample map names.
    N::SingleSampleMap::Write (program, { -1, (float) (TrackProgramBuilder::firstPadNote + program.GetTrack() - 1), 0, 1.0f });

    // A hit, not a held note: the envelope falls from the peak and fades the tail.
    const int fade = (int) (decay * (float) full / 14.0f);
    program.SetColumn (ampEnvelope, EnvelopeColumn::decay, fade);
    program.SetColumn (ampEnvelope, EnvelopeColumn::release, fade);
    program.SetColumn (ampEnvelope, EnvelopeColumn::sustain, 0);
    // The shift's envelope at the shortest its knob reaches, so the knob's
    // stored value gives it back.
    program.SetColumn (shiftEnvelope, EnvelopeColumn::decay, shortestShift);
    program.SetColumn (shiftEnvelope, EnvelopeColumn::release, shortestShift);

    FactoryVoice::Output (program, -1, 0, 1, gainDb);
    for (int k = 0; k < FactoryKnobs::count; ++k)
        drum.knobNames[(size_t) k] = knobNames[k];
    return drum;
}

} // namespace vexel_tools
