// One 32-frame block of the drum-machine kernel with 16 voices sounding: eight
// kick and eight snare programs, one voice each, through the track filters,
// the mixers, the master chain and the output stage. The counter "budget"
// is the block's share of its real-time duration (32 frames at the rate).

#include "VXD/commands/DrumVoiceRecipes.h"
#include "VXD/commands/ParameterReaderInterface.h"
#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/host/AudioProcessorInterface.h"
#include "VXD/host/ParameterId.h"
#include "VXD/kernel/KernelMessage.h"
#include "VXD/kernel/Voice.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/storage/VXDPatternRecallInfoReader.h"

#include "platform/win/ScopedFlushToZero.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
/** The parameters and the processor's pad path, no more. */
class BenchProcessor final : public AudioProcessorInterface, public ParameterReaderInterface
{
public:
    BenchProcessor()
    {
        for (int t = 0; t < ParameterIds::trackCount; ++t)
            for (int lane = 0; lane < ParameterIds::laneCount; ++lane)
                values[(size_t) (ParameterIds::laneEnable + ParameterIds::laneCount * t + lane)] = 1.0f;
        values[ParameterIds::tempoNudge] = 1.0f;
        values[ParameterIds::rollerOff] = 1.0f;
        values[ParameterIds::nextBankSelection] = -1.0f;
        values[ParameterIds::nextPatternSelection] = -1.0f;
    }
    void SetParameterWithFlags (int id, float value, const ParameterSetFlags& flags) override
    {
        if (id < 0 || id >= ParameterIds::count)
            return;
        values[(size_t) id] = value;
        if (flags.kernel && kernel != nullptr)
            kernel->ApplyParameter (id, value, flags.kernelArgument);
    }
    void HandleControlEvent (int, int, int, int, int32_t, int32_t, int) override {}
    float GetParameter (int id) override { return id >= 0 && id < ParameterIds::count ? values[(size_t) id] : 0.0f; }
    juce::String GetParameterName (int) override { return {}; }

    VXDSoftwareKernel* kernel = nullptr;
    std::array<float, ParameterIds::count> values {};
};

struct Engine
{
    static constexpr int channels = VXDSoftwareKernel::outputChannelCount;

    explicit Engine (double rate)
        : patterns (std::make_unique<VXDPatternRecallInfoReader>()), kernel (std::make_unique<VXDSoftwareKernel>())
    {
        for (int c = 0; c < channels; ++c)
            rows[c] = output[c];
        processor.kernel = kernel.get();
        kernel->BindProcessor (&processor, nullptr);
        kernel->Start();
        kernel->SetSampleRate (rate, 32);
        kernel->SetPatternReader (patterns.get());
        kernel->SetParameterReader (&processor);
        for (int track = 1; track <= 16; ++track)
            Load (track % 2 == 1 ? DrumVoiceRecipes::Kick (track) : DrumVoiceRecipes::Snare (track), (float) rate);
    }

    void Block()
    {
        // As the processor's block callback runs the kernel.
        const platform::ScopedFlushToZero flushToZero;
        kernel->Process (nullptr, 0, channels, rows, 32);
        Drain();
    }

    void Drain()
    {
        KernelMessage message;
        while (kernel->GetProxy().PopGuiMessage (message))
            if (transfer != nullptr)
                transfer->OnKernelMessage (message);
    }

    void Load (TrackProgramBuilder program, float rate)
    {
        TrackProgramTransfer load (kernel->GetProxy(), std::move (program), rate);
        transfer = &load;
        load.Begin();
        for (int block = 0; block < 60 && ! load.IsSent(); ++block)
            Block();
        for (int block = 0; block < 10; ++block)
            Block();
        transfer = nullptr;
    }

    /** Every pad once, held: 16 voices. */
    void HitAll()
    {
        for (int t = 0; t < 16; ++t)
            kernel->GetProxy().SendControlEvent91 (0x90, VXDSoftwareKernel::firstPadNote + t, 110);
        Block();
    }

    int SoundingVoices()
    {
        int count = 0;
        for (int v = 0; v < KernelBase::voiceCount; ++v)
        {
            const int state = kernel->GetVoices()[v].GetState();
            count += state >= Voice::stateGateOn && state <= Voice::stateReleasing ? 1 : 0;
        }
        return count;
    }

    BenchProcessor processor;
    std::unique_ptr<VXDPatternRecallInfoReader> patterns;
    std::unique_ptr<VXDSoftwareKernel> kernel;
    TrackProgramTransfer* transfer = nullptr;
    alignas (16) float output[channels][32] {};
    float* rows[channels] {};
};

void DrumKernelBlockWith16Voices (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    Engine engine (rate);
    engine.HitAll();
    if (engine.SoundingVoices() != 16)
        state.SkipWithError ("16 voices did not start");

    int blocks = 0;
    for (auto _ : state)
    {
        engine.Block();
        // Restart the notes now and then so the voices keep sounding instead of ending.
        if (++blocks % 2000 == 0)
        {
            for (int t = 0; t < 16; ++t)
                engine.kernel->GetProxy().SendControlEvent91 (0x80, VXDSoftwareKernel::firstPadNote + t, 0);
            engine.Block();
            engine.HitAll();
        }
        benchmark::DoNotOptimize (engine.output[0][0]);
    }
    const double blockSeconds = 32.0 / rate;
    state.counters["voices"] = engine.SoundingVoices();
    state.counters["budgetFraction"] = benchmark::Counter (blockSeconds, benchmark::Counter::kIsIterationInvariantRate
                                                                           | benchmark::Counter::kInvert);
}

void DrumKernelIdleBlock (benchmark::State& state)
{
    Engine engine ((double) state.range (0));
    for (auto _ : state)
    {
        engine.Block();
        benchmark::DoNotOptimize (engine.output[0][0]);
    }
    state.counters["budgetFraction"] = benchmark::Counter (32.0 / (double) state.range (0),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (DrumKernelBlockWith16Voices)->Arg (44100)->Arg (96000)->Unit (benchmark::kMicrosecond);
BENCHMARK (DrumKernelIdleBlock)->Arg (44100)->Arg (96000)->Unit (benchmark::kMicrosecond);
