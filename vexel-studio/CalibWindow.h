#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_STUDIO
{
/** The pad calibration's window: what to do, and a "Cancel" button that
    ends the calibration while it runs (a controller that stops answering
    would otherwise hold the program); once every pad is done, the button
    becomes "Ok". Key presses are ignored, so no stray Escape or Return ends
    it. */
class CalibWindow final : public juce::AlertWindow
{
public:
    static constexpr const char* title = "PADS CALIBRATION";
    static constexpr const char* instructions
        = "Hit each pad 3 times with the intensity\nat which you want the maximum\nvelocity to be reached";
    static constexpr const char* doneMessage = "Pads Calibrated!!!!!";
    static constexpr int cancelResult = 0;
    static constexpr int okResult = 1;

    CalibWindow();

    /** The message of the end, and its "Ok" button. */
    void ShowFinished();
    /** The button's text: "Cancel", then "Ok". */
    juce::String GetButtonText() const;
    /** Presses the button as a click does. */
    void PressButton();

    bool keyPressed (const juce::KeyPress&) override { return true; }

private:
    juce::TextButton* FindButton() const;
};

} // namespace NORVELL_STUDIO
