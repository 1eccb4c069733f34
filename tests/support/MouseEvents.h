#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexel_test
{
/** Mouse events as the toolkit hands them to a component, for calling its
    handlers directly (no window needed): a press at a point, and a drag or
    release at another point of the same gesture. */
class MouseEvents
{
public:
    static constexpr auto left = juce::ModifierKeys::leftButtonModifier;
    static constexpr auto right = juce::ModifierKeys::rightButtonModifier;
    static constexpr auto ctrl = juce::ModifierKeys::ctrlModifier;

    explicit MouseEvents (juce::Component& component) : component (component) {}

    /** A press at (x, y) with the given modifier flags; later events count from it. */
    juce::MouseEvent Press (float x, float y, int modifiers = left);
    /** A move to (x, y) with the button (and the flags) still down, past the click threshold. */
    juce::MouseEvent Drag (float x, float y, int modifiers = left);
    /** The release at (x, y). */
    juce::MouseEvent Release (float x, float y, int modifiers = left);
    /** A move without a button, for enter and exit. */
    juce::MouseEvent Hover (float x, float y);

private:
    juce::MouseEvent Make (juce::Point<float> at, int modifiers, bool dragged);

    juce::Component& component;
    juce::Point<float> downAt;
    juce::Time downTime;
};

} // namespace vexel_test
