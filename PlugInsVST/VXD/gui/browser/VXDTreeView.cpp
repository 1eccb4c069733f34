/*
 * Builds the folder tree from a hidden root and turns jog wheel events into key presses or folder
 * activation. The tree items get pointers to the filter, the painter, the thread and the listener
 * through one context, so all four have to outlive the items.
 */
#include "VXDTreeView.h"

#include "BrowserParameterIds.h"
#include "VXDRootItem.h"

namespace NORVELL_VEXEL
{
namespace P = BrowserParameterIds;

VXDTreeView::VXDTreeView (juce::TimeSliceThread& thread, juce::FileBrowserListener& treeListener)
{
    VXDFileListTreeItem::Context context;
    context.thread = &thread;
    context.filter = &filter;
    context.treeListener = &treeListener;
    context.painter = &painter;
    root = std::make_unique<VXDRootItem> (context);
    setColour (juce::TreeView::backgroundColourId, juce::Colour (background));
    setIndentSize (12);
    setRootItem (root.get());
    setRootItemVisible (false);
    root->setOpen (true);
}

// TreeView does not own its root item, so it has to let go before the root member is destroyed.
VXDTreeView::~VXDTreeView() { setRootItem (nullptr); }

void VXDTreeView::HandleControllerParameter (int id, float value)
{
    if (id == P::jogWheel && (value == 1.0f || value == -1.0f))
    {
        keyPressed (juce::KeyPress (value < 0.0f ? juce::KeyPress::upKey : juce::KeyPress::downKey));
    }
    else if (id == P::jogWheelPush && value == 1.0f)
    {
        // A selected folder item is activated directly; other items, or no selection, get the
        // return key instead.
        if (auto* folder = dynamic_cast<VXDFileListTreeItem*> (getSelectedItem (0)))
            folder->Activate();
        else
            keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }
}

void VXDTreeView::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (29, 54, 75), 0.0f, 0.0f, juce::Colour (24, 38, 51), 0.0f, (float) getHeight(), false));
    g.fillAll();
    g.setColour (juce::Colour (background));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

} // namespace NORVELL_VEXEL
