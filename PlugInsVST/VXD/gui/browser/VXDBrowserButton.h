#pragma once

#include "VXDAllBrowserFiltersList.h"
#include "VXDSelectableButton.h"

namespace NORVELL_VEXEL
{
/** An image button of the browser ("Clear (all)", the page tabs, "Open",
    "Cancel"): as big as its toggled-on picture, which it shows while on. */
class VXDBrowserButton : public juce::Button, public VXDAllBrowserFiltersList, public VXDSelectableButton
{
public:
    VXDBrowserButton (const juce::String& name, juce::Image toggledOn, juce::Image normal, juce::Image mouseOver,
                      juce::Image pressed);

    int GetNumItems() override { return 1; }
    juce::String GetItemText() override { return getButtonText(); }
    juce::Component* GetComponent() override { return this; }

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    juce::Image toggledOnImage, normalImage, mouseOverImage, pressedImage;
};

} // namespace NORVELL_VEXEL
