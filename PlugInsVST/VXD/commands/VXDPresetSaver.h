#pragma once

#include "VXDPresetLoader.h"

namespace NORVELL_VEXEL
{
/** The thread ("Saving ...") that writes a project: its attributes from the
    instance, its samples copied into its folder when asked, then its header
    and file (a new file renamed over the old, so a failed save leaves the
    old project whole). A project saved as a new one then becomes the current
    project, and the saver ends with that project's send; otherwise it ends
    with the write. */
class VXDPresetSaver : public VXDPresetLoader
{
public:
    VXDPresetSaver (VXDUIEventManager& eventManager, VXDPresetLoadService& service, NorvellPreset* preset, bool copySamples,
                    bool saveAsNew);
    ~VXDPresetSaver() override;

protected:
    bool DoWork() override;

private:
    const bool copySamples;
    const bool saveAsNew;
};

} // namespace NORVELL_VEXEL
