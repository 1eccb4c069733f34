/*
 * Ties six encoders to their parameters by one table row each, in the order of the enum, so rows
 * and enum must change together.
 */
#include "InstrumentEditBindings.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
struct Row
{
    int parameter, motion, mirror, x;
};

// In encoder order: Volume, Pan, Aux1, Aux2, Cutoff, Reso.
constexpr Row rows[InstrumentEditBindings::encoderCount] = {
    { 39, 3219, 3117, 326 }, { 57, 3235, 3118, 262 }, { 73, 3251, 3121, 134 },
    { 89, 3267, 3122, 198 }, { 191, 3187, 3119, 6 },  { 207, 3203, 3120, 70 },
};
constexpr int encoderY = 23;
constexpr int trackCount = 16;
} // namespace

std::optional<InstrumentEditBindings::Binding> InstrumentEditBindings::For (Encoder encoder, int drum) noexcept
{
    if (drum < 0 || drum >= trackCount || encoder < 0 || encoder >= encoderCount)
        return std::nullopt;
    // Each row holds the ids for drum 0, and the drums follow one by one: cutoff on drum 3 gives
    // parameter 194 and motion 3190.
    return Binding { rows[encoder].parameter + drum, rows[encoder].motion + drum };
}

int InstrumentEditBindings::DrumOf (float selectedDrumValue) noexcept
{
    // Scales 0 to 1 onto drums 0 to 15 and rounds: 0.2 gives 3.5, so drum 3. A value of -1 ends as
    // byte 242, which For rejects.
    const double drum = std::clamp ((double) selectedDrumValue * 15.0 + 0.5, -1.0e6, 1.0e6);
    return std::isfinite (drum) ? (int) (uint8_t) (int) drum : 0;
}

int InstrumentEditBindings::MirrorOf (Encoder encoder) noexcept { return rows[encoder].mirror; }

int InstrumentEditBindings::EncoderShowing (int mirrorId) noexcept
{
    for (int e = 0; e < encoderCount; ++e)
        if (rows[e].mirror == mirrorId)
            return e;
    return -1;
}

juce::Point<int> InstrumentEditBindings::TopLeft (Encoder encoder) noexcept { return { rows[encoder].x, encoderY }; }

} // namespace NORVELL_VEXEL
