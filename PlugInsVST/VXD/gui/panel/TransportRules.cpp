/*
 * Maps a transport state to its key lights, and the quantise value to a two-item menu and the
 * write that follows.
 */
#include "TransportRules.h"

namespace NORVELL_VEXEL
{
TransportRules::Keys TransportRules::KeysFor (int state) noexcept
{
    switch (state)
    {
        case stopped: return { true, false };
        case playing: return { false, true };
        case paused: return { false, std::nullopt };
        default: return { false, std::nullopt };
    }
}

MenuItems TransportRules::RecordMenu (float quantise)
{
    MenuItems menu;
    menu.Add (quantised, "Record quantized", quantise > 0.0f);
    menu.Add (unquantised, "Record unquantized", ! (quantise > 0.0f));
    return menu;
}

// Any value above zero counts as quantised, so choosing that item again at 0.5 keeps 0.5 instead
// of writing 1.
std::optional<float> TransportRules::RecordMenuWrite (int item, float quantise) noexcept
{
    const bool isQuantised = quantise > 0.0f;
    if (item == quantised && ! isQuantised)
        return 1.0f;
    if (item == unquantised && isQuantised)
        return 0.0f;
    return std::nullopt;
}

} // namespace NORVELL_VEXEL
