#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace NORVELL_VEXEL
{
/** A project name no preset of the library has: the name itself when free,
    else the name with "_1", "_2", ... counted up until free; an empty name
    starts from "New Project" and always takes a number ("New Project_1").
    `isTaken` answers whether a library preset has the name. */
class UniquePresetName
{
public:
    static constexpr const char* newProjectName = "New Project";
    /** Past this many tries the count gives up and returns the last one tried. */
    static constexpr int maxTries = 100000;

    static juce::String Make (const juce::String& name, const std::function<bool (const juce::String&)>& isTaken);

    UniquePresetName() = delete;
};

} // namespace NORVELL_VEXEL
