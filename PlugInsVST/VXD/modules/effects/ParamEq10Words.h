#pragma once

namespace NORVELL_VEXEL
{
/** The ParamEq10's (kind 99) DSP value block: ten linear band gains 0 to 2. */
namespace ParamEq10Words
{
    constexpr int lowShelfGain = 6;
    /** Band n (0 to 7) at words 7 to 14. */
    constexpr int Band (int n) { return 7 + n; }
    constexpr int bandCount = 8;
    constexpr int highShelfGain = 15;
    constexpr int dryWet = 16;
    constexpr int outGain = 17;

    constexpr int wordCount = 18;
} // namespace ParamEq10Words

} // namespace NORVELL_VEXEL
