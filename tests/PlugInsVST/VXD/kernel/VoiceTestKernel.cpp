/*
 * Builds a kernel that runs small test modules and feeds it through its proxy with record chunks,
 * track holds and MIDI events. LoadProgram has to run blocks while it waits, because the track
 * state is polled between them. Graph turns short links into connection entries, SendProgram packs
 * them into a record, and WriteOutputs copies the first send pair into the output channels, which
 * are left and right when RunBlock supplies them.
 */
#include "VoiceTestKernel.h"

#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/kernel/Voice.h"

#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/connections/ConnectionManager.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace NORVELL_VEXEL;

namespace vexel_test
{
VoiceTestKernel::VoiceTestKernel()
    : QuietKernel (nullptr, &TestModuleCatalogue::Get())
{
    // ADD_FAILURE, because a fatal gtest assertion returns from the function and cannot be used in
    // a constructor; the kernel is still built.
    if (! TestVoiceModules::Register (GetModuleDispatchTable(), &TestModuleCatalogue::Get()))
        ADD_FAILURE() << "a test module does not fit its class";
}

void VoiceTestKernel::WriteOutputs (int channelCount, float* const* outputs, int frameCount)
{
    for (int channel = 0; channel < channelCount && channel < 2; ++channel)
        if (outputs[channel] != nullptr)
            std::memcpy (outputs[channel], GetSendBuffer (0, channel)->values, (size_t) frameCount * sizeof (float));
}

float VoiceTestKernel::RunBlock()
{
    float* outputs[2] = { left, right };
    Process (nullptr, 0, 2, outputs, blockFrames);
    return left[0];
}

std::vector<ConnectionEntry> VoiceTestKernel::Graph (const std::vector<Link>& links)
{
    auto manager = std::make_unique<ConnectionManager>();
    for (const Link& link : links)
    {
        PortKind kind {};
        ModuleKindTable::GetOutputPortKind (ModuleInstanceTable::GetKind (link.source), link.sourcePort, kind);
        manager->AddConnection ((int) kind, link.source, link.sourcePort, 0, link.destination, link.destinationPort,
                                16256, 0, 0);
    }
    // Copied out, because the manager and its entries go away at the return.
    return std::vector<ConnectionEntry> (manager->GetEntries(), manager->GetEntries() + manager->GetConnectionCount());
}

void VoiceTestKernel::SendProgram (int track, const std::vector<Link>& links, uint32_t modeWord)
{
    // The mode word follows 24 zero bytes, so it lands at index 12 of a 14-word header.
    constexpr int headerBytes = 24;
    std::vector<int16_t> header ((headerBytes + 4) / 2, 0);
    std::memcpy (&header[headerBytes / 2], &modeWord, sizeof (modeWord));
    GetProxy().SendSampleData (45, 1, track, 0, header.data(), (int) header.size() * 2, false);

    const std::vector<ConnectionEntry> entries = Graph (links);
    // Entries start at byte 28, index 14, and take 8 bytes each: the three links of SimpleVoice
    // give 52 bytes, 26 words. With no links, index 14 would lie past the end, hence the check
    // before the copy.
    std::vector<int16_t> record ((28 + 8 * entries.size()) / 2, 0);
    if (! entries.empty())
        std::memcpy (&record[14], entries.data(), entries.size() * sizeof (ConnectionEntry));
    GetProxy().SendSampleData (50, 1, track, 0, record.data(), (int) record.size() * 2, false);
}

bool VoiceTestKernel::LoadProgram (int track, const std::vector<Link>& links, uint32_t modeWord)
{
    const int slot = track - 1;
    GetProxy().SendTrackHold (track);
    // The limit of 20 blocks turns a state that never comes into a false result instead of an
    // endless loop.
    for (int block = 0; block < 20 && GetTrackState (slot) != trackProgramReady; ++block)
        RunBlock();
    if (GetTrackState (slot) != trackProgramReady)
        return false;
    SendProgram (track, links, modeWord);
    GetProxy().SendTrackRelease (track);
    for (int block = 0; block < 20 && GetTrackState (slot) != trackPlayable; ++block)
        RunBlock();
    return GetTrackState (slot) == trackPlayable && IsTrackPlayable (slot);
}

void VoiceTestKernel::Note (int note, int velocity, int channel)
{
    // The status is a note-on for every call: channel 3 gives 0x93, and a note ends with velocity
    // 0.
    GetProxy().SendMidiEvent (0x90 | (channel & 0x0f), note, velocity);
}

int VoiceTestKernel::CountVoices (int slot)
{
    int count = 0;
    for (int v = 0; v < voiceCount; ++v)
        if (GetVoices()[v].GetTrack() == slot)
            ++count;
    return count;
}

std::unique_ptr<VoiceTestKernel> MakeVoiceKernel()
{
    TestVoiceModules::Reset();
    auto kernel = std::make_unique<VoiceTestKernel>();
    kernel->Start();
    return kernel;
}

std::vector<Link> SimpleVoice()
{
    return {
        { 0, 0, 14, 0 },   // Keyboard gate -> Envelope 1 gate
        { 1, 0, 20, 0 },   // Oscillator 1 -> Vca 1 audio
        { 14, 0, 20, 1 },  // Envelope 1 -> Vca 1 amplitude
    };
}

} // namespace vexel_test
