#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace NORVELL_STUDIO
{
/** The controls of the full-size controller as the template knows them: the
    counts, the 8-character names, which switches select a context, how many
    records each control has and what its contexts are called. */
class ControlTables
{
public:
    static constexpr int switchCount = 55;
    static constexpr int knobCount = 36;
    static constexpr int padCount = 8;
    static constexpr int nameLength = 8;

    static constexpr int trackKnobCount = 6;
    static constexpr int firstTrackKnob = 24;
    static constexpr int trackContexts = 8;
    static constexpr int padAssignments = 4;
    static constexpr int touchPadRecords = 6;
    /** The group header's id byte of the touch pad. */
    static constexpr int touchPadGroupId = 9;

    // The context-selector switches.
    static constexpr int selectSwitch = 38;
    static constexpr int soloSwitch = 39;
    static constexpr int muteSwitch = 40;
    static constexpr int filterSwitch = 41;
    static constexpr int slicerSwitch = 42;
    static constexpr int rollerSwitch = 43;

    static bool IsContextSelector (int switchId) noexcept { return switchId >= selectSwitch && switchId <= rollerSwitch; }
    static bool IsTrackKnob (int knobId) noexcept { return knobId >= firstTrackKnob && knobId < firstTrackKnob + trackKnobCount; }
    static int GetKnobRecordCount (int knobId) noexcept { return IsTrackKnob (knobId) ? trackContexts : 1; }

    /** The names, at most 8 characters. */
    static juce::String GetSwitchName (int id);
    static juce::String GetKnobName (int id);
    static juce::String GetPadName (int id);
    static juce::String GetTouchPadName();

    /** The pads' contexts: "Trig", "Press", "Mute", "Solo", "Select". */
    static juce::String GetPadContextName (int context);
    /** The touch pad's records: "Filter X", "Filter Y", "Slicer X", ... */
    static juce::String GetTouchPadRecordName (int record);

    /** A name as stored in its 8-byte slot: the 8 characters of a name that
        long, else the name padded with blanks to 7 and a zero byte ("Seq 1",
        two blanks, zero). */
    static std::array<char, nameLength> GetNameSlot (const juce::String& name);

    ControlTables() = delete;
};

} // namespace NORVELL_STUDIO
