#pragma once

#include "VXDSequencerSection.h"

namespace NORVELL_VEXEL
{
/** The full-size controller's sequencer block, with the captions of its
    keys' second functions (Copy, Pattern, Length). */
class VXDVexelSequencerSection : public VXDSequencerSection
{
public:
    VXDVexelSequencerSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance, VXDPatternRecallInfoReader* reader);
};

} // namespace NORVELL_VEXEL
