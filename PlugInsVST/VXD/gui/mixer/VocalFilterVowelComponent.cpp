/*
 * Lets one vowel's marker be dragged on the pad and turns its place into two knob values. SetSlot
 * must come first: it stores the slot from which the parameter ids are built and puts the marker
 * where the stored values say. A drag then moves the marker and writes both values back through
 * WritePosition.
 */
#include "VocalFilterVowelComponent.h"

#include "VowelPadMapping.h"
#include "VXDFxPanel.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/modules/effects/EffectSlotTable.h"

namespace NORVELL_VEXEL
{
using M = VowelPadMapping;

VocalFilterVowelComponent::VocalFilterVowelComponent (NJGuiInterface* editor, const juce::String& text, int x, int y)
    : gui (editor), caption (text), xKnob (x), yKnob (y)
{
    setSize (M::markerSize, M::markerSize);
    // The marker always stays whole inside the pad.
    constrainer.setMinimumOnscreenAmounts (M::markerSize, M::markerSize, M::markerSize, M::markerSize);
}

int VocalFilterVowelComponent::XParameter() const noexcept { return GetFxSlotParamBase (strip, slot, false) + xKnob; }
int VocalFilterVowelComponent::YParameter() const noexcept { return GetFxSlotParamBase (strip, slot, false) + yKnob; }

void VocalFilterVowelComponent::SetSlot (int newStrip, int newSlot)
{
    strip = newStrip;
    slot = newSlot;
    if (gui == nullptr)
        return;
    // This only moves the component; nothing is written back, so binding a slot does not mark the
    // preset as modified.
    setTopLeftPosition (M::MarkerLeft (gui->GetParameter (XParameter())), M::MarkerTop (gui->GetParameter (YParameter())));
}

void VocalFilterVowelComponent::WritePosition()
{
    if (gui == nullptr || strip < 0)
        return;
    // The mapping works on the marker's centre, 7 pixels in from its corner: a left edge at 60
    // gives pixel 67 and the value 60 / 121, about 0.496.
    const float x = M::PixelToValueX ((float) (getX() + M::markerSize / 2));
    const float y = M::PixelToValueY ((float) (getY() + M::markerSize / 2));
    gui->SetParameter (NJGuiInterface::set, XParameter(), x, true, 0, 0);
    gui->SetParameter (NJGuiInterface::set, YParameter(), y, true, 0, 0);
    if (auto* panel = findParentComponentOfClass<VXDFxPanel>())
        panel->MarkPresetModified();
}

void VocalFilterVowelComponent::mouseDown (const juce::MouseEvent& e) { dragger.startDraggingComponent (this, e); }

void VocalFilterVowelComponent::mouseDrag (const juce::MouseEvent& e)
{
    // The move comes first because WritePosition reads the component's new, already constrained
    // position.
    dragger.dragComponent (this, e, &constrainer);
    WritePosition();
}

void VocalFilterVowelComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), 1);
    g.drawText (caption, getLocalBounds().reduced (2), juce::Justification::centred, false);
}

} // namespace NORVELL_VEXEL
