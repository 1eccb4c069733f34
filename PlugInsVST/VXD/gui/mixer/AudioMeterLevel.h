#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A level meter's law: a level in dB shows as (dB + 90) / 114 of the bar;
    a higher level jumps up at once, and the bar then falls back a tenth of
    its length every tick until it is empty. */
class AudioMeterLevel
{
public:
    static constexpr float floorDb = -90.0f;
    static constexpr float rangeDb = 114.0f;
    static constexpr float fallStep = 0.1f;

    /** -1 until the first level: nothing is drawn. */
    float GetLevel() const noexcept { return level; }
    /** The fraction of the bar a level in dB fills, 0 to 1. */
    static float Fraction (int8_t db) noexcept;
    /** True when the shown level changed. */
    bool SetLevelDb (int8_t db) noexcept;
    /** One tick of the fall; true when the shown level changed. */
    bool Decay() noexcept;

private:
    float level = -1.0f;
    float step = fallStep;
    int holdTicks = -1;
};

} // namespace NORVELL_VEXEL
