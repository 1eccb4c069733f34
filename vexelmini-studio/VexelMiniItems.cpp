/*
 * Sorts the item ids into groups with plain range checks and builds a name from the group an id
 * falls in. Numbered groups count from 1, and the ids between them take their names from a fixed
 * table.
 */
#include "VexelMiniItems.h"

namespace NORVELL_MINI
{
namespace
{
const char* const fixedNames[] = {
    "Bank", "Pattern", "Seq", "Tune", "Select", "1-8 9-16", "Mute", "Solo", "Record", "Stop", "Play", "Loop", "Copy", "Erase",
    "Global Filter", "Global Slicer", "Global Roller", "Instr Filter", "Send 1/2", "Pan Level", "<<", ">>", "Instr", "Kit",
    "Proj", "1-16", "17-32", "33-48", "49-64", "Vexel  Mode", "MIDI Mode", "Volume", "Tempo", "Param1", "Param2", "Param3",
    "Divide", "Move", "Wheel", "Move Click", "Wheel Click", "TouchPadTouch", "TouchPadY", "TouchPadX",
};
// The table must hold exactly firstPad - firstFixed = 44 names, or the lookup in GetName() would
// shift or run past its end.
constexpr int firstFixed = 16;
constexpr int firstPad = 60;
constexpr int firstInstrument = 68;
} // namespace

bool VexelMiniItems::IsConfigurableItem (int id) noexcept
{
    return (id >= 0 && id <= 40) || (id >= 47 && id <= 67);
}

bool VexelMiniItems::HasDefaults (int id) noexcept
{
    // Leaves out 55 and 56, although both are configurable.
    return (id >= 0 && id <= 54) || (id >= 57 && id < itemCount);
}

juce::String VexelMiniItems::GetName (int id)
{
    if (id >= 0 && id < firstFixed)
        return "Seq" + juce::String (id + 1);
    // Id 53 reads entry 37, "Move".
    if (id >= firstFixed && id < firstPad)
        return fixedNames[id - firstFixed];
    // Id 60 gives "Pad1" and 67 gives "Pad8".
    if (id >= firstPad && id < firstInstrument)
        return "Pad" + juce::String (id - firstPad + 1);
    if (id >= firstInstrument && id < itemCount)
        return "Instru" + juce::String (id - firstInstrument + 1);
    return {};
}

} // namespace NORVELL_MINI
