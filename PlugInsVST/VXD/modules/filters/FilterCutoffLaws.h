#pragma once

#include <cstddef>
#include <array>

namespace NORVELL_VEXEL
{
/** Cutoff tables (Hz) of the filters, spread evenly over the normalised frequency. */
namespace FilterCutoffTables
{
    inline constexpr std::array<float, 11> cutoffA {
        8.3f, 8.8f, 15.5f, 38.1f, 76.4f, 227.1f, 470.1f, 1278.0f, 3040.0f, 10017.0f, 17070.0f };
    inline constexpr std::array<float, 13> cutoffB {
        13.9f, 39.02f, 62.2f, 125.0f, 235.0f, 451.0f, 814.0f, 1800.0f, 3259.559f, 6456.0f, 12186.85f, 16050.0f,
        16050.0f };
    inline constexpr std::array<float, 13> cutoffC {
        13.9f, 39.02f, 62.2f, 125.0f, 235.0f, 451.0f, 814.0f, 1800.0f, 3259.559f, 6456.0f, 12186.85f, 16050.0f,
        23050.0f };
    inline constexpr std::array<float, 7> cutoffD { 3.0f, 229.192f, 696.2393f, 1263.0f, 1701.0f, 2529.0f, 2914.0f };
    inline constexpr std::array<float, 11> stereoCutoff {
        20.0f, 50.0f, 91.0f, 181.0f, 413.0f, 917.0f, 2000.0f, 4000.0f, 7800.0f, 15000.0f, 30000.0f };
} // namespace FilterCutoffTables

/** The cutoff and resonance laws of the filter kinds, over plain values so that
    each filter module applies them to its own value block (its ComputeCutoff
    and ComputeResonance pass the fields named here). */
struct FilterCutoffLaws
{
    /** Voice filter cutoff in Hz from the normalised frequency x, the model
        ("tuning") and the filter type: model 2 over cutoff B, model 3 over the
        stereo table, model 7 by type (0 and 1 over cutoff C, 4 the exponential
        law, 6 over cutoff D, other types 0), every other model over cutoff A. */
    static float FilterCutoff (int model, int type, float x) noexcept;

    /** Stereo filter cutoff: the stereo table over x, 20 Hz to 30 kHz. */
    static float StereoFilterCutoff (float x) noexcept;

    /** Stereo filter resonance: x 2.5 for type 1, x 2.1 for types 3 and 5, x 2.45 otherwise. */
    static float StereoFilterResonance (int type, float resonance) noexcept;

    /** The two stereo laws applied to both parts of a dual stereo filter. */
    static void DualStereoFilterCutoffs (float x1, float x2, float out[2]) noexcept;
    static void DualStereoFilterResonances (int type1, float resonance1, int type2, float resonance2,
                                            float out[2]) noexcept;
};

} // namespace NORVELL_VEXEL
