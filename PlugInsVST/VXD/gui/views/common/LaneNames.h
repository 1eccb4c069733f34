#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class NorvellPreset;

/** The names the views show for a track's lanes and drum: the lane's display
    name (the track's own names for its assignable knobs, the effects' knob
    names from the editor interface) and the drum kind of its "Drum"
    attribute. A view without a project, or with a preset that is not a
    project, names lanes by their defaults and has no drum kind (-1). */
class LaneNames
{
public:
    static juce::String Get (int lane, int track, const NorvellPreset* preset, NJGuiInterface* gui);
    static int DrumKind (int track, const NorvellPreset* preset);
    /** The track's "Drum" attribute as it is written, empty without a project. */
    static juce::String DrumText (int track, const NorvellPreset* preset);

    LaneNames() = delete;
};

} // namespace NORVELL_VEXEL
