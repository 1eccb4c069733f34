#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;
}

/** The library screen of a real instance's editor, drawn by its own
    components in its states (as opened, a project and drum chosen, the user
    projects switched off, a progress running, its two panels open): each as
    a screen of its own and a review sheet of all (library-sheet.png). False
    when a picture could not be written. */
bool WriteLibrarySheet (NORVELL_VEXEL::VXDAudioProcessor& processor, const juce::File& screens, const juce::File& sheets);
