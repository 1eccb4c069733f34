#include "VXDInstrumentSelectButton.h"

#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDInstrumentSelectButton::VXDInstrumentSelectButton (NJGuiInterface* guiInterface, int buttonIndex)
    : juce::Button (juce::String (buttonIndex + 1)), gui (guiInterface), index (buttonIndex)
{
    setButtonText (juce::String (index + 1));
    setRadioGroupId (1);
    setClickingTogglesState (true);
    registrations.Parameter (gui, ParameterIds::shownInstrumentHalf, this);
}

void VXDInstrumentSelectButton::parameterChanged (int id, float value)
{
    if (id != ParameterIds::shownInstrumentHalf)
        return;
    if (value != 0.0f && index < 8)
        index += 8;
    else if (value == 0.0f)
        index %= 8;
    setButtonText (juce::String (index + 1));
    repaint();
}

void VXDInstrumentSelectButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
    {
        if (onRightClick)
            onRightClick (index, event);
        return;
    }
    juce::Button::mouseDown (event);
}

void VXDInstrumentSelectButton::paintButton (juce::Graphics& g, bool over, bool)
{
    const bool on = getToggleState();
    g.setFont (WidgetFonts::Plain (on ? 14.0f : 11.0f));
    g.setColour (on ? juce::Colour (255, 153, 0) : (over ? juce::Colour (191, 223, 255) : juce::Colour (122, 172, 222)));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centredRight, true);
}

} // namespace NORVELL_VEXEL
