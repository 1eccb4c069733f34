/*
 * Works out control names from ids: numbered runs are built by arithmetic, the rest come from
 * arrays indexed by the id minus the start of their run. An id out of range gives an empty string
 * before an array is read. The order of the arrays is tied to the ids, so moving an entry renames
 * controls.
 */
#include "ControlTables.h"

namespace NORVELL_STUDIO
{
namespace
{
juce::String Padded (const juce::String& name)
{
    // Cuts to eight characters but adds no blanks; filling up happens in GetNameSlot.
    return name.substring (0, ControlTables::nameLength);
}

const char* const otherSwitchNames[] = { "Bank A", "Bank B", "Bank C", "Bank D", "Right", "Left", "Select",
                                         "Solo", "Mute", "Filter", "Slicer", "Roller", "1-8/9-16", "Song",
                                         "Loop On", "Accent", "Erase", "Tap", "Play", "Stop", "Record",
                                         "WheelPrs", "LoopMvPs" };
const char* const otherKnobNames[] = { "TrackVol", "TrackPan", "TrckAux1", "TrckAux2", "TrackRes", "TrackCut",
                                       "WheelRot", "Mstr Vol", "Mstr Shu", "LoopMvRt", "LoopSize", "Tempo" };
const char* const padContextNames[] = { "Trig", "Press", "Mute", "Solo", "Select" };
const char* const touchPadRecordNames[] = { "Filter X", "Filter Y", "Slicer X", "Slicer Y", "Roller X", "Roller Y" };
} // namespace

juce::String ControlTables::GetSwitchName (int id)
{
    if (id < 0 || id >= switchCount)
        return {};
    if (id < 16)
        return Padded ("Seq " + juce::String (id + 1));
    if (id < 32)
        return Padded ("Ptrn " + juce::String (id - 15));
    // Ids 32 to 54 map to entries 0 to 22, so id 38, the select switch, reads entry 6, "Select".
    return Padded (otherSwitchNames[id - 32]);
}

juce::String ControlTables::GetKnobName (int id)
{
    if (id < 0 || id >= knobCount)
        return {};
    // Three knobs share a track number: id 7 gives 7 / 3 + 1 = 3 and 7 % 3 + 1 = 2, hence
    // "Trk3Knb2".
    if (id < firstTrackKnob)
        return Padded ("Trk" + juce::String (id / 3 + 1) + "Knb" + juce::String (id % 3 + 1));
    return Padded (otherKnobNames[id - firstTrackKnob]);
}

juce::String ControlTables::GetPadName (int id)
{
    return id >= 0 && id < padCount ? Padded ("Pad " + juce::String (id + 1)) : juce::String();
}

juce::String ControlTables::GetTouchPadName()
{
    return "TouchPad";
}

std::array<char, ControlTables::nameLength> ControlTables::GetNameSlot (const juce::String& name)
{
    std::array<char, nameLength> slot {};
    slot.fill (' ');
    const juce::String text = name.substring (0, nameLength);
    for (int i = 0; i < text.length(); ++i)
        slot[(size_t) i] = (char) (text[i] & 0x7f);
    // "Mute" becomes four letters, three blanks and a zero; an eight-character name fills the slot
    // and has no terminator, so the slot cannot be read as a C string.
    if (text.length() < nameLength)
        slot[nameLength - 1] = 0;
    return slot;
}

juce::String ControlTables::GetPadContextName (int context)
{
    // The bound is inclusive because "Select", at index 4, follows the four assignments.
    return context >= 0 && context <= padAssignments ? juce::String (padContextNames[context]) : juce::String();
}

juce::String ControlTables::GetTouchPadRecordName (int record)
{
    return record >= 0 && record < touchPadRecords ? juce::String (touchPadRecordNames[record]) : juce::String();
}

} // namespace NORVELL_STUDIO
