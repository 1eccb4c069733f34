/*
 * Sets up an engine, its globals, a pattern store and a fake kernel, and lets a test move time
 * forward one block per call. A test writes steps through Trig, Step or Header, starts the
 * transport with Play and calls RunBlocks, after which the kernel holds the notes with their block
 * numbers. RunBlock also logs the current step, and BlockStepBegan searches that log, so a note's
 * offset inside its step is its block minus the result.
 */
#pragma once

#include "FakeSequencerKernel.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/kernel/SequencerEngine.h"
#include "VXD/kernel/SequencerFeedback.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
/** One sequencer on a fake kernel and a real pattern store, driven block by
    block the way the kernel drives it: the transport step, then the reports. */
struct SequencerRig
{
    SequencerRig (double rate = 44100.0, float tempo = 120.0f)
        : globals (std::make_unique<KernelGlobals>()),
          reader (std::make_unique<VXDPatternRecallInfoReader>()),
          engine (std::make_unique<SequencerEngine> (*globals, kernel))
    {
        SetSampleRateConstants (*globals, rate);
        globals->tempo = tempo;
        kernel.Attach (engine.get());
        engine->BindPatternReader (reader.get());
        engine->BindParameterReader();
        stepOfBlock.reserve (1 << 18);
    }

    PatternStep& Step (int bank, int pattern, int track, int step)
    {
        return reader->GetPatternStore().GetStep (bank, pattern, track, step);
    }

    PatternHeader& Header (int bank, int pattern) { return reader->GetPatternStore().GetPattern (bank, pattern).header; }

    void Trig (int track, int step, uint8_t velocity, uint8_t accent = 0, uint8_t shift = 128, uint8_t repeat = 0, int bank = 0, int pattern = 0)
    {
        PatternStep& s = Step (bank, pattern, track, step);
        s.velocity = velocity;
        s.accent = accent;
        s.shift = shift;
        s.repeat = repeat;
    }

    void SetLaneEnabled (int track, int lane, bool on)
    {
        kernel.Preset (ParameterIds::laneEnable + ParameterIds::laneCount * track + lane, on ? 1.0f : 0.0f);
    }

    void Play() { kernel.SetParameter (ParameterIds::play, 1.0f); }
    void Pause() { kernel.SetParameter (ParameterIds::play, 2.0f); }
    void Stop() { kernel.SetParameter (ParameterIds::play, 0.0f); }

    SequencerFeedback::BlockReport RunBlock (bool quarterFlag = false, bool restartFlag = false)
    {
        engine->TransportStep (quarterFlag, restartFlag);
        const auto report = SequencerFeedback::Report (*engine, kernel);
        kernel.DrainClockQueue();
        // Logging ends at the reserved capacity, so push_back never reallocates and the
        // no-allocation test can run this method under its counter.
        if (stepOfBlock.size() < stepOfBlock.capacity())
            stepOfBlock.push_back (engine->GetCurrentStep());
        // Advances last, so that events of this block carry the same number as its entry in
        // stepOfBlock.
        ++kernel.block;
        return report;
    }

    void RunBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
            RunBlock();
    }

    /** The first block (counted from 0) in which the current step became `step`
        at or after block `from`; -1 when it never did. */
    int BlockStepBegan (int step, int from = 0) const
    {
        // With steps 0, 0, 1, 1 logged, step 1 began at block 2; from = 3 gives -1, as block 2
        // already held it.
        for (size_t b = (size_t) std::max (from, 0); b < stepOfBlock.size(); ++b)
            if (stepOfBlock[b] == step && (b == 0 || stepOfBlock[b - 1] != step))
                return (int) b;
        return -1;
    }

    // The engine is built from globals and kernel, so both must be declared before it.
    std::unique_ptr<KernelGlobals> globals;
    std::unique_ptr<VXDPatternRecallInfoReader> reader;
    FakeSequencerKernel kernel;
    std::unique_ptr<SequencerEngine> engine;
    std::vector<int> stepOfBlock;
};
} // namespace NORVELL_VEXEL
