#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The second functions printed over the controller's step keys (shown
    with the help overlay), and the three keys whose caption doubles as an
    indicator of a mode: Tune (3836), Metro (3153) and F.Velo (3835). */
class StepKeyCaptions
{
public:
    static constexpr int tuneKey = 12, metronomeKey = 13, fullVelocityKey = 15;
    /** Link states that leave out one of the two shared captions. */
    static constexpr int linkSmall = 1, linkFullSize = 3;

    /** Key i's caption for controller model `model` and link state `link`. */
    static juce::String Caption (int key, int model, int link);
    /** The key whose indicator shows parameter `id`, or -1. */
    static int IndicatorKey (int id) noexcept;

    StepKeyCaptions() = delete;
};

} // namespace NORVELL_VEXEL
