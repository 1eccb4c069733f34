#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The lane editor's bubble: the drum and lane ("SD Cutoff"), the step
    within the shown page (and its quarter for four-slot lanes), and the
    value as the lane means it: decibels for the levels and sends, left and
    right for the pan, the velocity, the repeats, the distance from the grid,
    or the followed parameter's own text. */
class LaneValueText
{
public:
    struct Input
    {
        int track = 0;
        int lane = 38;
        int slot = 0;
        float value = 0.0f;
        /** The drum kind of the track's "Drum" attribute, -1 without a kit. */
        int drumKind = -1;
        juce::String laneName;
        /** The followed parameter's text of the value, for the lanes that use it. */
        juce::String parameterText;
    };

    static juce::String DrumName (int track, int drumKind);
    static juce::String StepLine (int lane, int slot);
    static juce::String ValueLine (int lane, float value, const juce::String& parameterText);
    /** Whether ValueLine takes the parameter's text for this lane and value. */
    static bool NeedsParameterText (int lane, float value) noexcept;
    static juce::String Make (const Input& input);

    LaneValueText() = delete;
};

} // namespace NORVELL_VEXEL
