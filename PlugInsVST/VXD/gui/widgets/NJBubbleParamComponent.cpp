/*
 * Keeps a bubble's text in step with one parameter. SetParameter decides whether the text comes
 * from the processor, refreshed at each change, or from values handed to SetDisplayValue; both
 * ways end in Show.
 */
#include "NJBubbleParamComponent.h"

#include "BubblePlacement.h"
#include "BubbleValueText.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
NJBubbleParamComponent::NJBubbleParamComponent (NJGuiInterface* guiInterface) : gui (guiInterface)
{
    setAllowedPlacement (NORVELL_VEXEL::BubblePlacement::sides);
}

void NJBubbleParamComponent::SetParameter (int id)
{
    // The old registration ends before the id changes, so the bubble does not stay registered for
    // its former parameter.
    registration.Reset();
    parameterId = id;
    followsParameter = false;
    if (id < 0 || gui == nullptr)
        return;
    followsParameter = gui->QueryProcessorCapability (id);
    if (followsParameter)
    {
        registration = NJListenerRegistration::Parameter (gui, id, this);
        // Fills the text at once rather than waiting for the first change.
        FillFromProcessor();
    }
    else
    {
        // Shows the name with a plain 0 until the owner calls SetDisplayValue.
        Show (BubbleValueText::Compose (gui->GetParameterName (id), BubbleValueText::FormatValue (0.0f, BubbleValueText::none)));
    }
}

void NJBubbleParamComponent::SetDisplayValue (float value, int unit)
{
    if (followsParameter)
        return;
    const juce::String name = gui != nullptr && parameterId >= 0 ? gui->GetParameterName (parameterId) : juce::String();
    Show (BubbleValueText::Compose (name, BubbleValueText::FormatValue (value, unit)));
}

void NJBubbleParamComponent::parameterChanged (int id, float)
{
    // The value passed in is ignored; the text is fetched again from the processor.
    if (id == parameterId && followsParameter)
        FillFromProcessor();
}

void NJBubbleParamComponent::FillFromProcessor()
{
    // Needs a non-null gui, which holds because both callers run with followsParameter set, and
    // SetParameter sets it only after checking gui.
    Show (BubbleValueText::Compose (gui->GetParameterName (parameterId), gui->GetParameterText (parameterId)));
}

void NJBubbleParamComponent::Show (const juce::String& newText)
{
    text.SetText (newText, findColour (juce::TooltipWindow::textColourId));
    repaint();
}

void NJBubbleParamComponent::getContentSize (int& width, int& height)
{
    const auto size = text.GetContentSize();
    width = size.x;
    height = size.y;
}

void NJBubbleParamComponent::paintContent (juce::Graphics& g, int width, int height) { text.Draw (g, width, height); }

} // namespace NORVELL_VEXEL
