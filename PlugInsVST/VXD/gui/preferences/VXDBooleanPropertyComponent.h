#pragma once

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/NJListenerRegistration.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** A preferences row that switches a parameter between 1 and 0 and shows one
    of two texts. Built on a parameter that holds something other than 0 or
    1, it writes back the state it shows, so the parameter holds one of them
    from then on; a parameter already at 0 or 1 is not written. */
class VXDBooleanPropertyComponent : public juce::BooleanPropertyComponent, private NJParameterListener
{
public:
    VXDBooleanPropertyComponent (NJGuiInterface* gui, int parameterId, const juce::String& label, const juce::String& trueText,
                                 const juce::String& falseText, int height);

    int GetParameterId() const noexcept { return parameterId; }

    void setState (bool newState) override;
    bool getState() const override { return state; }

private:
    void parameterChanged (int id, float value) override;
    void Write();

    NJGuiInterface* gui;
    int parameterId;
    bool state = false;
    NJListenerRegistration registration;
};

} // namespace NORVELL_VEXEL
