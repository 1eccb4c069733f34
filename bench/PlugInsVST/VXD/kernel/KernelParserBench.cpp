// Cost of the kernel's command intake: the byte parser on bodies of short and
// long commands, and one block that drains queues A and B when both are full
// (2048 messages) and executes what they carried.

#include "VXD/kernel/KernelCommandParser.h"
#include "VXD/kernel/KernelEventStream.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/kernel/PluginSoftwareKernel.h"
#include "VXD/kernel/Program.h"
#include "VXD/parameters/ParameterId.h"

#include "tests/support/QuietKernel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// Answers each call with a constant and keeps nothing, so the parse benchmarks time the parser and
// its stream and no note handling.
class NullSink : public KernelCommandParser::Sink
{
public:
    bool InterceptNote (int, int, int, int) override { return false; }
    bool NoteToTracks (int, int, int, int) override { return true; }
    void SetVoiceCost (int, uint32_t, uint32_t) override {}
};

/** The smallest complete kernel: plain programs and render stages that write silence. */
class BenchKernel : public vexel_test::QuietKernel
{
public:
    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override
    {
        // BM_DrainFullQueuesInOneBlock leaves its output arrays uninitialised, so the frames
        // handed back are filled here.
        for (int channel = 0; channel < channelCount; ++channel)
            for (int i = 0; i < frameCount; ++i)
                outputs[channel][i] = 0.0f;
    }
    // Folding both the value and the id into one field gives every executed parameter message a
    // visible result, which the drain benchmark reads after each block.
    void SetParameter (int id, float value, bool, bool, bool, bool, bool) override { lastValue = value + (float) id; }

    float lastValue = 0.0f;
};

// Repeats the command for as long as another whole copy fits in maxBodyBytes, so the parser never
// meets a command cut off at the end. With eight-byte commands up to seven bytes stay unused. The
// command must not be empty, because the size would then never grow and the loop would not end.
std::vector<uint8_t> Body (std::initializer_list<uint8_t> command)
{
    std::vector<uint8_t> body;
    while (body.size() + command.size() <= (size_t) KernelMessage::maxBodyBytes)
        body.insert (body.end(), command);
    return body;
}

void ParseBodies (benchmark::State& state, const std::vector<uint8_t>& body)
{
    auto stream = std::make_unique<KernelEventStream>();
    NullSink sink;
    KernelCommandParser parser (*stream, sink);
    for (auto _ : state)
    {
        for (uint8_t byte : body)
            benchmark::DoNotOptimize (parser.ParseByte (byte));
        // The stream is emptied after every body, so each iteration starts from the same state.
        // The reset is inside the timed loop and counts towards the result.
        stream->Reset();
    }
    state.SetBytesProcessed (state.iterations() * (int64_t) body.size());
}
} // namespace

static void BM_ParseShortCommands (benchmark::State& state)
{
    ParseBodies (state, Body ({ 21, 3, 0, 0 }));
}
BENCHMARK (BM_ParseShortCommands);

static void BM_ParseParameterCommands (benchmark::State& state)
{
    // At eight bytes, a body holds about half as many of these as of the four-byte commands in the
    // other two parser runs.
    ParseBodies (state, Body ({ 0x8C, 0x2D, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x3F }));
}
BENCHMARK (BM_ParseParameterCommands);

static void BM_ParseNotes (benchmark::State& state)
{
    ParseBodies (state, Body ({ 18, 0x90, 60, 100 }));
}
BENCHMARK (BM_ParseNotes);

static void BM_DrainFullQueuesInOneBlock (benchmark::State& state)
{
    auto kernel = std::make_unique<BenchKernel>();
    kernel->Start();
    AudioKernelProxy& proxy = kernel->GetProxy();
    proxy.SendTrackRelease (1);

    float left[32];
    float right[32];
    float* outputs[2] = { left, right };
    // An untimed block takes the track release out first, so the first timed block carries only
    // the messages queued inside the loop.
    kernel->Process (nullptr, 0, 2, outputs, 32);

    int64_t messages = 0;
    for (auto _ : state)
    {
        // Sending is kept off the clock, so the time is that of the block which drains and
        // executes.
        state.PauseTiming();
        for (int i = 0; i < proxy.GetQueueA().GetSlotCount(); ++i)
            proxy.SendMidiEvent (i % 2 == 0 ? 0x90 : 0x80, 36 + i % 16, 100);
        // The ids cycle through 100 neighbours: i = 0 gives offset 16, i = 99 gives 115, and i =
        // 100 is back at 16.
        for (int i = 0; i < proxy.GetQueueB().GetSlotCount(); ++i)
            proxy.SendParameter (ParameterIds::firstGlobalSetting + 16 + i % 100, 0.5f, true, false, false, false, false);
        messages += proxy.GetQueueA().GetSlotCount() + proxy.GetQueueB().GetSlotCount();
        state.ResumeTiming();

        kernel->Process (nullptr, 0, 2, outputs, 32);
        benchmark::DoNotOptimize (kernel->lastValue);
    }
    // Counting the messages of both queues makes the reported rate one per message, not one per
    // block.
    state.SetItemsProcessed (messages);
}
BENCHMARK (BM_DrainFullQueuesInOneBlock)->Unit (benchmark::kMicrosecond);
