#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The instrument edit view as the studio page drives it: it shows one
    drum of the kit in full. The instrument editors implement it. */
class InstrumentEditView : public juce::Component
{
public:
    virtual void SetKitPreset (NorvellPreset* preset) = 0;
    /** Shows drum 0 to 15. */
    virtual void SetCurrentInstrument (int drum) = 0;
    virtual int GetCurrentInstrument() const = 0;
    /** The selected drum's mirrored volume or pan changed (the view's own knobs follow). */
    virtual void ShowSelectedVolume (float) {}
    virtual void ShowSelectedPan (float) {}
};

} // namespace NORVELL_VEXEL
