/*
 * Accepts each file drag and checks the name only on the drop, ignoring files after the first.
 */
#include "VXDSoundFileDragAndDropTarget.h"

#include "VXD/streaming/SoundFileReaders.h"

namespace NORVELL_VEXEL
{
void VXDSoundFileDragAndDropTarget::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty())
        return;
    if (SoundFileReaders::IsSoundFileName (files[0]))
        soundFileDropped (files[0]);
}

} // namespace NORVELL_VEXEL
