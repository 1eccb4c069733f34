#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The layer mode combo's items: listed "Velocity", "Stacked", "Random",
    "Circular", "Threshold", each with the id of its stored mode + 1
    (0 random, 1 cycling, 2 stacked, 3 by velocity, 4 by threshold). */
namespace LayerModeChoice
{
    void Fill (juce::ComboBox& combo);
    constexpr int IdOfMode (int mode) noexcept { return mode >= 0 && mode <= 4 ? mode + 1 : 1; }
    constexpr int ModeOfId (int id) noexcept { return id >= 1 && id <= 5 ? id - 1 : 0; }
} // namespace LayerModeChoice

} // namespace NORVELL_VEXEL
