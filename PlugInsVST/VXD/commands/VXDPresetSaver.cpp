#include "VXDPresetSaver.h"

#include "VXDPresetLoadService.h"
#include "VXDUIEventManager.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDPresetSaver::VXDPresetSaver (VXDUIEventManager& manager, VXDPresetLoadService& loads, NorvellPreset* toSave, bool copy,
                                bool asNew)
    : VXDPresetLoader (manager, loads, toSave, saveKind, "Saving ..."), copySamples (copy), saveAsNew (asNew)
{
    ReportProgress (0.2);
}

VXDPresetSaver::~VXDPresetSaver()
{
    StopLoaderThread();
}

bool VXDPresetSaver::DoWork()
{
    if (preset == nullptr)
        return false;
    // Outside the maker's own mode a saved project carries the library's tag.
    const bool tag = eventManager.GetParameter (ParameterIds::soundDesignerMode) == 0.0f;
    // A save that cannot finish leaves nothing half written behind.
    bool written = service.PrepareSave (*preset, copySamples, tag);
    if (written)
    {
        ReportProgress (0.5);
        written = service.WriteProject (*preset, ! saveAsNew);
    }
    service.EndSave (*preset, written);
    if (! written)
        return false;
    if (! saveAsNew)
    {
        ReportProgress (1.0);
        WorkEndsHere();
        return true;
    }
    // The new project becomes the current one; its send ends the save.
    return service.MakeCurrentPreset (*preset);
}

} // namespace NORVELL_VEXEL
