#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_STUDIO
{
/** The "Message Number" texts of controllers: "0 - Bank Select MSB" to
    "127 - Poly Mode On", the number, a dash and the controller's name
    ("Undefined" for the numbers MIDI leaves open). */
class ControllerNameList
{
public:
    static void Fill (juce::StringArray& list);
    static juce::String GetName (int controller);

    ControllerNameList() = delete;
};

} // namespace NORVELL_STUDIO
