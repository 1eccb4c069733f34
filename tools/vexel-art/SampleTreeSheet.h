#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;
}

/** The sample-instrument tree editor (sound-designer mode) on the processor's
    project as it stands, every item opened, drawn by its own component: one
    PNG in the screens folder and a review sheet (sample-tree-sheet.png). */
bool WriteSampleTreeSheet (NORVELL_VEXEL::VXDAudioProcessor& processor, const juce::File& sheetsFolder, const juce::File& screensFolder);
