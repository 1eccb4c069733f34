/*
 * Makes a pad's page out of the switch page by giving the base the name "Pad".
 */
#include "PadParametersComponent.h"

namespace NORVELL_STUDIO
{
PadParametersComponent::PadParametersComponent (FileBasedMidiControlTemplate& templateDocument, HWControl& shownControl, bool pressure)
    : SwitchParametersComponent (templateDocument, shownControl, "Pad", pressure)
{
}

} // namespace NORVELL_STUDIO
