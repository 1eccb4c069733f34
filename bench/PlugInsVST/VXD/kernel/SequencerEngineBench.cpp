// Cost of the sequencer's block: 16 busy tracks (a note, repeats and all 36
// lanes on every step), the roller holding pads and MIDI clock output, first
// as the average block of a playing pattern, then the worst block (a step
// start that evaluates every lane of every track).

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/kernel/SequencerEngine.h"
#include "VXD/kernel/SequencerFeedback.h"
#include "VXD/kernel/SequencerKernel.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
// Keeps the parameters in one flat array indexed by id. What the engine posts as a set-parameter
// event lands in the same array that GetParameter reads, so the engine sees its own changes in
// later calls.
class BenchKernel : public SequencerKernel
{
public:
    BenchKernel()
    {
        // The lane switches lie track after track. With 36 lanes, lane 5 of track 2 is laneEnable
        // + 77.
        for (int t = 0; t < ParameterIds::trackCount; ++t)
            for (int lane = 0; lane < ParameterIds::laneCount; ++lane)
                parameters[(size_t) (ParameterIds::laneEnable + ParameterIds::laneCount * t + lane)] = 1.0f;
        parameters[ParameterIds::tempoNudge] = 1.0f;
        parameters[ParameterIds::rollerRate] = 8.0f;
        parameters[ParameterIds::rollerFeel] = 1.0f;
        parameters[ParameterIds::clockMode] = 2.0f;
        parameters[ParameterIds::play] = 1.0f;
    }

    void PostInternalEvent (uint32_t word, float value) noexcept override
    {
        // Every event is counted, whatever its kind. The low byte of the word is the kind and the
        // next 16 bits are the parameter id, which must be below ParameterIds::count: with 0x0123
        // in those bits, parameters[0x123] is written.
        ++events;
        if ((word & 0xFF) == setParameterEvent)
            parameters[(word >> 8) & 0xFFFF] = value;
    }
    void SetParameter (ParameterId id, float value) noexcept override { parameters[(size_t) id] = value; }
    float GetParameter (ParameterId id) const noexcept override { return parameters[(size_t) id]; }
    float GetMidiClockTempo() const noexcept override { return 120.0f; }
    float GetShuffleAmount() const noexcept override { return 0.3f; }
    bool SendClockByte (uint8_t) noexcept override { return true; }

    int64_t events = 0;

private:
    std::array<float, ParameterIds::count> parameters {};
};

// Fills the pattern first, then binds the readers, then starts playback, so the engine has its
// steps and parameters before the first block asks for them.
struct BusySequencer
{
    BusySequencer()
        : globals (std::make_unique<KernelGlobals>()),
          reader (std::make_unique<VXDPatternRecallInfoReader>()),
          engine (std::make_unique<SequencerEngine> (*globals, kernel))
    {
        SetSampleRateConstants (*globals, 44100.0);
        globals->tempo = 120.0f;
        auto& store = reader->GetPatternStore();
        for (int t = 0; t < 16; ++t)
            for (int s = 0; s < 64; ++s)
            {
                PatternStep& step = store.GetStep (0, 0, t, s);
                step.velocity = 100;
                // The shift differs on each step and runs from 64 to 127, which fits the byte.
                step.shift = (uint8_t) (64 + s);
                step.repeat = 3;
                // The values rise by 0.25 from one sub-step to the next, so no lane stays constant
                // within a step.
                for (int lane = 0; lane < PatternStep::laneCount; ++lane)
                    for (int sub = 0; sub < PatternStep::subStepCount; ++sub)
                        step.SetValue (lane, sub, 0.25f * (float) sub);
                step.SetLaneMask (PatternStep::laneMaskBits);
            }
        engine->BindPatternReader (reader.get());
        engine->BindParameterReader();
        engine->Play();
        kernel.SetParameter (ParameterIds::rollerOff, 0.0f);
        // The notes 60 to 63 get a note on and no note off, so the roller holds four pads for the
        // whole run.
        for (uint8_t note = 60; note < 64; ++note)
            engine->RollerNote (0x90, note, 100);
    }

    // One block as both benchmarks time it: the engine advances first, then the feedback is
    // reported from the state it has just reached.
    void Block()
    {
        engine->TransportStep (false, false);
        SequencerFeedback::Report (*engine, kernel);
    }

    // The order of these members matters. The engine is built with references to the globals and
    // the kernel and is given the reader's address, so it stands last: it is constructed after
    // them and destroyed before them.
    std::unique_ptr<KernelGlobals> globals;
    std::unique_ptr<VXDPatternRecallInfoReader> reader;
    BenchKernel kernel;
    std::unique_ptr<SequencerEngine> engine;
};
} // namespace

static void BM_SequencerBlock (benchmark::State& state)
{
    BusySequencer sequencer;
    for (auto _ : state)
        sequencer.Block();
    // The event count depends on what the engine posted, so reading it keeps the blocks' work from
    // being dropped.
    benchmark::DoNotOptimize (sequencer.kernel.events);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SequencerBlock);

static void BM_SequencerStepStartBlock (benchmark::State& state)
{
    // The setup is the same as for the average block, so the difference between the two results
    // comes from the restart before each block.
    BusySequencer sequencer;
    for (auto _ : state)
    {
        // A restart makes the block start step 0 and evaluate every lane.
        sequencer.engine->ResetFlags();
        sequencer.Block();
    }
    benchmark::DoNotOptimize (sequencer.kernel.events);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SequencerStepStartBlock);
