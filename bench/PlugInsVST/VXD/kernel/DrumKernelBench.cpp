// One 32-frame block of the drum-machine kernel with 16 voices sounding, one
// voice per track, through the track filters, the mixers, the master chain
// and the output stage: eight kick and eight snare programs, and the kit of
// the factory project a fresh library starts with. The counter "budgetFraction" is the block's share of its real-time
// duration (32 frames at the rate). The voice-module rows play 16 voices of
// one small program each, growing by one module at a time: the difference
// between two rows' "perVoiceUs" is that module's cost per voice and block.
// The memory row reads the resident size from /proc/self/statm after
// making one engine instance (the kernel with its pools, the first factory project's kit and
// a project's pattern store) and after making four.

#include "tests/support/DrumVoiceRecipes.h"
#include "FactoryProjectDesign.h"
#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/parameters/ParameterReaderInterface.h"
#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/host/VXDParameterMapper.h"
#include "VXD/parameters/AudioProcessorInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/kernel/Voice.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include "platform/win/ScopedFlushToZero.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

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

using Kit = std::function<TrackProgramBuilder (int track)>;

TrackProgramBuilder KickAndSnare (int track)
{
    return track % 2 == 1 ? DrumVoiceRecipes::Kick (track) : DrumVoiceRecipes::Snare (track);
}

struct Engine
{
    static constexpr int channels = VXDSoftwareKernel::outputChannelCount;

    explicit Engine (double rate, const Kit& kit = KickAndSnare)
        : patterns (std::make_unique<VXDPatternRecallInfoReader>()), kernel (std::make_unique<VXDSoftwareKernel>())
    {
        for (int c = 0; c < channels; ++c)
            rows[c] = output[c];
        processor.kernel = kernel.get();
        mapper.SetEngineData (&kernel->GetEngineData());
        kernel->SetParameterMapper (&mapper);
        kernel->BindProcessor (&processor, nullptr);
        // No folder can be made below a device, so the clicks come from the plug-in itself and
        // a benchmark writes nothing into the user's data folder.
        kernel->SetResourcesFolder (juce::File ("/dev/null").getChildFile ("Resources"));
        kernel->Start();
        kernel->SetSampleRate (rate, 32);
        kernel->SetPatternReader (patterns.get());
        kernel->SetParameterReader (&processor);
        for (int track = 1; track <= 16; ++track)
            Load (kit (track), (float) rate);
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
    VXDParameterMapper mapper;
    std::unique_ptr<VXDPatternRecallInfoReader> patterns;
    std::unique_ptr<VXDSoftwareKernel> kernel;
    TrackProgramTransfer* transfer = nullptr;
    alignas (16) float output[channels][32] {};
    float* rows[channels] {};
};

/** The timed loop of the 16-voice rows: one block per iteration, the notes
    restarted every 1.45 s of audio so the voices keep sounding instead of
    ending, and sound the same at every rate (a fixed number of blocks would
    hold them twice as long at 88.2 kHz as at 44.1 kHz). */
void TimeSoundingBlocks (benchmark::State& state, Engine& engine, double rate)
{
    constexpr double restartSeconds = 2000.0 * 32.0 / 44100.0;
    const int blocksPerRestart = std::max (1, (int) std::lround (restartSeconds * rate / 32.0));
    int blocks = 0;
    for (auto _ : state)
    {
        engine.Block();
        if (++blocks % blocksPerRestart == 0)
        {
            for (int t = 0; t < 16; ++t)
                engine.kernel->GetProxy().SendControlEvent91 (0x80, VXDSoftwareKernel::firstPadNote + t, 0);
            engine.Block();
            engine.HitAll();
        }
        benchmark::DoNotOptimize (engine.output[0][0]);
    }
}

void RunSixteenVoices (benchmark::State& state, const Kit& kit)
{
    const double rate = (double) state.range (0);
    Engine engine (rate, kit);
    engine.HitAll();
    if (engine.SoundingVoices() != 16)
        state.SkipWithError ("16 voices did not start");

    TimeSoundingBlocks (state, engine, rate);
    const double blockSeconds = 32.0 / rate;
    state.counters["voices"] = engine.SoundingVoices();
    state.counters["budgetFraction"] = benchmark::Counter (blockSeconds, benchmark::Counter::kIsIterationInvariantRate
                                                                           | benchmark::Counter::kInvert);
    // Inverted rates divide the time by value x iterations: 16e-6 gives microseconds per voice.
    state.counters["perVoiceUs"] = benchmark::Counter (16.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate
                                                                    | benchmark::Counter::kInvert);
}

/** Track 1 to 16 of the first factory project's kit. */
NORVELL_VEXEL::TrackProgramBuilder FactoryKitTrack (int track)
{
    const auto& design = vexel_tools::FactoryProjectDesigns().front();
    return design.tracks[track - 1].voice.Build (track).program;
}

void DrumKernelBlockWith16Voices (benchmark::State& state)
{
    RunSixteenVoices (state, KickAndSnare);
}

void DrumKernelBlockWith16VoicesOfTheFactoryKit (benchmark::State& state)
{
    // Without the kit's choke groups, so that all three hats keep sounding.
    RunSixteenVoices (state, FactoryKitTrack);
}

/** The 16 voices with an effect on every track's first insert (a round of the
    kinds that need no block memory), both returns reverberating what every
    track sends them and both master slots busy. */
void DrumKernelBlockWith16VoicesAndEveryEffectBusy (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    static constexpr int trackKinds[] { ModuleKinds::chorus, ModuleKinds::delay, ModuleKinds::paramEq, ModuleKinds::analogDualPhaser,
                                 ModuleKinds::mdaFlanger, ModuleKinds::mdaDetune, ModuleKinds::mdaLeslie,
                                 ModuleKinds::vocalFilter, ModuleKinds::paramEq10 };
    Engine engine (rate, [] (int track) {
        TrackProgramBuilder program = KickAndSnare (track);
        std::vector<int16_t> record ((size_t) EffectSlotRecord::lengthWords, 0);
        if (InitEffectRecordForType (trackKinds[(track - 1) % std::size (trackKinds)], track - 1, 0, record))
            program.SetRecord (record);
        return program;
    });
    // Return 1, return 2, master 1, master 2: instances 1166, 1167, 1164, 1165.
    const struct { int kind, channel, number; } globalSlots[] { { ModuleKinds::reverb2, 16, 2 }, { ModuleKinds::plateReverb, 17, 3 },
                                                                { ModuleKinds::paramEq10, 18, 0 }, { ModuleKinds::mdaLeslie, 18, 1 } };
    for (const auto& slot : globalSlots)
    {
        std::vector<int16_t> record ((size_t) EffectSlotRecord::lengthWords, 0);
        InitEffectRecordForType (slot.kind, slot.channel, slot.number, record);
        const std::vector<int16_t> image = TrackProgramBuilder::MakeEngineImage (record, (float) rate);
        engine.kernel->GetProxy().SendSampleData (ModuleKinds::effect, 2, 0, slot.number, image.data(),
                                                  (int) (image.size() * sizeof (int16_t)), false);
        engine.Block();
    }
    ParameterSetFlags kernelOnly;
    kernelOnly.kernel = true;
    for (int t = 0; t < ParameterIds::trackCount; ++t)
    {
        engine.processor.SetParameterWithFlags (ParameterIds::trackSend1 + t, 0.5f, kernelOnly);
        engine.processor.SetParameterWithFlags (ParameterIds::trackSend2 + t, 0.5f, kernelOnly);
    }
    for (int block = 0; block < 20; ++block)
        engine.Block();
    engine.HitAll();
    if (engine.SoundingVoices() != 16)
        state.SkipWithError ("16 voices did not start");
    if (engine.kernel->IsStopped())
        state.SkipWithError ("the engine stopped");

    TimeSoundingBlocks (state, engine, rate);
    state.counters["budgetFraction"] = benchmark::Counter (32.0 / rate, benchmark::Counter::kIsIterationInvariantRate
                                                                           | benchmark::Counter::kInvert);
}

/** The small programs of the voice-module rows, each one module more than the one before. */
enum ModuleStep
{
    envelopeAndVca = 0,   // keyboard gate into an envelope that drives an amplifier with no input
    sineOscillator = 1,   // + a sine into the amplifier
    stereoFilter = 2,     // + the stereo filter between them
    secondEnvelope = 3,   // + a second envelope sweeping the oscillator's pitch
    noiseOscillator = 4   // step 2 with noise instead of the sine
};

TrackProgramBuilder ModuleProgram (int track, int step)
{
    constexpr int sine = 2, noise = 4, waveColumn = 12, onColumn = 16;
    constexpr int levelColumn = 8, noSustainColumn = 18, sustainColumn = 11;
    TrackProgramBuilder program (track);
    program.SetColumn (DrumVoiceRecipes::firstEnvelope, sustainColumn, TrackProgramBuilder::fullAmount);
    program.SetColumn (DrumVoiceRecipes::firstEnvelope, noSustainColumn, 0);
    program.SetColumn (DrumVoiceRecipes::firstVca, levelColumn, TrackProgramBuilder::fullAmount);
    program.Connect (DrumVoiceRecipes::keyboard, 0, DrumVoiceRecipes::firstEnvelope, 0);
    program.Connect (DrumVoiceRecipes::firstEnvelope, 0, DrumVoiceRecipes::firstVca, 1);
    if (step == envelopeAndVca)
        return program;
    program.SetColumn (DrumVoiceRecipes::firstOscillator, waveColumn, step == noiseOscillator ? noise : sine);
    program.SetColumn (DrumVoiceRecipes::firstOscillator, onColumn, 1);
    program.Connect (DrumVoiceRecipes::keyboard, 1, DrumVoiceRecipes::firstOscillator, 0, TrackProgramBuilder::fullAmount,
                     TrackProgramBuilder::withoutBase);
    if (step == sineOscillator)
    {
        program.Connect (DrumVoiceRecipes::firstOscillator, 0, DrumVoiceRecipes::firstVca, 0);
        return program;
    }
    program.Connect (DrumVoiceRecipes::firstOscillator, 0, DrumVoiceRecipes::stereoFilter, 0);
    program.Connect (DrumVoiceRecipes::firstOscillator, 0, DrumVoiceRecipes::stereoFilter, 1);
    program.Connect (DrumVoiceRecipes::stereoFilter, 0, DrumVoiceRecipes::firstVca, 0);
    if (step == secondEnvelope)
    {
        program.SetColumn (DrumVoiceRecipes::secondEnvelope, sustainColumn, TrackProgramBuilder::fullAmount);
        program.SetColumn (DrumVoiceRecipes::secondEnvelope, noSustainColumn, 0);
        program.Connect (DrumVoiceRecipes::keyboard, 0, DrumVoiceRecipes::secondEnvelope, 0);
        program.Connect (DrumVoiceRecipes::secondEnvelope, 0, DrumVoiceRecipes::firstOscillator, 0, 3000);
    }
    return program;
}

void DrumKernelVoiceModules (benchmark::State& state)
{
    const int step = (int) state.range (1);
    RunSixteenVoices (state, [step] (int track) { return ModuleProgram (track, step); });
}

long ResidentBytes()
{
    long size = 0, resident = 0;
    if (FILE* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose (statm);
    }
    return resident * sysconf (_SC_PAGESIZE);
}

void DrumKernelResidentMemory (benchmark::State& state)
{
    double one = 0.0, four = 0.0;
    for (auto _ : state)
    {
        const long before = ResidentBytes();
        std::vector<std::unique_ptr<Engine>> engines;
        engines.push_back (std::make_unique<Engine> (44100.0, FactoryKitTrack));
        one = (double) (ResidentBytes() - before);
        for (int k = 1; k < 4; ++k)
            engines.push_back (std::make_unique<Engine> (44100.0, FactoryKitTrack));
        four = (double) (ResidentBytes() - before);
    }
    state.counters["oneInstanceMB"] = one / (1 << 20);
    state.counters["fourInstancesMB"] = four / (1 << 20);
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
BENCHMARK (DrumKernelBlockWith16VoicesOfTheFactoryKit)->Arg (44100)->Arg (96000)->Unit (benchmark::kMicrosecond);
BENCHMARK (DrumKernelBlockWith16VoicesAndEveryEffectBusy)->Arg (44100)->Arg (96000)->Unit (benchmark::kMicrosecond);
BENCHMARK (DrumKernelVoiceModules)
    ->ArgNames ({ "rate", "step" })
    ->Args ({ 44100, envelopeAndVca })
    ->Args ({ 44100, sineOscillator })
    ->Args ({ 44100, stereoFilter })
    ->Args ({ 44100, secondEnvelope })
    ->Args ({ 44100, noiseOscillator })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (DrumKernelResidentMemory)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (DrumKernelIdleBlock)->Arg (44100)->Arg (96000)->Unit (benchmark::kMicrosecond);
