#pragma once

namespace NORVELL_VEXEL
{
/** The two output channels an effect process writes: 32 samples each. Empty
    (both null) when the block is not to be rendered into. */
struct EffectOutputPair
{
    float* left = nullptr;
    float* right = nullptr;

    bool IsEmpty() const noexcept { return left == nullptr || right == nullptr; }
};

} // namespace NORVELL_VEXEL
