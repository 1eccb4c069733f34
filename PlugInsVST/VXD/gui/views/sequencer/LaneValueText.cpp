/*
 * Builds a three-line text for one slot of a lane: drum and lane name, position, value. Make joins
 * the lines. ValueLine reads byte lanes through LaneTable::ToByte, so it shows the byte a value
 * converts to rather than the raw float.
 */
#include "LaneValueText.h"

#include "LaneTable.h"

#include "VXD/gui/views/common/DrumAbbreviations.h"
#include "VXD/modules/curves/ParameterCurves.h"

namespace NORVELL_VEXEL
{
juce::String LaneValueText::DrumName (int track, int drumKind)
{
    const juce::String abbreviation = drumKind >= 0 ? DrumAbbreviations::Get (drumKind) : juce::String();
    // Track 2 without an abbreviation reads "Drum 3".
    if (abbreviation.isEmpty())
        return "Drum " + juce::String (track + 1);
    return abbreviation;
}

juce::String LaneValueText::StepLine (int lane, int slot)
{
    const int slots = LaneTable::SlotsPerStep (lane);
    juce::String line = "Step " + juce::String (slot / slots + 1);
    // Slot 6 of a four-slot lane is step 2, quarter 3; in a byte lane it is step 7.
    if (slots == 4)
        line << "  Quarter " << juce::String (slot % slots + 1);
    return line;
}

bool LaneValueText::NeedsParameterText (int lane, float value) noexcept
{
    if (value < 0.0f || LaneTable::IsByteLane (lane))
        return false;
    // Mirrors the switch in ValueLine: a four-slot lane given its own case there has to be
    // excluded here too.
    return lane != LaneTable::volumeLane && lane != LaneTable::aux1Lane && lane != LaneTable::aux2Lane && lane != LaneTable::panLane;
}

juce::String LaneValueText::ValueLine (int lane, float v, const juce::String& parameterText)
{
    // Covers unset, which is -2.
    if (v < 0.0f)
        return "None";
    switch (lane)
    {
        case LaneTable::volumeLane:
        case LaneTable::aux1Lane:
        case LaneTable::aux2Lane:
            return juce::String ((int) MixerGainToDecibels (v)) + " db";
        case LaneTable::panLane:
            // 0.25 gives 0.5 left and 0.75 gives 0.5 right; only exactly 0.5 is centred.
            if (v < 0.5f)
                return juce::String (1.0f - 2.0f * v) + " left";
            if (v > 0.5f)
                return juce::String (2.0f * v - 1.0f) + " right";
            return "centred";
        case LaneTable::velocityLane:
            return juce::String ((int) LaneTable::ToByte (lane, v));
        case LaneTable::repeatLane:
        {
            const int repeats = LaneTable::ToByte (lane, v);
            return repeats == 1 ? juce::String ("1 repeat") : juce::String (repeats) + " repeats";
        }
        case LaneTable::stepPositionLane:
        {
            // The sequencer plays the byte's distance from 128, the grid, in 255ths of a step.
            const int offset = (int) LaneTable::ToByte (lane, v) - LaneTable::onTheGrid;
            if (offset == 0)
                return "On the grid";
            // Byte 153 is 25 past the grid: 2500 / 255 truncates to 9, shown as "+9 % of a step".
            // A negative number brings its own sign.
            return (offset > 0 ? "+" : "") + juce::String (offset * 100 / 255) + " % of a step";
        }
        default:
            return parameterText;
    }
}

juce::String LaneValueText::Make (const Input& in)
{
    return DrumName (in.track, in.drumKind) + " " + in.laneName + "\n" + StepLine (in.lane, in.slot) + "\n"
           + ValueLine (in.lane, in.value, in.parameterText);
}

} // namespace NORVELL_VEXEL
