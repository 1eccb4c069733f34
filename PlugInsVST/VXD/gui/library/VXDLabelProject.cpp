/*
 * Tells a listener about project rows dragged over or dropped on the label. The label accepts
 * every drag, so entering and dropping each compare the description with the project id.
 */
#include "VXDLabelProject.h"

#include "LibraryListRules.h"
#include "VXDProjectDroppedListener.h"

namespace NORVELL_VEXEL
{
VXDLabelProject::VXDLabelProject (const juce::String& name, VXDProjectDroppedListener* dropped)
    : juce::Label (name, {}), listener (dropped)
{
}

void VXDLabelProject::itemDragEnter (const SourceDetails& details)
{
    if (listener != nullptr && details.description.toString() == LibraryListRules::projectId)
        listener->ProjectDragHover (true);
}

void VXDLabelProject::itemDragExit (const SourceDetails&)
{
    // No id test is made here: any drag that leaves reports false, which ends a hover.
    if (listener != nullptr)
        listener->ProjectDragHover (false);
}

void VXDLabelProject::itemDropped (const SourceDetails& details)
{
    if (listener != nullptr && details.description.toString() == LibraryListRules::projectId)
        listener->ProjectDropped();
}

} // namespace NORVELL_VEXEL
