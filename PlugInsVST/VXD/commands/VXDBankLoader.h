#pragma once

#include "VXDPresetLoader.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A loader that takes one bank of a preset into a bank of the current
    project, undoable as "Load Bank" over the whole pattern memory. */
class VXDBankLoader : public VXDPresetLoader
{
public:
    VXDBankLoader (VXDUIEventManager& eventManager, VXDPresetLoadService& service, VXDPresetFilterManager* source,
                   int presetIndex, int sourceBank, int destinationBank);
    ~VXDBankLoader() override;

protected:
    bool DoWork() override;

private:
    const uint8_t sourceBank;
    const uint8_t destinationBank;
};

} // namespace NORVELL_VEXEL
