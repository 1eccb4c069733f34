/*
 * Carries out one load, copy, move or swap of project tracks through the load service. DoWork
 * first builds an undo snapshot of the tracks about to change, then calls the service, and hands
 * the snapshot to SetAction once the service reports success. OnFinished then plays the
 * destination track if a preview was asked for.
 */
#include "VXDInstrumentLoader.h"

#include "VXDLoadInstrumentAction.h"
#include "VXDPresetLoadService.h"
#include "VXDUIEventManager.h"

namespace NORVELL_VEXEL
{
VXDInstrumentLoader::VXDInstrumentLoader (VXDUIEventManager& manager, VXDPresetLoadService& loads, VXDPresetFilterManager* source,
                                          int presetIndex, int fromTrack, int toTrack, int loadMode, bool isPreview, int generator)
    : VXDPresetLoader (manager, loads, source, presetIndex, instrumentKind, false), trackA ((uint8_t) fromTrack),
      trackB ((uint8_t) toTrack), mode ((uint8_t) loadMode), preview (isPreview), generatorKind (generator)
{
    stepsPerSend = 1.0;
    SetStatusText ("Loading Drum");
    ReportProgress (0.2);
}

VXDInstrumentLoader::~VXDInstrumentLoader()
{
    // Stopped here and not left to the base destructor, because by then the DoWork override and
    // the fields it reads would be gone.
    StopLoaderThread();
}

bool VXDInstrumentLoader::DoWork()
{
    // The snapshot is of what the load replaces.
    std::unique_ptr<VXDUndoableAction> snapshot;
    bool done = false;
    switch (mode)
    {
        // Here trackA counts within the preset and trackB within the project, so one track of the
        // project changes and one is kept. A preset that was not found counts as a failure.
        case loadMode:
            snapshot = std::make_unique<VXDLoadInstrumentAction<0>> (eventManager, (int) trackB);
            done = preset != nullptr && service.CopyInstrumentFromPreset (*preset, trackA, trackB);
            break;
        case copyMode:
            snapshot = std::make_unique<VXDLoadInstrumentAction<0>> (eventManager, (int) trackB);
            done = service.CopyInstrument (trackA, trackB);
            break;
        case moveMode:
            // Both tracks change: the undo brings back the one written over and the one emptied.
            snapshot = std::make_unique<VXDLoadInstrumentAction<1>> (eventManager, (int) trackA, (int) trackB);
            done = service.MoveInstrument (trackA, trackB, generatorKind);
            break;
        case swapMode:
            snapshot = std::make_unique<VXDLoadInstrumentAction<1>> (eventManager, (int) trackA, (int) trackB);
            done = service.SwapInstruments (trackA, trackB);
            break;
        default:
            return false;
    }
    // A failed call drops the snapshot, so no undo step appears for it.
    if (! done)
        return false;
    SetAction (std::move (snapshot));
    ReportProgress (1.0);
    return true;
}

void VXDInstrumentLoader::OnFinished()
{
    if (preview)
        eventManager.PreviewLoadedInstrument (trackB);
}

} // namespace NORVELL_VEXEL
