/*
 * Moves the field between its parent and the desktop as the keyboard focus comes and goes, the
 * gain saving the parent and bounds that the loss restores.
 */
#include "HackedTextEditor1.h"

namespace NORVELL_VEXEL
{
void HackedTextEditor1::focusGained (FocusChangeType cause)
{
    // Moving to the desktop and grabbing the focus can change the focus again; the flag makes such
    // nested calls return.
    if (reentered)
        return;
    juce::TextEditor::focusGained (cause);
    if (isOnDesktop() || getParentComponent() == nullptr)
        return;
    savedParent = getParentComponent();
    savedBounds = getBounds();
    // Read while still a child, because addToDesktop detaches the field from its parent.
    const juce::Rectangle<int> onScreen = getScreenBounds();
    reentered = true;
    addToDesktop (0, nullptr);
    setBounds (onScreen);
    grabKeyboardFocus();
    reentered = false;
}

void HackedTextEditor1::focusLost (FocusChangeType cause)
{
    if (reentered)
        return;
    if (isOnDesktop())
    {
        reentered = true;
        removeFromDesktop();
        if (savedParent != nullptr)
        {
            const bool shown = isVisible();
            savedParent->addChildComponent (this);
            setVisible (shown);
            setBounds (savedBounds);
        }
        reentered = false;
    }
    juce::TextEditor::focusLost (cause);
}

} // namespace NORVELL_VEXEL
