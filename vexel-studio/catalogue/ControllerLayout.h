#pragma once

// Where each control of the full-size controller lies on its 600 x 458
// picture: the picture tool draws the controls there and the picture's
// buttons are laid over the same boxes, so both agree by construction.
// Plain data, no toolkit.
namespace vexel_studio_resources
{
struct ControlBox
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int CentreX() const noexcept { return x + width / 2; }
    int CentreY() const noexcept { return y + height / 2; }
    bool operator== (const ControlBox&) const = default;
};

namespace ControllerLayout
{
    constexpr int pictureWidth = 600;
    constexpr int pictureHeight = 458;
    constexpr int switchCount = 55;
    constexpr int knobCount = 36;
    constexpr int padCount = 8;

    /** The box of switch 0..54, knob 0..35, pad 0..7; an empty box out of range. */
    ControlBox Switch (int id) noexcept;
    ControlBox Knob (int id) noexcept;
    ControlBox Pad (int id) noexcept;
    ControlBox TouchPad() noexcept;
} // namespace ControllerLayout

} // namespace vexel_studio_resources
