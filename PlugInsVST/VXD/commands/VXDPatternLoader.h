#pragma once

#include "VXDPresetLoader.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A loader that takes one pattern of a preset into a pattern of the current
    project, undoable as "Load Pattern" over the whole pattern memory. */
class VXDPatternLoader : public VXDPresetLoader
{
public:
    VXDPatternLoader (VXDUIEventManager& eventManager, VXDPresetLoadService& service, VXDPresetFilterManager* source,
                      int presetIndex, int sourceBank, int destinationBank, int sourcePattern, int destinationPattern);
    ~VXDPatternLoader() override;

protected:
    bool DoWork() override;

private:
    const uint8_t sourceBank;
    const uint8_t destinationBank;
    const uint8_t sourcePattern;
    const uint8_t destinationPattern;
};

} // namespace NORVELL_VEXEL
