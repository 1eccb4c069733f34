#pragma once

#include "VXDAllBrowserFiltersList.h"
#include "VXDSelectableButton.h"

namespace NORVELL_VEXEL
{
/** A tag of a filter column, or an "(all)" button: a text beside an on/off
    mark, orange while on; the jog wheel's mark is an outline. */
class VXDBrowserToggleButton : public juce::ToggleButton, public VXDAllBrowserFiltersList, public VXDSelectableButton
{
public:
    static constexpr int offImageId = 363;
    static constexpr int onImageId = 364;
    static constexpr float textHeight = 15.0f;

    explicit VXDBrowserToggleButton (const juce::String& text);

    int GetNumItems() override { return 1; }
    juce::String GetItemText() override { return getButtonText(); }
    juce::Component* GetComponent() override { return this; }

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    /** Between the background and the mark: the non-rounded variant squares its lower half. */
    virtual void PaintBackgroundExtra (juce::Graphics&) {}

private:
    juce::Image onImage, offImage;
    juce::Font font;
};

} // namespace NORVELL_VEXEL
