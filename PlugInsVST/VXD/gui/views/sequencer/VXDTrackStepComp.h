#pragma once

#include "VXDSequencerStepsComponent.h"

namespace NORVELL_VEXEL
{
/** The step row of a sequencer track row: the sequencer page's own step buttons. */
class VXDTrackStepComp : public VXDSequencerStepsComponent
{
public:
    VXDTrackStepComp (NJGuiInterface* gui, int track, VXDTimer* blinkTimer, int value, VXDPatternRecallInfoReader* reader,
                      VXDUIEventManager* eventManager)
        : VXDSequencerStepsComponent (gui, track, blinkTimer, value, reader, eventManager, 0, 0)
    {
    }
};

} // namespace NORVELL_VEXEL
