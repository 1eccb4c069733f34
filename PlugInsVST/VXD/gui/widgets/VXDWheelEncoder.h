#pragma once

#include "NJBKnob.h"

namespace NORVELL_VEXEL
{
/** The jog wheel: the registry's wheel strip for the editor's skin and
    controller model, square. */
class VXDWheelEncoder : public NJBKnob
{
public:
    VXDWheelEncoder (NJGuiInterface* gui, int parameterId, int frameCount);
};

} // namespace NORVELL_VEXEL
