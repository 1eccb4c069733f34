#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A text field that becomes a window of its own on the desktop while it
    has the keyboard focus, at the same place on the screen, and goes back
    into its parent, where it was, when it loses the focus: under most hosts
    a plug-in window's child never sees the keys typed into it. */
class HackedTextEditor1 : public juce::TextEditor
{
public:
    explicit HackedTextEditor1 (const juce::String& name = {}, juce::juce_wchar passwordCharacter = 0)
        : juce::TextEditor (name, passwordCharacter)
    {
    }

    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    bool reentered = false;
    juce::Component::SafePointer<juce::Component> savedParent;
    juce::Rectangle<int> savedBounds;
};

} // namespace NORVELL_VEXEL
