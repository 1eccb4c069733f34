/*
 * Keeps a knob and its number in step. A value set from code goes through SetValue and stays
 * silent, while a turn by the user arrives in sliderValueChanged and goes on to the listener.
 */
#include "MIDIControlValue.h"

#include "EditorColours.h"

namespace NORVELL_STUDIO
{
MIDIControlValue::MIDIControlValue (MIDIControlValueListener& valueListener, const juce::String& componentName, bool first)
    : labelFirst (first), label ("val_label", "val", juce::Colour (EditorColours::value), MIDIControlLabel::valueFontHeight), listener (valueListener)
{
    setName (componentName);
    // resized() moves the label but does not size it, and uses its width to place the knob, so the
    // size is set here.
    label.setSize (labelWidth, labelHeight);
    addAndMakeVisible (label);
    addAndMakeVisible (knob);
    knob.addListener (this);
}

MIDIControlValue::~MIDIControlValue()
{
    knob.removeListener (this);
}

void MIDIControlValue::SetValue (int value)
{
    knob.setValue (value, juce::dontSendNotification);
    // The silent knob change does not reach sliderValueChanged, so the number is written here too.
    label.setText (juce::String (value), juce::dontSendNotification);
}

void MIDIControlValue::resized()
{
    if (labelFirst)
    {
        label.setTopLeftPosition (0, 0);
        // With the label first the knob starts at 37 + 8 = 45.
        knob.setTopLeftPosition (label.getWidth() + gap, 2);
    }
    else
    {
        knob.setTopLeftPosition (0, 2);
        label.setTopLeftPosition (knob.getWidth() + gap, 0);
    }
}

void MIDIControlValue::sliderValueChanged (juce::Slider* slider)
{
    const int value = (int) slider->getValue();
    label.setText (juce::String (value), juce::dontSendNotification);
    // The label is already up to date when the listener runs.
    listener.ValueChanged (this, value);
}

} // namespace NORVELL_STUDIO
