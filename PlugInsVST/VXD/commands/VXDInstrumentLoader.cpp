#include "VXDInstrumentLoader.h"

#include "VXDLoadInstrumentAction.h"
#include "VXDPresetLoadService.h"
#include "VXDUIEventManager.h"

namespace NORVELL_VEXEL
{
VXDInstrumentLoader::VXDInstrumentLoader (VXDUIEventManager& manager, VXDPresetLoadService& loads, VXDPresetFilterManager* source,
                                          int presetIndex, int fromTrack, int toTrack, int loadMode, bool isPreview)
    : VXDPresetLoader (manager, loads, source, presetIndex, instrumentKind, false), trackA ((uint8_t) fromTrack),
      trackB ((uint8_t) toTrack), mode ((uint8_t) loadMode), preview (isPreview)
{
    stepsPerSend = 1.0;
    SetStatusText ("Loading Drum");
    ReportProgress (0.2);
}

VXDInstrumentLoader::~VXDInstrumentLoader()
{
    // The thread runs this class's work: it must end before the members go.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

bool VXDInstrumentLoader::DoWork()
{
    if (preset == nullptr || mode != loadMode)
        return false;
    // The snapshot is of the instrument the load replaces.
    auto snapshot = std::make_unique<VXDLoadInstrumentAction<0>> (eventManager, (int) trackB);
    if (! service.CopyInstrumentFromPreset (*preset, trackA, trackB))
        return false;
    SetAction (std::move (snapshot));
    ReportProgress (1.0);
    return true;
}

} // namespace NORVELL_VEXEL
