/*
 * Runs a single-pattern load on the loader thread, passing the four bank and pattern indexes to
 * the load service inside the base class's pattern store wrapper.
 */
#include "VXDPatternLoader.h"

#include "VXDPresetLoadService.h"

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
    StopLoaderThread();
}

bool VXDPatternLoader::DoWork()
{
    // The lambda may dereference preset because LoadIntoPatternStore calls it only when preset is
    // not null.
    return LoadIntoPatternStore ("Load Pattern", [this] {
        return service.LoadPatternData (*preset, sourceBank, destinationBank, sourcePattern, destinationPattern);
    });
}

} // namespace NORVELL_VEXEL
