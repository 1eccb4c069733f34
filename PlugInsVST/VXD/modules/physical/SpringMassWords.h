#pragma once

namespace NORVELL_VEXEL
{
/** The SpringMass's (kind 83) DSP value block. The record format version sits
    in the header's byte 11. */
namespace SpringMassWords
{
    constexpr int inputIndex = 6;        ///< integer 0..4
    constexpr int outputIndex = 7;       ///< integer 0..4
    constexpr int inputGain = 8;
    constexpr int outputGain = 9;
    constexpr int globalDamping = 10;
    constexpr int globalStiffness = 11;
    constexpr int globalMass = 12;
    constexpr int nonlinearity = 13;
    constexpr int springCount = 6;
    constexpr int massCount = 5;
    constexpr int SpringType (int spring) noexcept { return 14 + spring; }      ///< integer 0..2
    constexpr int Mass (int mass) noexcept { return 20 + mass; }
    constexpr int SpringStiffness (int spring) noexcept { return 25 + spring; }

    constexpr int wordCount = 31;
} // namespace SpringMassWords

} // namespace NORVELL_VEXEL
