/*
 * Looks up a tool's name in a fixed table, with a range check guarding the index.
 */
#include "LaneToolNames.h"

namespace NORVELL_VEXEL
{
juce::String GetLaneToolName (int tool)
{
    static constexpr const char* names[5] = { "Pen", "Line", "Eraser", "Offset", "Smart" };
    return tool >= 0 && tool < 5 ? juce::String (names[tool]) : juce::String();
}

} // namespace NORVELL_VEXEL
