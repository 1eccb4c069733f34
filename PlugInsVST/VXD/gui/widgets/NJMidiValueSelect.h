#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The learn bubble's number field: the controller or note that drives the
    bound parameter, or "none". A click opens the MIDI manager's chooser
    ("none", 0 to 127); the choice comes back as a learned notice. */
class NJMidiValueSelect : public juce::Label
{
public:
    static constexpr const char* noneText = "none";

    NJMidiValueSelect (NJGuiInterface* gui, int mode);

    void Bind (int parameterId) noexcept { boundParameterId = parameterId; }
    int GetBoundParameter() const noexcept { return boundParameterId; }
    /** The number, or "none" when it is negative. */
    void ShowNumber (int number);

    void mouseDown (const juce::MouseEvent&) override;

private:
    NJGuiInterface* gui;
    int mode;
    int boundParameterId = -1;
};

} // namespace NORVELL_VEXEL
