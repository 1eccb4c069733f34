#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** The look and feel of the mixer's faders, one per process. The thumb
    images come with the mixer. */
class VXDMixerLookAndFeel : public juce::LookAndFeel_V2
{
public:
    static VXDMixerLookAndFeel* CreateInstance();
    static VXDMixerLookAndFeel* GetInstance() noexcept { return instance; }
    static void DeleteInstance();

private:
    static VXDMixerLookAndFeel* instance;
};

} // namespace NORVELL_VEXEL
