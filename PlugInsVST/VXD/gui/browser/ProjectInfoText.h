#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace NORVELL_VEXEL
{
/** The project page's information rows for a project, from its attributes. */
struct ProjectInfoText
{
    juce::String author, genre, bank, bpm;
    bool hasBpm = false;

    /** `attribute` gives a project attribute's text (empty when absent);
        `homeFolderName` stands in for a missing author. */
    static ProjectInfoText Of (const std::function<juce::String (const juce::String&)>& attribute,
                               const juce::String& homeFolderName);
};

} // namespace NORVELL_VEXEL
