#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace NORVELL_VEXEL
{
/** The eight pictures of a picture button, in the order the button takes
    them: normal, hover, pressed, disabled, then the same four for the "on"
    state. A picture not given stays invalid (the button shows nothing for
    that state). Held by value: each is a counted reference to decoded
    pixels. */
struct SwitchButtonPictures
{
    static constexpr int count = vexel_resources::switchPictureStateCount;
    using State = vexel_resources::SwitchPictureState;

    std::array<juce::Image, count> pictures;

    const juce::Image& operator[] (State state) const noexcept { return pictures[(size_t) state]; }
    juce::Image& operator[] (State state) noexcept { return pictures[(size_t) state]; }
    const juce::Image& First() const noexcept { return pictures[0]; }

    /** The eight pictures of a toolbar button. */
    static SwitchButtonPictures ForToolbarButton (vexel_resources::ToolbarButton button);
    /** Pictures given for some states only: normal, pressed-on, and so on. */
    static SwitchButtonPictures Of (std::initializer_list<std::pair<State, juce::Image>> given);
};

} // namespace NORVELL_VEXEL
