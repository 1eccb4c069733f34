#pragma once

#include "LadderChannel.h"

namespace NORVELL_VEXEL
{
/** One channel of one block of a stereo ladder filter, as the lanes take it:
    the channel's state, its samples and what the block's samples share. */
struct StereoLadderJob
{
    LadderChannel* channel = nullptr;
    const float* in = nullptr;
    float* out = nullptr;
    const float* taps = nullptr;
    float previousW = 0.0f;
    float step = 0.0f;          // (W - W_prev) / 32
    float compensation = 0.0f;
    /** The resonance the channel moves to per sample; a channel whose
        resonance holds for the block gives its own resonance here. */
    float target = 0.0f;
    float level = 1.0f;
    float fade = 1.0f;          // the bypass fade at the block's start
    float resonance = 0.0f;     // the resonance at the block's start
    bool bypassed = false;
    /** The form that runs both channels of a filter: the fade and the two
        output terms pass the denormal guard and a fade under 1e-10 is 0. */
    bool guarded = false;
    /** The channel is at rest (every value +0) and its input all +0: its
        ladder stays so and gives one known value, and only the fade and the
        resonance move. */
    bool resting = false;
    /** Where Run leaves the fade and the resonance of the block's end (either may be null). */
    float* endFade = nullptr;
    float* endResonance = nullptr;
};

/** Runs ladder channels side by side, four to a vector and two vectors at a
    time, each lane with exactly the arithmetic of one channel run alone (the
    same operations in the same order, no contraction), so the output is the
    same to the bit whichever channels share a run. The recursion of a ladder
    is one long chain per sample; eight channels in flight fill the time one
    channel spends waiting on it. */
namespace StereoLadderLanes
{
/** Every job's 32 samples into its output, its channel's state and its end values. */
void Run (StereoLadderJob* jobs, int count) noexcept;
} // namespace StereoLadderLanes

} // namespace NORVELL_VEXEL
