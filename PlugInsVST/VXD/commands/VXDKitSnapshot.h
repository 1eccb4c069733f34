#pragma once

#include "VXDCompressedImage.h"

#include <vector>

namespace NORVELL_VEXEL
{
class VXDUIEventManager;

/** The state a kit or instrument load changes, kept compressed: the whole
    parameter store, the project's global records (for a kit), and for each
    track concerned its program, its sample paths and its attribute table.
    Taken on the loader or message thread; put back on the message thread. */
class VXDKitSnapshot
{
public:
    /** Takes the images now; `attributesElement` names the element the track tables are kept in. */
    void Take (VXDUIEventManager& eventManager, const std::vector<int>& tracks, bool withGlobalRecords,
               const juce::String& attributesElement);
    /** Writes them back: parameter store, global records, programs, then per track the sample paths and the attributes. */
    void Restore (VXDUIEventManager& eventManager) const;
    bool IsTaken() const noexcept { return taken; }

private:
    struct TrackImages
    {
        int track = 0;
        VXDCompressedImage program, samplePaths, attributes;
    };

    VXDCompressedImage parameters;
    VXDCompressedImage globalRecords;
    std::vector<TrackImages> tracks;
    bool withGlobals = false;
    bool taken = false;
};

} // namespace NORVELL_VEXEL
