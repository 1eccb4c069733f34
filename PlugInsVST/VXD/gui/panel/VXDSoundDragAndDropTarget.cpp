/*
 * Takes a drag by its description text, then checks the dragged component itself on the drop.
 */
#include "VXDSoundDragAndDropTarget.h"

#include "VXDLibraryDrumSource.h"

namespace NORVELL_VEXEL
{
bool VXDSoundDragAndDropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString() == VXDLibraryDrumSource::dragDescription;
}

void VXDSoundDragAndDropTarget::itemDropped (const SourceDetails& details)
{
    if (details.description.toString() != VXDLibraryDrumSource::dragDescription)
        return;
    // The source component may be gone or of another type; both give null here. An item of -1 is
    // not passed on.
    const auto* source = dynamic_cast<const VXDLibraryDrumSource*> (details.sourceComponent.get());
    if (source == nullptr || source->GetLibraryItem() == -1)
        return;
    SoundDropped (source->GetLibraryItem(), source->GetDrumIndex());
}

} // namespace NORVELL_VEXEL
