#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** "Pen", "Line", "Eraser", "Offset", "Smart" for tools 0 to 4, empty otherwise. */
juce::String GetLaneToolName (int tool);

} // namespace NORVELL_VEXEL
