#pragma once

#include "../filters/LadderFilterRig.h"

#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vexel_test
{
/** One effect instance as an effect slot runs it: its state from ModuleRig,
    two output buffers bound to its ports, and a block runner that feeds the
    kind's effect process through the dispatcher. */
template <typename State>
struct EffectRig : ModuleRig<State>
{
    static constexpr int frames = NORVELL_VEXEL::PortBuffer::blockFrames;

    NORVELL_VEXEL::PortBuffer inLeft { NORVELL_VEXEL::PortBuffer::layoutBlock };
    NORVELL_VEXEL::PortBuffer inRight { NORVELL_VEXEL::PortBuffer::layoutBlock };
    NORVELL_VEXEL::PortBuffer outLeft { NORVELL_VEXEL::PortBuffer::layoutBlock };
    NORVELL_VEXEL::PortBuffer outRight { NORVELL_VEXEL::PortBuffer::layoutBlock };

    explicit EffectRig (int kind, double rate = 44100.0) : ModuleRig<State> (kind, rate)
    {
        this->state.SetOutput (0, &outLeft);
        this->state.SetOutput (1, &outRight);
    }

    /** One block from these inputs (null: silence). */
    void Run (const float* left, const float* right)
    {
        const float* l = left != nullptr ? left : NORVELL_VEXEL::SilentSamples();
        const float* r = right != nullptr ? right : NORVELL_VEXEL::SilentSamples();
        std::copy (l, l + frames, inLeft.values);
        std::copy (r, r + frames, inRight.values);
        NORVELL_VEXEL::PortBuffer* inputs[] { &inLeft, &inRight };
        NORVELL_VEXEL::ModuleDispatch::ProcessEffect (this->state, inputs, frames);
    }

    /** `blocks` blocks of a source (called per block with the two inputs to fill);
        the outputs, channel by channel. */
    std::vector<float> Render (int blocks, const std::function<void (float*, float*)>& source, std::vector<float>* right = nullptr)
    {
        std::vector<float> left;
        float l[frames], r[frames];
        for (int b = 0; b < blocks; ++b)
        {
            source (l, r);
            Run (l, r);
            left.insert (left.end(), outLeft.values, outLeft.values + frames);
            if (right != nullptr)
                right->insert (right->end(), outRight.values, outRight.values + frames);
        }
        return left;
    }
};

/** The engine's own white noise at full scale, the same run every time. */
struct NoiseSource
{
    uint32_t state = 12345u;
    float level = 1.0f;

    float Next()
    {
        state = state * 196314165u + 907633515u;
        return level * (float) (int32_t) state * 4.656613e-10f;
    }
    void Fill (float* block, int frames = NORVELL_VEXEL::PortBuffer::blockFrames)
    {
        for (int i = 0; i < frames; ++i)
            block[i] = Next();
    }
};

inline bool AllFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
}

inline float PeakOf (const std::vector<float>& samples, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max (peak, std::fabs (samples[i]));
    return peak;
}

} // namespace vexel_test
