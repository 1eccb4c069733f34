#pragma once

#include <array>
#include <functional>

namespace NORVELL_VEXEL
{
/** The offset tool's gesture: at the press it takes the lane's values of its
    range (the shown page, or the whole pattern when the automation tool
    applies to all 64 steps), each drag moves them by the distance dragged
    (the velocity lane scales them instead, so a velocity of 0 stays 0, and
    unset values stay unset), and the release writes them back clamped to 0
    to 1. Values are kept unclamped while dragging, so dragging back undoes. */
class LaneOffset
{
public:
    static constexpr int maxSteps = 64;
    static constexpr int maxSlots = 4;
    static constexpr float unset = -2.0f;

    using Reader = std::function<float (int step, int subStep)>;
    /** A shown slot's new display value. */
    using Shown = std::function<void (int slot, float value)>;
    using Writer = std::function<void (int step, int subStep, float value)>;

    /** Reads the range: steps 0-63 (`wholePattern`) or the page's 16. */
    void Begin (int y, int slotsPerStep, bool wholePattern, int page, bool velocityLane, const Reader& read);
    /** Moves every set value by (previous y - y) / height. */
    void Drag (int y, int height, const Shown& shown);
    /** Every set value, clamped; nothing after it until the next Begin. */
    void Finish (const Writer& write);

    bool IsActive() const noexcept { return active; }
    float GetCached (int step, int subStep) const noexcept { return cache[(size_t) (step * maxSlots + subStep)]; }

private:
    std::array<float, maxSteps * maxSlots> cache {};
    int previousY = 0;
    int slots = 1;
    int firstStep = 0;
    int stepCount = 0;
    int page = 0;
    bool velocity = false;
    bool active = false;
};

} // namespace NORVELL_VEXEL
