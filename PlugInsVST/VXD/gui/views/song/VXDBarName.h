#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A bar number of the song chain; a press, drag or release on it is the chain view's. */
class VXDBarName : public juce::Label
{
public:
    VXDBarName (const juce::String& name, const juce::String& text) : juce::Label (name, text) {}

    void mouseDown (const juce::MouseEvent& e) override { Pass (e, &juce::Component::mouseDown); }
    void mouseDrag (const juce::MouseEvent& e) override { Pass (e, &juce::Component::mouseDrag); }
    void mouseUp (const juce::MouseEvent& e) override { Pass (e, &juce::Component::mouseUp); }

private:
    void Pass (const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&))
    {
        if (auto* parent = getParentComponent())
            (parent->*handler) (e.getEventRelativeTo (parent));
    }
};

} // namespace NORVELL_VEXEL
