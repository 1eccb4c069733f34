#pragma once

#include <array>
#include <cstddef>

namespace NORVELL_VEXEL
{
/** The start and end lines of a waveform as the mouse moves them: four
    handles (0 and 1 the start line's bottom and top, 2 and 3 the end
    line's top and bottom), each at x 0..1 of the usable width. A line never
    reaches or passes the other; what a drag moved is reported once the
    mouse is released, in sample terms (reversed waveforms mirror it). */
class WaveformHandles
{
public:
    static constexpr int handleCount = 4;
    static constexpr int margin = 4;
    static constexpr int none = -1;
    /** A marker the drag did not move. */
    static constexpr float unchanged = -1.0f;

    using Markers = std::array<float, handleCount>;

    WaveformHandles() { Reset(); }

    /** Handles at their start places: the whole sample. */
    void Reset() noexcept;
    /** Sample start a and b, end c and d (fractions); an end d of 0 means the whole sample. */
    void SetMarkers (float a, float b, float c, float d) noexcept;
    void SetReversed (bool on) noexcept { reversed = on; }
    bool IsReversed() const noexcept { return reversed; }

    float GetPosition (int handle) const noexcept { return positions[(size_t) handle]; }
    /** 1 for the bottom handles (0 and 3), 0 for the top ones. */
    static float GetHeightPosition (int handle) noexcept { return handle == 0 || handle == 3 ? 1.0f : 0.0f; }
    static int Partner (int handle) noexcept { return handle ^ 1; }

    /** The last handle whose square lies under x of a waveform `width` wide, or none. */
    int HandleAt (int x, int width) const noexcept;
    /** One drag step of `handle` to mouse x; false when the step was refused (or no handle). */
    bool Drag (int handle, int x, int width) noexcept;
    bool AnyMoved() const noexcept;
    /** What the last drag step moved, in sample terms; unchanged for the rest. */
    Markers Reported() const noexcept;

private:
    std::array<float, handleCount> positions {};
    std::array<bool, handleCount> moved {};
    bool reversed = false;
};

} // namespace NORVELL_VEXEL
