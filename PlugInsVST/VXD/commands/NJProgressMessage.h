#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace NORVELL_VEXEL
{
class NJGuiMessage;

/** The progress message (type 40) of loads, saves, imports and exports: a
    status text and the fraction done, carried in one place only, integer 0,
    as the float's bits. A fraction of -1 ends the display. */
class NJProgressMessage
{
public:
    static constexpr float finished = -1.0f;

    static std::unique_ptr<NJGuiMessage> Create (const juce::String& status, float fraction);

    /** The text and fraction of a progress message; false for a null
        message, one of another class or one without the integer. A message
        without a text reads as an empty one. */
    static bool Read (const NJGuiMessage* message, juce::String& status, float& fraction);

    NJProgressMessage() = delete;
};

} // namespace NORVELL_VEXEL
