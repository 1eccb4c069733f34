/*
 * Wraps the instrument tree in a resizable desktop window that hides on close and refreshes the
 * tree when shown.
 */
#include "SampleInstrumentEditorWindow.h"

namespace NORVELL_VEXEL
{
SampleInstrumentEditorWindow::SampleInstrumentEditorWindow (VXDPresetChunkManager* chunkManager, SampleEditorListener* listener)
    : juce::DocumentWindow (title, juce::Colours::lightgrey, juce::DocumentWindow::allButtons, true), content (chunkManager, listener)
{
    setResizable (true, false);
    setResizeLimits (minimumWidth, minimumHeight, maximumSize, maximumSize);
    // The content is a member, so the window must not delete it; false keeps the window from
    // resizing itself to the content.
    setContentNonOwned (&content, false);
    centreWithSize (SampleInstrumentEditorComp::initialWidth, SampleInstrumentEditorComp::initialHeight);
}

void SampleInstrumentEditorWindow::closeButtonPressed() { setVisible (false); }

void SampleInstrumentEditorWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    if (isVisible())
        content.RebuildTree();
}

} // namespace NORVELL_VEXEL
