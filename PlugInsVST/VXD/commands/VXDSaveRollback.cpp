/*
 * Keeps a log of the files a save made and the sample entries it changed, and replays it backwards
 * when the save has to be undone. Begin empties both lists, FileMade and EntryChanged add to them,
 * and TakeBack restores the entries before it deletes the files they pointed at.
 */
#include "VXDSaveRollback.h"

#include "VXD/storage/VXDProjectSamples.h"

namespace NORVELL_VEXEL
{
void VXDSaveRollback::Begin() noexcept
{
    made.clear();
    changes.clear();
}

void VXDSaveRollback::FileMade (const juce::File& file)
{
    made.push_back (file);
}

void VXDSaveRollback::EntryChanged (int track, int instance, const SamplePathEntry& before)
{
    changes.push_back ({ track, instance, before });
}

void VXDSaveRollback::TakeBack (VXDProjectSamples* samples, const juce::File& projectFolder)
{
    // Newest first: if one entry changed from A to B to C, B is written and then A, so the oldest
    // state wins.
    if (samples != nullptr)
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        {
            SamplePathMap& map = samples->GetTrackSampleMap (it->track);
            if (const auto found = map.find (it->instance); found != map.end())
                found->second = it->before;
        }
    for (auto it = made.rbegin(); it != made.rend(); ++it)
    {
        it->deleteFile();
        // Folders made for the copies (Audio/DrumN/LayerM) go once empty.
        for (juce::File folder = it->getParentDirectory(); folder.isAChildOf (projectFolder) && folder.isDirectory()
                                                           && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0;
             folder = folder.getParentDirectory())
            folder.deleteFile();
    }
    Begin();
}

} // namespace NORVELL_VEXEL
