/*
 * Looks up controller names in a sparse table and builds the full 128-line list from it. Fill asks
 * GetName for each number from 0 to 127, and GetName falls back to "Undefined" where the table has
 * no entry, so gaps need no rows of their own.
 */
#include "ControllerNameList.h"

#include <map>

namespace NORVELL_STUDIO
{
namespace
{
const std::map<int, const char*>& Names()
{
    // A function-local static is built once, on the first call, even when several threads arrive
    // together, and later calls share it. The values point to string literals, which live as long
    // as the program.
    static const std::map<int, const char*> names = {
        { 0, "Bank Select MSB" }, { 1, "Modulation Wheel" }, { 2, "Breath Controller" }, { 4, "Foot Controller" },
        { 5, "Portamento Time" }, { 6, "Data Entry MSB" }, { 7, "Channel Volume" }, { 8, "Balance" }, { 10, "Pan" },
        { 11, "Expression Controller" }, { 12, "Effect Control 1" }, { 13, "Effect Control 2" },
        { 16, "General Purpose Controller 1" }, { 17, "General Purpose Controller 2" }, { 18, "General Purpose Controller 3" },
        { 19, "General Purpose Controller 4" }, { 32, "Bank Select LSB" }, { 33, "Modulation Wheel LSB" },
        { 34, "Breath Controller LSB" }, { 36, "Foot Controller LSB" }, { 37, "Portamento Time LSB" }, { 38, "Data Entry LSB" },
        { 39, "Channel Volume LSB" }, { 40, "Balance LSB" }, { 42, "Pan LSB" }, { 43, "Expression Controller LSB" },
        { 44, "Effect Control 1 LSB" }, { 45, "Effect Control 2 LSB" }, { 48, "General Purpose Controller 1 LSB" },
        { 49, "General Purpose Controller 2 LSB" }, { 50, "General Purpose Controller 3 LSB" }, { 51, "General Purpose Controller 4 LSB" },
        { 64, "Sustain" }, { 65, "Portamento On/Off" }, { 66, "Sostenuto On/Off" }, { 67, "Soft Pedal On/Off" },
        { 68, "Legato FootControl" }, { 69, "Hold 2" }, { 70, "Sound Variation" }, { 71, "Timbre/Harmonic Intens." },
        { 72, "Release Time" }, { 73, "Attack Time" }, { 74, "Brightness" }, { 75, "Decay Time" }, { 76, "Vibrato Rate" },
        { 77, "Vibrato Depth" }, { 78, "Vibrato Delay" }, { 79, "Sound Controller 10" }, { 80, "General Purpose Controller 5" },
        { 81, "General Purpose Controller 6" }, { 82, "General Purpose Controller 7" }, { 83, "General Purpose Controller 8" },
        { 84, "Portamento Control" }, { 91, "Reverb Send Level" }, { 92, "Tremolo Depth" }, { 93, "Chorus Send Level" },
        { 94, "Celeste Depth" }, { 95, "Phaser Depth" }, { 96, "Data Increment" }, { 97, "Data Decrement" },
        { 98, "NRPN - LSB" }, { 99, "NRPN - MSB" }, { 100, "RPN - LSB" }, { 101, "RPN - MSB" }, { 120, "All Sound Off" },
        { 121, "Reset All Controllers" }, { 122, "Local Control On/Off" }, { 123, "All Notes Off" }, { 124, "Omni Mode Off" },
        { 125, "Omni Mode On" }, { 126, "Mono Mode On" }, { 127, "Poly Mode On" },
    };
    return names;
}
} // namespace

juce::String ControllerNameList::GetName (int controller)
{
    const auto& names = Names();
    const auto found = names.find (controller);
    // Numbers need no range check: 3, -1 and 200 are all absent from the table and give
    // "Undefined".
    return found != names.end() ? juce::String (found->second) : juce::String ("Undefined");
}

void ControllerNameList::Fill (juce::StringArray& list)
{
    list.clear();
    // Unnamed numbers get a line too, so a line's index equals its controller number: index 7
    // holds "7 - Channel Volume" and index 3 holds "3 - Undefined". Skipping the unnamed ones
    // would break that match.
    for (int n = 0; n < 128; ++n)
        list.add (juce::String (n) + " - " + GetName (n));
}

} // namespace NORVELL_STUDIO
