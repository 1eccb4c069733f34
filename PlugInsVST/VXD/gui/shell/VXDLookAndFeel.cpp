#include "VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDLookAndFeel* VXDLookAndFeel::instance = nullptr;

VXDLookAndFeel* VXDLookAndFeel::CreateInstance()
{
    if (instance == nullptr)
        instance = new VXDLookAndFeel();
    return instance;
}

void VXDLookAndFeel::DeleteInstance()
{
    delete instance;
    instance = nullptr;
}

VXDLookAndFeel::VXDLookAndFeel() = default;
VXDLookAndFeel::~VXDLookAndFeel() = default;

} // namespace NORVELL_VEXEL
