#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;
}

/** The browser window's pages, drawn by the browser's own content over a
    real instance: each page as a screen of its own and a review sheet of
    all (browser-sheet.png). `work` holds the generated sample the disk page
    shows. False when a picture could not be written. */
bool WriteBrowserSheet (NORVELL_VEXEL::VXDAudioProcessor& processor, const juce::File& work, const juce::File& screens,
                        const juce::File& sheets);
