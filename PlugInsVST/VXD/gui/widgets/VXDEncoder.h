#pragma once

#include "VXDBKnob.h"

namespace NORVELL_VEXEL
{
/** The controller panel's endless encoder: the registry's encoder strip for
    the editor's skin and controller model, taken again when the skin changes. */
class VXDEncoder : public VXDBKnob
{
public:
    VXDEncoder (NJGuiInterface* gui, int parameterId, bool dragFlag, int motionParameterId);

    void parameterChanged (int id, float value) override;

private:
    NJListenerRegistration skinRegistration;
};

} // namespace NORVELL_VEXEL
