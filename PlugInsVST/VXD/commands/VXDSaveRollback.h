#pragma once

#include "VXD/storage/SamplePathMap.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace NORVELL_VEXEL
{
class VXDProjectSamples;

/** What a save has done so far that must be taken back when the save cannot
    finish: the sample files it copied into the project's folder and the
    sample entries it pointed at them. Taken back, the instance plays from
    the files it played before and the project's folder holds nothing the
    save left half done. One save at a time (the loader thread's). */
class VXDSaveRollback
{
public:
    /** A save begins: nothing is kept from an earlier one. */
    void Begin() noexcept;
    /** The save made `file`, where nothing lay before. */
    void FileMade (const juce::File& file);
    /** The save changed the entry of (track 1-16, instance); `before` is the entry as it was. */
    void EntryChanged (int track, int instance, const SamplePathEntry& before);
    /** Puts every changed entry back and removes the files made, with the
        folders they leave empty up to (not including) `projectFolder`. */
    void TakeBack (VXDProjectSamples* samples, const juce::File& projectFolder);
    /** The save finished: what it did stays. */
    void Forget() noexcept { Begin(); }

private:
    struct Change
    {
        int track;
        int instance;
        SamplePathEntry before;
    };
    std::vector<juce::File> made;
    std::vector<Change> changes;
};

} // namespace NORVELL_VEXEL
