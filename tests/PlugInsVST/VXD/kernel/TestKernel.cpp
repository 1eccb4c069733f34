/*
 * Makes the kernel's work visible in one sample and a few counters. A note's velocity waits in its
 * track program until the next block, goes into that track's output area, and is summed there with
 * the parameter value into a constant output, which RunBlock hands back. The remaining overrides
 * record their arguments or serve records held as members, and tests set result fields beforehand
 * to choose what some of them return.
 */
#include "TestKernel.h"

#include "VXD/kernel/KernelCommands.h"
#include "VXD/formats/KernelMessage.h"

#include <cstring>

using namespace NORVELL_VEXEL;

namespace vexel_test
{
int TestProgram::OnNote (int note, int velocity, bool on) noexcept
{
    lastNote = note;
    lastVelocity = velocity;
    if (on)
    {
        ++notesOn;
        // Overwritten by a later note-on before the next block, so two of them count twice in
        // notesOn but only the last velocity is heard. A note-off leaves it alone.
        pendingVelocity = velocity;
    }
    else
    {
        ++notesOff;
    }
    return 0;
}

void TestProgram::Process (int phase, float* outputArea, PortBuffer* const*) noexcept
{
    if (phase != 1)
        return;
    outputArea[0] = (float) pendingVelocity;
    // Cleared once written, so a note-on shows up in a single block.
    pendingVelocity = 0;
}

int TestProgram::SetUp() noexcept
{
    // The base set-up runs even when a test forces a failure. Only a negative setUpResult replaces
    // its result.
    const int result = Program::SetUp();
    return setUpResult < 0 ? setUpResult : result;
}

ModuleInstance* TestProgram::GetInstanceRecord (int instance) noexcept
{
    if (instance == sampleInstance)
        return &records[10].header;
    if (instance == zoneInstance)
        return &records[11].header;
    // 46 maps to record 0 and 55 to record 9; records 10 and 11 are the sample and zone handled
    // above.
    const int index = instance - firstRecordInstance;
    return index >= 0 && index < 10 ? &records[index].header : nullptr;
}

ModuleSlot* TestProgram::GetModule (int instance) noexcept
{
    if (instance == 49 || instance == 50)
        return &inserts[instance - 49];
    return nullptr;
}

void TestProgram::LoadConnectionChunk (const uint8_t*, int, bool, bool last) noexcept
{
    ++connectionChunks;
    lastConnectionChunkWasLast = last;
}

//==============================================================================
TestKernel::TestKernel (const ModuleCatalogue* catalogue)
    : PluginSoftwareKernel (nullptr, catalogue)
{
}

void TestKernel::WriteOutputs (int channelCount, float* const* outputs, int frameCount)
{
    float tracks = 0.0f;
    for (int s = 0; s < trackCount; ++s)
        tracks += GetSlot (s).outputArea[0];
    // With one note-on at velocity 100 and parameter value 0, each sample is 100.25.
    const float value = baseLevel + parameterValue + tracks;
    for (int channel = 0; channel < channelCount; ++channel)
        if (outputs[channel] != nullptr)
            for (int i = 0; i < frameCount; ++i)
                outputs[channel][i] = value;
}

void TestKernel::GetBusBuffers (int, PortBuffer*& busLeft, PortBuffer*& busRight)
{
    busLeft = SilentAudioBuffer();
    busRight = SilentAudioBuffer();
}

bool TestKernel::TakeRecordChunk (const RecordChunk& chunk)
{
    ++chunksOffered;
    // Kept even when takeChunks makes the kernel refuse the chunk.
    lastChunk = chunk;
    return takeChunks;
}

void TestKernel::BindTrackPrograms()
{
    for (int s = 0; s < trackCount; ++s)
        SetTrackProgram (s, &programs[s]);
}

ModuleSlot* TestKernel::GetGlobalInstanceData (int instance)
{
    const int index = instance - 1164;
    return index >= 0 && index < 4 ? &globalEffects[index] : nullptr;
}

ModuleInstance* TestKernel::GetGlobalInstanceRecord (int instance)
{
    const int index = instance - firstGlobalInstance;
    return index >= 0 && index < globalInstanceCount ? &globalRecords[index].header : nullptr;
}

void TestKernel::SetParameter (int id, float value, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    parameterId = id;
    parameterValue = value;
    ++parameterCalls;
    const bool flags[5] = { f0, f1, f2, f3, f4 };
    std::memcpy (parameterFlags, flags, sizeof (flags));
}

int TestKernel::HandleExtendedCommand (uint32_t word)
{
    ++extendedCalls;
    lastExtendedWord = word;
    // Bounded by the four entries of extendedWords. A word that cannot be taken ends the command
    // with -2 and leaves the remaining entries as they were.
    for (int i = 0; i < extendedWordsToTake && i < 4; ++i)
        if (TakeEventWord (extendedWords[i]) < 0)
            return -2;
    return extendedResult;
}

void TestKernel::TrackHoldNotice (int track, int, int argument)
{
    ++holdNotices;
    lastHoldTrack = track;
    lastHoldArgument = argument;
}

float TestKernel::RunBlock()
{
    float* outputs[2] = { left, right };
    Process (nullptr, 0, 2, outputs, blockFrames);
    // The first sample stands for the whole block, because WriteOutputs fills it with one value.
    return left[0];
}

void TestKernel::LoadTrack (int track)
{
    GetProxy().SendTrackRelease (track);
    RunBlock();
}

std::unique_ptr<TestKernel> MakeStartedKernel()
{
    auto kernel = std::make_unique<TestKernel>();
    kernel->Start();
    return kernel;
}

bool PushBody (KernelMessageQueue& queue, const uint8_t* bytes, int count)
{
    KernelMessage message;
    // Checked before the copy, as a larger count would run past the message body. A count of 0
    // passes and pushes an empty body.
    if (count < 0 || count > KernelMessage::maxBodyBytes)
        return false;
    message.words[0] = (uint32_t) count;
    std::memcpy (message.GetBodyBytes(), bytes, (size_t) count);
    return queue.Push (message.words);
}

} // namespace vexel_test
