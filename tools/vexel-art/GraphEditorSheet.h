#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;
}

/** The module-graph editor on a factory drum's program and each module
    kind's window, drawn by their own components: one PNG per state in the
    screens folder and a review sheet of all (graph-editor-sheet.png). */
bool WriteGraphEditorSheet (NORVELL_VEXEL::VXDAudioProcessor& processor, const juce::File& sheetsFolder, const juce::File& screensFolder);
