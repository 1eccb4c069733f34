#include "VXDPatternLoader.h"

#include "VXDMemoryBlockAction.h"
#include "VXDPresetLoadService.h"
#include "VXDUIEventManager.h"

#include "VXD/formats/PatternStore.h"
#include "VXD/storage/VXDPresetChunkManager.h"

namespace NORVELL_VEXEL
{
VXDPatternLoader::VXDPatternLoader (VXDUIEventManager& manager, VXDPresetLoadService& loads, VXDPresetFilterManager* source,
                              int presetIndex, int fromBank, int toBank, int fromPattern, int toPattern)
    : VXDPresetLoader (manager, loads, source, presetIndex, projectKind, false), sourceBank ((uint8_t) fromBank),
      destinationBank ((uint8_t) toBank), sourcePattern ((uint8_t) fromPattern), destinationPattern ((uint8_t) toPattern)
{
    stepsPerSend = 0.0;
    SetStatusText ("Loading Pattern");
    ReportProgress (0.2);
}

VXDPatternLoader::~VXDPatternLoader()
{
    // The thread runs this class's work: it must end before the members go.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

bool VXDPatternLoader::DoWork()
{
    bool loaded = false;
    if (preset != nullptr)
    {
        uint8_t* store = eventManager.GetChunkManager().GetPatternReader().GetData();
        auto snapshot = std::make_unique<VXDMemoryBlockAction> (eventManager, store, PatternStore::byteCount, store,
                                                                 PatternStore::byteCount, "Load Pattern", true);
        loaded = service.LoadPatternData (*preset, sourceBank, destinationBank, sourcePattern, destinationPattern);
        if (loaded)
        {
            SetAction (std::move (snapshot));
            ReportProgress (1.0);
        }
    }
    WorkEndsHere();
    return loaded;
}

} // namespace NORVELL_VEXEL
