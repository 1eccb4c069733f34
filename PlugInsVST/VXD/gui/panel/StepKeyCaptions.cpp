/*
 * Chooses the caption over each step key from the model and link state, and maps three mode
 * parameters to the keys that indicate them.
 */
#include "StepKeyCaptions.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

juce::String StepKeyCaptions::Caption (int key, int model, int link)
{
    static const char* const captions[16] = { "Main",  "Pattern", "Song", "Prefs", "Studio", "Mixer", "Library", "",
                                              "Save",  "Redo",    "Undo", "",      "Tune",   "Metro", "",        "F.Velo" };
    if (key < 0 || key >= 16)
        return {};
    // Tune and Metro are on the keys of the controller that has them.
    if (key == tuneKey && ((model == 1 && link != linkSmall) || link == linkFullSize))
        return {};
    // The link state overrides the model. Model 0 shows Tune and hides Metro, but link 3 swaps
    // them; model 1 shows Metro and hides Tune, but link 1 swaps them.
    if (key == metronomeKey && ((model == 0 && link != linkFullSize) || link == linkSmall))
        return {};
    return captions[key];
}

int StepKeyCaptions::IndicatorKey (int id) noexcept
{
    switch (id)
    {
        case P::tuneMode: return tuneKey;
        case P::metronome: return metronomeKey;
        case P::fullVelocity: return fullVelocityKey;
        default: return -1;
    }
}

} // namespace NORVELL_VEXEL
