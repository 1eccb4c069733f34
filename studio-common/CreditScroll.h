#pragma once

#include <cstdint>

namespace NORVELL_STUDIO
{
/** How the about box's credits move: once shown, the band of the rendered
    credits that is visible starts at the component's height + 10 pixels and
    moves on by 10 pixels a second, wrapping at the credits' height + 180; a
    pulse runs from 1 down to 0 in steps of 0.025 a tick, then starts again. */
class CreditScroll
{
public:
    static constexpr int bandHeight = 180;
    static constexpr int tickMs = 30;
    static constexpr float pulseStep = 0.025f;

    /** The credits were laid out anew, `layoutHeight` pixels high. */
    void SetLayoutHeight (int layoutHeight) noexcept;
    /** Shown at `nowMs` in a component `componentHeight` pixels high. */
    void Start (int componentHeight, uint32_t nowMs) noexcept;
    /** One timer tick at `nowMs`. */
    void Tick (uint32_t nowMs) noexcept;

    int GetOffset() const noexcept { return offset; }
    int GetWrap() const noexcept { return wrap; }
    float GetPulse() const noexcept { return pulse; }

private:
    int height = 0;
    int offset = bandHeight;
    int wrap = bandHeight;
    uint32_t startMs = 0;
    float pulse = 1.0f;
};

} // namespace NORVELL_STUDIO
