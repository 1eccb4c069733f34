#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The texts of a mixer strip: its labels, its effect buttons' names and
    its output routing. */
class MixerStripTexts
{
public:
    static constexpr int routingChoices = 16;

    /** The short name of a drum type number ("BD", "SD", ...); empty for 0
        and for any number outside the table, so a damaged attribute never
        reads past it. */
    static juce::String DrumShortName (int drumType);
    /** The short name from a track's "Drum" attribute text. */
    static juce::String DrumShortNameOf (const juce::String& attribute);
    /** Tracks show their number, returns "Return 1" / "Return 2", the master "Master". */
    static juce::String NumberText (int strip);
    /** The name label before the kit is known: empty for tracks, else as the number label. */
    static juce::String InitialNameText (int strip);
    /** "FX" on a strip of one slot, else "FX 1", "FX 2". */
    static juce::String EffectButtonName (int slotCount, int slot);
    /** "Master" for routing 0, else "Out " and the routing + 1. */
    static juce::String RoutingText (int routing);
    /** The routing a parameter value names: its integer part, kept to the choices. */
    static int RoutingOf (float value) noexcept;

    MixerStripTexts() = delete;
};

} // namespace NORVELL_VEXEL
