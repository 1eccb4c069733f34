#pragma once

#include "FactoryProjectDesign.h"

#include <juce_core/juce_core.h>

namespace vexel_tools
{
/** Writes a factory project as the plug-in stores projects: the design goes
    into the storage layer's own objects (the instance's parameter store, its
    chunk manager with the sixteen track programs, the pattern store and the
    project's global records, and a project preset with its attributes), and
    the preset saves itself as <bank folder>/<name>/<name>.dat, its generated
    samples in <name>/Samples beside it. */
class FactoryProjectWriter
{
public:
    static constexpr const char* sampleFolderName = "Samples";

    /** False, with `error` set, when a design does not fit the slots it names
        or a file cannot be written. */
    static bool Write (const FactoryProjectDesign& design, const juce::File& bankFolder, juce::String& error);

    FactoryProjectWriter() = delete;
};

} // namespace vexel_tools
