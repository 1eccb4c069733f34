/*
 * Runs a software kernel against a fake processor, one block at a time, and records what comes
 * out. A change made through Set is stored, logged and handed to the kernel, and the kernel's own
 * writes and pad events return through the same processor into the same logs. RunBlock renders,
 * then empties the kernel's message queue into the event list, which Load reads to move a program
 * transfer forward. The block counter is copied to the processor so that log entries can be
 * matched with rendered blocks.
 */
#include "DrumKernelRig.h"

#include "tests/support/DrumVoiceRecipes.h"
#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/kernel/KernelCommands.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cmath>

using namespace NORVELL_VEXEL;
namespace P = ParameterIds;

namespace vexel_test
{
// The track counts from 1 here, as Load subtracts 1 to get the kernel's slot.
TrackProgramBuilder HeldKick (int track)
{
    TrackProgramBuilder program = DrumVoiceRecipes::Kick (track);
    program.SetColumn (DrumVoiceRecipes::firstEnvelope, envelopeSustainColumn, TrackProgramBuilder::fullAmount);
    program.SetColumn (DrumVoiceRecipes::firstEnvelope, envelopeNoSustainColumn, 0);
    return program;
}

FakeDrumProcessor::FakeDrumProcessor()
{
    // The reserved sizes, 65536 writes and 4096 controls, are also the limits: entries beyond them
    // are dropped, so logging never reallocates during a block.
    writes.reserve (1 << 16);
    controls.reserve (1 << 12);
    // A fresh project: every lane enabled, no nudge, roller off, nothing queued.
    for (int t = 0; t < P::trackCount; ++t)
        for (int lane = 0; lane < P::laneCount; ++lane)
            values[(size_t) (P::laneEnable + P::laneCount * t + lane)] = 1.0f;
    // These go straight into the array, so the write log starts empty and the kernel is not told.
    values[P::tempoNudge] = 1.0f;
    values[P::rollerOff] = 1.0f;
    values[P::rollerRate] = 4.0f;
    values[P::rollerFeel] = 1.0f;
    // -1 means nothing is queued, since 0 is a valid bank or pattern.
    values[P::nextBankSelection] = -1.0f;
    values[P::nextPatternSelection] = -1.0f;
    values[P::clickVolume] = 1.0f;
}

void FakeDrumProcessor::SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags)
{
    if (id < 0 || id >= P::count)
        return;
    // Stored and logged before the kernel reacts, so a read from inside ApplyParameter sees the
    // new value and the writes it causes come later in the log.
    values[(size_t) id] = value;
    if (writes.size() < writes.capacity())
        writes.push_back ({ id, value, flags.kernel, block });
    if (flags.kernel && kernel != nullptr)
        kernel->ApplyParameter (id, value, flags.kernelArgument);
}

void FakeDrumProcessor::HandleControlEvent (int id, int status, int data1, int data2, int32_t, int32_t, int source)
{
    // Logged before the pad check, so events for other ids are kept too.
    if (controls.size() < controls.capacity())
        controls.push_back ({ id, status, data1, data2, source, block });
    if (kernel == nullptr || id < P::pad || id >= P::pad + P::trackCount)
        return;
    // As the processor plays a pad: note 60 + track on MIDI channel 1.
    const bool on = (status & 0xf0) == 0x90;
    // The pad of track 3 gives note 60 + 3 = 63. A status that is not a note-on is sent as a
    // note-off.
    const int note = VXDSoftwareKernel::firstPadNote + (id - P::pad);
    if (source == 0)
        kernel->GetProxy().SendControlEvent92 (on ? 0x90 : 0x80, note, data2);
    else
        kernel->GetProxy().SendControlEvent91 (on ? 0x90 : 0x80, note, data2);
}

// Values set by the constructor or by Preset do not appear here.
std::vector<float> FakeDrumProcessor::WritesOf (int id) const
{
    std::vector<float> found;
    for (const Write& w : writes)
        if (w.id == id)
            found.push_back (w.value);
    return found;
}

//==============================================================================
DrumKernelRig::DrumKernelRig (double rate, const juce::File& resources, bool loaderThread)
    : patterns (std::make_unique<VXDPatternRecallInfoReader>()),
      kernel (std::make_unique<VXDSoftwareKernel>())
{
    events.reserve (1 << 16);
    for (int c = 0; c < channels; ++c)
        rows[c] = output[c];
    // Until this call a flagged change is stored but reaches no kernel, so it comes before binding
    // and starting.
    processor.Attach (kernel.get());
    mapper.SetEngineData (&kernel->GetEngineData());
    kernel->SetParameterMapper (&mapper);
    kernel->BindProcessor (&processor, &processor);
    // Without a folder of its own the rig's kernel takes its clicks into the test's private folder.
    const juce::File privateRoot (juce::SystemStats::getEnvironmentVariable ("VEXEL_TEST_ROOT", {}));
    kernel->SetResourcesFolder (resources != juce::File() ? resources : privateRoot.getChildFile ("rig-resources"));
    kernel->GetSamples().SetStartsLoaderThread (loaderThread);
    kernel->Start();
    kernel->SetSampleRate (rate, frames);
    kernel->SetPatternReader (patterns.get());
    kernel->SetParameterReader (&processor);
}

void DrumKernelRig::RunBlock()
{
    // Stamped before rendering, so what the kernel writes during the block carries this block's
    // number.
    processor.block = blocks;
    kernel->Process (nullptr, 0, channels, rows, frames);
    KernelMessage message;
    // The queue is emptied even when the event list is full; further messages are then lost.
    while (kernel->GetProxy().PopGuiMessage (message))
        if (events.size() < events.capacity())
            events.push_back (message);
    ++blocks;
    // A Set between blocks is stamped with the block about to run. The block just rendered is
    // therefore blocks - 1.
    processor.block = blocks;
}

void DrumKernelRig::RunBlocks (int count)
{
    for (int i = 0; i < count; ++i)
        RunBlock();
}

bool DrumKernelRig::Load (TrackProgramBuilder program)
{
    const int slot = program.GetTrack() - 1;
    TrackProgramTransfer transfer (kernel->GetProxy(), std::move (program), kernel->GetSampleRate());
    if (! transfer.Begin())
        return false;
    // The limit of 40 blocks, about 29 ms at 44.1 kHz, makes a transfer that gets no answer fail
    // instead of hanging.
    for (int block = 0; block < 40 && ! transfer.IsSent(); ++block)
    {
        // Marks where this block's messages begin, so the transfer gets each one once.
        const size_t seen = events.size();
        RunBlock();
        for (size_t e = seen; e < events.size(); ++e)
            transfer.OnKernelMessage (events[e]);
    }
    if (! transfer.IsSent())
        return false;
    auto plays = [&] { return kernel->IsTrackPlayable (slot) && kernel->GetTrackState (slot) == KernelBase::trackPlayable; };
    for (int block = 0; block < 40 && ! plays(); ++block)
        RunBlock();
    return plays();
}

void DrumKernelRig::Pad (int track, int velocity)
{
    // Velocity 0 is a release. Source 4 is not 0, so the note takes the opcode 91 path.
    processor.HandleControlEvent (P::pad + track, velocity > 0 ? 0x90 : 0x80, 0, velocity, 0, 0, 4);
}

void DrumKernelRig::HostNote (int track, int velocity)
{
    // Goes past the processor, so the control log has no entry for it.
    kernel->GetProxy().SendMidiEvent (velocity > 0 ? 0x90 : 0x80, VXDSoftwareKernel::firstPadNote + track, velocity);
}

void DrumKernelRig::Set (int id, float value)
{
    processor.SetParameterWithFlags (id, value, ParameterSetFlags { true, true, true, false, false, false, true, false, false });
}

float DrumKernelRig::PeakOver (int channel, int count)
{
    float peak = 0.0f;
    for (int b = 0; b < count; ++b)
    {
        // Measuring moves time on: a second call continues where the first one ended.
        RunBlock();
        for (float v : output[channel])
            peak = std::max (peak, std::fabs (v));
    }
    return peak;
}

float DrumKernelRig::AuxPeakOver (int count, int except)
{
    float peak = 0.0f;
    for (int b = 0; b < count; ++b)
    {
        RunBlock();
        // Starts after the main pair. `except` names the first channel of a pair to skip, so 4
        // leaves out 4 and 5; the default of -1 matches nothing from 2 up.
        for (int c = 2; c < channels; ++c)
            if (c != except && c != except + 1)
                for (float v : output[c])
                    peak = std::max (peak, std::fabs (v));
    }
    return peak;
}

float DrumKernelRig::Decibels (float x)
{
    // The logarithm of 0 is minus infinity, so silence reads as -200. An amplitude of 0.01 gives
    // -40.
    return x > 0.0f ? 20.0f * std::log10 (x) : -200.0f;
}

int DrumKernelRig::CountEvents (uint32_t id) const
{
    return (int) std::count_if (events.begin(), events.end(), [id] (const KernelMessage& m) { return m.words[1] == id; });
}

} // namespace vexel_test
