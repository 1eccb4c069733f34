/*
 * Looks the font up at each call, so text drawn while no look and feel exists still gets one.
 */
#include "InstrumentLook.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
juce::Font InstrumentLook::MainFont (float height)
{
    const VXDLookAndFeel* look = VXDLookAndFeel::GetInstance();
    return look != nullptr ? look->GetMainFont().withHeight (height) : juce::Font (height);
}

} // namespace NORVELL_VEXEL
