#pragma once

namespace NORVELL_VEXEL
{
/** What the jog wheel's mode buttons decide: their pictures per mode, where
    they take clicks and which picture they show in a state. */
class WheelModeButtonRules
{
public:
    enum Mode
    {
        project = 0,
        kit = 1,
        instrument = 2
    };
    /** Picture A (the button's size), B (on) and C (pressed, small model only). */
    struct Pictures
    {
        int a, b, c;
    };
    enum class Shown
    {
        none,
        a,
        b,
        c
    };

    static Pictures PicturesFor (int mode) noexcept
    {
        switch (mode)
        {
            case project: return { 292, 293, 294 };
            case kit: return { 289, 290, 291 };
            default: return { 286, 287, 288 };
        }
    }
    /** The full-size buttons also take a ring 10 pixels wide at their edge, around the jog wheel. */
    static bool InFullSizeRing (int x, int y, int width) noexcept
    {
        const int r = width / 2, half = width / 2;
        const int d = (x - half) * (x - half) + (y - half) * (y - half);
        return (r - 10) * (r - 10) <= d && d <= r * half;
    }
    static bool OpaqueEnough (int alpha, bool small) noexcept { return small ? alpha > 127 : alpha >= 127; }
    static Shown ShownPicture (bool small, bool on, bool over, bool pressed) noexcept
    {
        if (small)
            return pressed ? Shown::c : (on ? Shown::b : Shown::a);
        return on ? Shown::b : (over ? Shown::a : Shown::none);
    }
    /** The button a written jog-wheel mode lights; -1 switches all off (small model) or changes nothing (full size). */
    static int ModeLit (float value, bool small) noexcept
    {
        const int mode = (int) value;
        if (mode == kit || mode == instrument || (small && mode == project))
            return mode;
        return -1;
    }

    WheelModeButtonRules() = delete;
};

} // namespace NORVELL_VEXEL
