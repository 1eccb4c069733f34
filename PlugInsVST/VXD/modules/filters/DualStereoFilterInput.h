#pragma once

namespace NORVELL_VEXEL
{
/** The input of one dual stereo filter for one block: 32 frames of four lanes
    (unit 1 left, unit 1 right, unit 2 left, unit 2 right), frame by frame.
    The kernel keeps one per pair of tracks: track t adds its voices to half
    t mod 2 of input t / 2. */
struct DualStereoFilterInput
{
    static constexpr int frameCount = 32;
    static constexpr int laneCount = 4;
    static constexpr int halfCount = 2;

    alignas (16) float frames[frameCount][laneCount] {};

    void Clear() noexcept
    {
        for (auto& frame : frames)
            for (float& lane : frame)
                lane = 0.0f;
    }

    /** Adds one stereo block to half 0 (unit 1) or 1 (unit 2); another half is ignored. */
    void Add (int half, const float* left, const float* right) noexcept
    {
        if (half < 0 || half >= halfCount || left == nullptr || right == nullptr)
            return;
        for (int i = 0; i < frameCount; ++i)
        {
            frames[i][2 * half] += left[i];
            frames[i][2 * half + 1] += right[i];
        }
    }
};

} // namespace NORVELL_VEXEL
