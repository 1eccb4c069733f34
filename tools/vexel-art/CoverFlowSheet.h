#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class VXDAudioProcessor;
}

/** The library's cover flow, drawn by its own component and its OpenGL
    view on the sheet tool's display, with the instance's library projects
    (their author pictures) as covers: at rest on the first, moved to the
    third (LOAD offered), the loaded project (EDIT) and empty. Each state is
    a screen of its own and a review sheet of all (coverflow-sheet.png).
    Without a GL context it writes nothing and says so; false when a
    picture could not be written. */
bool WriteCoverFlowSheet (NORVELL_VEXEL::VXDAudioProcessor& processor, const juce::File& screens, const juce::File& sheets);
