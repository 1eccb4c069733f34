/*
 * Hosts the graph document in a resizable window that can be hidden and shown again without losing
 * its content. The document is a member, so the window only borrows it as content.
 */
#include "PluginEditorWindow.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour windowColour (211, 211, 211);
} // namespace

PluginEditorWindow::PluginEditorWindow (const InstrumentWindowFactory::Services& s)
    : juce::DocumentWindow ("Preset Editor", windowColour, juce::DocumentWindow::allButtons, true),
      document ({ s.gui, s.chunkManager, s.eventManager, 1 }, s.presetManager, s.currentProject)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setContentNonOwned (&document, false);
    setResizable (true, false);
    setResizeLimits (500, 400, 10000, 10000);
    centreWithSize (initialWidth, initialHeight);
}

// The document is detached here because members are destroyed before the base window, which would
// otherwise still refer to it.
PluginEditorWindow::~PluginEditorWindow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    clearContentComponent();
}

void PluginEditorWindow::SetInstrument (int instrument) { document.GetCanvas().SetInstrument (instrument); }

void PluginEditorWindow::Show()
{
    setVisible (true);
    toFront (true);
}

} // namespace NORVELL_VEXEL
