#include "VXDFileTreeComponent.h"

#include "FavoritesTreeItem.h"
#include "VXDFileBrowserListener.h"
#include "VXDRootItem.h"

#include "controller/ToolkitThreadPriority.h"

namespace NORVELL_VEXEL
{
namespace
{
/** Scans run below the message thread, on the old toolkit's scale. */
constexpr int scanPriority = 4;
} // namespace

VXDFileTreeComponent::VXDFileTreeComponent (VXDFileBrowserListener& listener) : page (listener)
{
    setName ("VXDFileTreeComponent");
    view = std::make_unique<VXDTreeView> (thread, *this);
    addAndMakeVisible (*view);
    thread.startThread (ToolkitThreadPriority (scanPriority));
    view->scrollToKeepItemVisible (view->getItemOnRow (0));
}

VXDFileTreeComponent::~VXDFileTreeComponent()
{
    // The items' scans leave the thread with them, before it stops.
    view.reset();
    // Its clients are gone: it ends at once, and is never killed.
    thread.signalThreadShouldExit();
    thread.notify();
    thread.waitForThreadToExit (-1);
}

FavoritesTreeItem& VXDFileTreeComponent::GetFavorites() const { return view->GetRoot().GetFavorites(); }

void VXDFileTreeComponent::fileClicked (const juce::File& file, const juce::MouseEvent&) { page.FileSelected (file, this, true, false); }

void VXDFileTreeComponent::fileDoubleClicked (const juce::File& file) { page.FileDoubleClicked (file, this); }

std::unique_ptr<juce::XmlElement> VXDFileTreeComponent::SaveState() const
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);
    state->addChildElement (GetFavorites().SaveFavorites().release());
    if (auto openness = view->getOpennessState (true))
        state->addChildElement (openness.release());
    return state;
}

void VXDFileTreeComponent::RestoreState (const juce::XmlElement* state)
{
    if (state == nullptr || ! state->hasTagName (stateTag))
        return;
    if (const auto* saved = state->getChildByName (FavoriteFolders::tag))
        GetFavorites().RestoreFavorites (*saved);
    if (state->getNumChildElements() > 1)
        view->restoreOpennessState (*state->getChildElement (1), true);
}

} // namespace NORVELL_VEXEL
