/*
 * Turns a knob movement or a TAP click into one parameter write, and looks up section geometry and
 * captions per model. Nothing is stored: the caller passes in the current parameter values and
 * carries out the returned write. Any model other than 1 gets the full-size answers.
 */
#include "MainSectionRules.h"

#include "VXD/gui/widgets/ShortcutLabelPlacement.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

MainSectionRules::Write MainSectionRules::KnobTurned (float value, float last, float shiftMode, float nudge) noexcept
{
    // Shift mode works on the movement, not the position: from 0.5 to 0.6 with nudge 0 writes
    // about 0.024, so `last` must be the knob's previous value.
    if (IsShift (shiftMode))
        return { P::tempoNudge, nudge + (value - last) * nudgeScale, true };
    return { P::tempo, value, true };
}

MainSectionRules::Write MainSectionRules::TapClicked (float shiftMode, float metronome) noexcept
{
    // Any value other than 0 counts as on and is switched to 0.
    if (IsShift (shiftMode))
        return { P::metronome, metronome == 0.0f ? 1.0f : 0.0f, true };
    return { P::tapTempo, 1.0f, false };
}

juce::Rectangle<int> MainSectionRules::TransportBounds (int model) noexcept
{
    return model == 1 ? juce::Rectangle<int> (0, 50, 260, 102) : juce::Rectangle<int> (0, 0, 220, 95);
}

juce::Rectangle<int> MainSectionRules::TapBounds (int model) noexcept
{
    return model == 1 ? juce::Rectangle<int>() : juce::Rectangle<int> (220, 12, 53, 66);
}

juce::Point<int> MainSectionRules::TempoKnobAt (int model) noexcept
{
    return model == 1 ? juce::Point<int> (269, 37) : juce::Point<int> (275, 12);
}

MainSectionRules::Caption MainSectionRules::TempoCaption (int model) noexcept
{
    if (model == 1)
        return { "Push/Pull", ShortcutLabelPlacement::centred, ShortcutLabelPlacement::below, juce::Colour (99, 147, 195) };
    return { "Push/Pull", 197, -6, juce::Colours::transparentBlack };
}

std::optional<MainSectionRules::Caption> MainSectionRules::TapCaption (int model) noexcept
{
    if (model == 1)
        return std::nullopt;
    return Caption { "Metronome", 140, -6, juce::Colours::transparentBlack };
}

} // namespace NORVELL_VEXEL
