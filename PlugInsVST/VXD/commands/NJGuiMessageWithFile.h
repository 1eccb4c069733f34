#pragma once

#include "NJGuiMessage.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** A GUI message that also carries a file (a sample, or a folder of samples). */
class NJGuiMessageWithFile : public NJGuiMessage
{
public:
    NJGuiMessageWithFile (const juce::File& messageFile, uint32_t numInts, uint32_t numValues)
        : NJGuiMessage (numInts, numValues), file (messageFile)
    {
    }

    const juce::File& GetFile() const noexcept { return file; }

private:
    juce::File file;
};

} // namespace NORVELL_VEXEL
