#include "VXDMixerLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDMixerLookAndFeel* VXDMixerLookAndFeel::instance = nullptr;

VXDMixerLookAndFeel* VXDMixerLookAndFeel::CreateInstance()
{
    if (instance == nullptr)
        instance = new VXDMixerLookAndFeel();
    return instance;
}

void VXDMixerLookAndFeel::DeleteInstance()
{
    delete instance;
    instance = nullptr;
}

} // namespace NORVELL_VEXEL
