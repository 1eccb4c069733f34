/*
 * Builds the text and the animation values of the about box. Each function works from its
 * arguments and keeps no state, so the caller holds the elapsed time and the pulse between calls.
 */
#include "AboutText.h"

#include "VersionStrings.h"

namespace NORVELL_VEXEL
{
juce::String AboutText::Information (const Controller& controller)
{
    juce::String text;
    text << "Vexel" << " " << GetVersionString() << "\nBuild " << GetBuildNumberString() << " (rev: " << GetRevisionString()
         << ")" << " 32 bit";
    if (controller.state == 1 || controller.state == 3)
        text << juce::String::formatted ("\nController Version: %i.%i.%i.%i", FirmwareByte (controller.firmware[0]),
                                         FirmwareByte (controller.firmware[1]), FirmwareByte (controller.firmware[2]),
                                         FirmwareByte (controller.firmware[3]));
    text << "\nBuild date: " << GetBuildDateString() << " " << GetBuildTimeString() << "\n";
    return text;
}

juce::StringArray AboutText::CreditLines()
{
    // Short lines: the credits show in the box's right-hand column.
    return { "VEXEL DRUM MACHINE", "", "Sound engine", "and sequencer", "", "Controller link", "", "Editor and art", "",
             "Factory kits", "", "Thanks to every", "drummer who", "tried it early", "", "Norvell" };
}

// The offset wraps only above heightLimit: with a limit of 300, an offset of 300 stays and 301
// becomes 1. A limit of 0 or less turns wrapping off.
int AboutText::ScrollOffset (int componentHeight, int64_t elapsedMs, int heightLimit) noexcept
{
    int offset = componentHeight + (int) ((elapsedMs + leadMs) / millisecondsPerPixel);
    if (heightLimit > 0 && offset > heightLimit)
        offset %= heightLimit;
    return offset;
}

// Counts down by pulseStep and restarts at 1.0 instead of returning zero.
float AboutText::NextPulse (float pulse) noexcept
{
    pulse -= pulseStep;
    return pulse <= 0.0f ? 1.0f : pulse;
}

} // namespace NORVELL_VEXEL
