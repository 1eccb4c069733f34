#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What a node of the module graph and its box carry. */
struct ModuleNodeInfo
{
    juce::String name;
    int16_t instance = -1;
    /** The stored record's valid word; 0 for a module added from the menu. */
    int16_t validWord = 0;
    int inputCount = 0;
    int outputCount = 0;

    /** The info of an instance of the graph, named as the program names it. */
    static ModuleNodeInfo ForInstance (int instance, const juce::String& name, int validWord);
};

} // namespace NORVELL_VEXEL
