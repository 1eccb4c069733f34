#pragma once

#include "VoiceDsp.h"

namespace NORVELL_VEXEL
{
struct VcaState;

/** One block of an amplifier between its two steps: what the block's values
    gave (the scaled input, the gain glide's ends, the pan ramps, the mix
    buffers) and, once the glides have run, the glide and the DC blocker
    sample by sample. */
struct VcaBlockJob
{
    VcaState* state = nullptr;
    alignas (16) float x[VoiceDsp::blockFrames];
    alignas (16) float gains[VoiceDsp::blockFrames];
    alignas (16) float dc[VoiceDsp::blockFrames];
    float startGain = 0.0f;
    float targetGain = 0.0f;
    /** The glide passes the denormal guard sample by sample (a gain below 1e-17). */
    bool guarded = true;
    float dcCoefficient = 0.0f;
    float dcComplement = 0.0f;
    float dcStart = 0.0f;
    float outputGain = 0.0f;
    float leftFrom = 0.0f, leftTo = 0.0f, rightFrom = 0.0f, rightTo = 0.0f;
    bool fadeOut = false;
    float* left = nullptr;
    float* right = nullptr;
};

} // namespace NORVELL_VEXEL
