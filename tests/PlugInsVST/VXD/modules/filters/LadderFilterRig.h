#pragma once

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vexel_test
{
/** Engine globals with the module library registered, a record with room for
    any filter's values, and one instance state of type `State` set up for its
    kind the way the state pools set one up. */
template <typename State>
struct ModuleRig
{
    std::unique_ptr<NORVELL_VEXEL::KernelGlobals> globals = std::make_unique<NORVELL_VEXEL::KernelGlobals>();
    NORVELL_VEXEL::ModuleDispatchTable dispatch;
    NORVELL_VEXEL::EngineFatalError errors;
    NORVELL_VEXEL::ModuleInstanceStorage<256> record;
    State state {};
    int kind;

    explicit ModuleRig (int moduleKind, double rate = 44100.0) : kind (moduleKind)
    {
        const auto* catalogue = &NORVELL_VEXEL::ModuleLibraryCatalogue::Get();
        globals->catalogue = catalogue;
        globals->dispatch = &dispatch;
        globals->fatalError = &errors;
        NORVELL_VEXEL::SetSampleRateConstants (*globals, rate);
        EXPECT_TRUE (NORVELL_VEXEL::ModuleLibrary::RegisterModuleKinds (dispatch, catalogue));
        state.Init (kind, globals.get());
    }

    NORVELL_VEXEL::ModuleStateWords Values() { return NORVELL_VEXEL::ModuleStateWords (record.header); }

    /** Runs the kind's SET handler, as the kernel applies an edit. */
    void Set (int column, int raw)
    {
        NORVELL_VEXEL::ParameterReport report;
        NORVELL_VEXEL::ModuleParameterHandlers::Set (kind, raw, column, report, Values(),
                                                     NORVELL_VEXEL::ModuleHandlerContext::FromGlobals (*globals));
    }

    int Init() { return NORVELL_VEXEL::ModuleInit (state, kind, &record.header, 0, *globals); }
};

/** A sine of `amplitude` at `hz`, continued block by block. */
struct SineSource
{
    double phase = 0.0;
    double step;
    float amplitude;

    SineSource (double hz, double rate, float level) : step (2.0 * M_PI * hz / rate), amplitude (level) {}

    void Fill (float* block, int frames = NORVELL_VEXEL::PortBuffer::blockFrames)
    {
        for (int i = 0; i < frames; ++i, phase += step)
            block[i] = amplitude * (float) std::sin (phase);
    }
};

/** Root mean square of a run of samples. */
inline double Rms (const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float s : samples)
        sum += (double) s * s;
    return samples.empty() ? 0.0 : std::sqrt (sum / (double) samples.size());
}

inline double Decibels (double ratio) { return 20.0 * std::log10 (ratio); }

/** The steady-state gain (dB) of a filter at `hz`: `runBlock` filters one
    block of input into one block of output. The first blocks settle the
    smoothing and the transient; the rest are measured. */
inline double SteadyGainDb (double hz, double rate, const std::function<void (const float*, float*)>& runBlock,
                            int settleBlocks = 600, int measureBlocks = 400)
{
    constexpr int frames = NORVELL_VEXEL::PortBuffer::blockFrames;
    SineSource sine (hz, rate, 0.05f);
    std::vector<float> in, out;
    float input[frames], output[frames];
    for (int block = 0; block < settleBlocks + measureBlocks; ++block)
    {
        sine.Fill (input);
        runBlock (input, output);
        if (block >= settleBlocks)
        {
            in.insert (in.end(), input, input + frames);
            out.insert (out.end(), output, output + frames);
        }
    }
    return Decibels (Rms (out) / Rms (in));
}

inline bool IsCleanSample (float x) { return std::isfinite (x) && std::fpclassify (x) != FP_SUBNORMAL; }

} // namespace vexel_test
