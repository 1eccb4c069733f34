/*
 * Gives the preset loader a work step that copies one bank of the preset into a project bank.
 */
#include "VXDBankLoader.h"

#include "VXDPresetLoadService.h"

namespace NORVELL_VEXEL
{
VXDBankLoader::VXDBankLoader (VXDUIEventManager& manager, VXDPresetLoadService& loads, VXDPresetFilterManager* source,
                              int presetIndex, int fromBank, int toBank)
    : VXDPresetLoader (manager, loads, source, presetIndex, projectKind, false), sourceBank ((uint8_t) fromBank),
      destinationBank ((uint8_t) toBank)
{
    stepsPerSend = 0.0;
    SetStatusText ("Loading Bank..");
    ReportProgress (0.2);
}

VXDBankLoader::~VXDBankLoader()
{
    // The thread must end here: after this destructor the bank numbers and this DoWork are gone.
    StopLoaderThread();
}

bool VXDBankLoader::DoWork()
{
    return LoadIntoPatternStore ("Load Bank", [this] { return service.LoadBankData (*preset, sourceBank, destinationBank); });
}

} // namespace NORVELL_VEXEL
