/*
 * Makes the mouse events of one gesture on one component. Press stores the point and time that the
 * later Drag and Release events carry as their start, so it has to come first.
 */
#include "MouseEvents.h"

namespace vexel_test
{
juce::MouseEvent MouseEvents::Make (juce::Point<float> at, int modifiers, bool dragged)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (modifiers),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, juce::Time::getCurrentTime(),
                             downAt, downTime, 1, dragged);
}

juce::MouseEvent MouseEvents::Press (float x, float y, int modifiers)
{
    downAt = { x, y };
    downTime = juce::Time::getCurrentTime();
    return Make (downAt, modifiers, false);
}

juce::MouseEvent MouseEvents::Drag (float x, float y, int modifiers) { return Make ({ x, y }, modifiers, true); }

juce::MouseEvent MouseEvents::Release (float x, float y, int modifiers)
{
    // As the toolkit does, a release still names the button let go.
    const bool moved = juce::Point<float> (x, y) != downAt;
    // A release exactly on the press point counts as a click; any other point marks the event as
    // dragged.
    return Make ({ x, y }, modifiers, moved);
}

juce::MouseEvent MouseEvents::Hover (float x, float y)
{
    // The start point moves along, so a hover shows no distance; the time stays that of the last
    // press.
    downAt = { x, y };
    return Make ({ x, y }, 0, false);
}

} // namespace vexel_test
