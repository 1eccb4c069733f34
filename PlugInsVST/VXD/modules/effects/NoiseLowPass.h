#pragma once

namespace NORVELL_VEXEL
{
/** The two-pole low-pass through which the chorus and the phaser smooth white
    noise into a random modulation: with K = 1 / tan (pi fc T) and
    l = 1 / (8 K + 1 + K^2),
    y = l (u + 2 u1 + u2) - 2 l (1 - K^2) y1 - l (1 - 8 K + K^2) y2. */
struct NoiseLowPass
{
    float u1 = 0.0f, u2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;

    float Step (float u, float k) noexcept
    {
        const float l = 1.0f / (8.0f * k + 1.0f + k * k);
        const float y = 2.0f * l * u1 + l * u + l * u2 - 2.0f * l * (1.0f - k * k) * y1 - (1.0f - 8.0f * k + k * k) * l * y2;
        u2 = u1;
        u1 = u;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace NORVELL_VEXEL
