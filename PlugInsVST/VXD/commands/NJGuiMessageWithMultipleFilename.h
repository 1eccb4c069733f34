#pragma once

#include "NJGuiMessage.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** A GUI message that also carries full file paths (slices, an export target). */
class NJGuiMessageWithMultipleFilename : public NJGuiMessage
{
public:
    NJGuiMessageWithMultipleFilename (const juce::StringArray& paths, uint32_t numInts, uint32_t numValues)
        : NJGuiMessage (numInts, numValues), fileNames (paths)
    {
    }

    const juce::StringArray& GetFileNames() const noexcept { return fileNames; }

private:
    juce::StringArray fileNames;
};

} // namespace NORVELL_VEXEL
