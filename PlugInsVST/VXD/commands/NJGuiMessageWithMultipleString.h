#pragma once

#include "NJGuiMessage.h"

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** A GUI message that also carries texts (a status line, sequencer names). */
class NJGuiMessageWithMultipleString : public NJGuiMessage
{
public:
    NJGuiMessageWithMultipleString (const juce::StringArray& messageStrings, uint32_t numInts, uint32_t numValues)
        : NJGuiMessage (numInts, numValues), strings (messageStrings)
    {
    }

    const juce::StringArray& GetStrings() const noexcept { return strings; }

private:
    juce::StringArray strings;
};

} // namespace NORVELL_VEXEL
