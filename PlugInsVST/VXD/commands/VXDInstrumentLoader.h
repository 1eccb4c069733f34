#pragma once

#include "VXDPresetLoader.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A loader ("Loading Drum") that takes one instrument of a preset into a
    track of the current project (load), copies one track of the project over
    another (copy), moves one (move: the source track becomes an empty
    program of its generator) or exchanges two (swap), each undoable as
    "Load Instrument". The tracks are sent when the current project reports
    them changed. */
class VXDInstrumentLoader : public VXDPresetLoader
{
public:
    enum Mode
    {
        loadMode = 1,
        copyMode = 2,
        moveMode = 3,
        swapMode = 4
    };

    /** Tracks 0 to 15; `generatorKind` is what a moved-from track becomes. */
    VXDInstrumentLoader (VXDUIEventManager& eventManager, VXDPresetLoadService& service, VXDPresetFilterManager* source,
                         int presetIndex, int trackA, int trackB, int mode, bool preview, int generatorKind = 0);
    ~VXDInstrumentLoader() override;

protected:
    bool DoWork() override;
    /** A previewed load plays the loaded track. */
    void OnFinished() override;

private:
    const uint8_t trackA;
    const uint8_t trackB;
    const uint8_t mode;
    const bool preview;
    const int generatorKind;
};

} // namespace NORVELL_VEXEL
