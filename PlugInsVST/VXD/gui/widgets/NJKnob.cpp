/*
 * Turns mouse gestures into begin, set and end writes of a parameter, and parameter echoes into
 * slider positions. The knob is its own slider listener: a drag changes the slider, which calls
 * sliderValueChanged, which writes. Echoes go through ShowValue without notification, so they
 * cause no write back. A timer polls the hover delay and, once it is over, shows the bubble and
 * enables the wheel.
 */
#include "NJKnob.h"

#include "VXD/gui/shell/EditorPreferenceKeys.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// An unset preference counts as yes. A null gui gives false, so callers may use gui unchecked
// after a true result.
bool PreferenceSaysYes (NJGuiInterface* gui, const char* key)
{
    return gui != nullptr && gui->GetPreferenceString (key, EditorPreferenceKeys::yes) == EditorPreferenceKeys::yes;
}
} // namespace

NJKnob::NJKnob (NJGuiInterface* guiInterface, int id) : juce::Slider (componentName), gui (guiInterface)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, interval);
    setScrollWheelEnabled (false);
    setMouseDragSensitivity (dragDistance);
    if (id != noParameter)
    {
        parameterId = id;
        hasParameter = true;
        // Inside this constructor the virtual PositionForValue is this class's own; a subclass's
        // mapping is not used for this first value.
        if (gui != nullptr)
            ShowValue (gui->GetParameter (id));
        ListenToItself (true);
        registration = NJListenerRegistration::Parameter (gui, id, this);
    }
}

NJKnob::~NJKnob() { ListenToItself (false); }

void NJKnob::ListenToItself (bool on)
{
    // Keeps adding and removing paired, since SetParameterId asks for listening at each rebinding.
    if (on == listening)
        return;
    if (on)
        addListener (this);
    else
        removeListener (this);
    listening = on;
}

void NJKnob::SetParameterId (int id)
{
    registration.Reset();
    ListenToItself (true);
    parameterId = id;
    // A negative id leaves the knob unregistered, and Write then sends nothing.
    if (id < 0)
    {
        setValue (0.5, juce::dontSendNotification);
        return;
    }
    registration = NJListenerRegistration::Parameter (gui, id, this);
    if (gui != nullptr)
        ShowValue (gui->GetParameter (id));
}

void NJKnob::SetShortcutLabel (const juce::String& text, juce::Component* parent, int labelParameterId, int x, int y,
                               juce::Colour colour)
{
    caption.Set (gui, this, text, parent, labelParameterId, x, y, colour);
}

float NJKnob::WrittenValue() const
{
    // With a maximum of 4, slider value 1 writes 0.25; a maximum of 0 would divide by zero, so the
    // value goes out as it is.
    const double maximum = getMaximum();
    return (float) (maximum != 0.0 ? getValue() / maximum : getValue());
}

void NJKnob::Write (int kind, float value, int flagA, int flagB)
{
    if (parameterId >= 0 && gui != nullptr)
        gui->SetParameter (kind, parameterId, value, true, flagA, flagB);
}

void NJKnob::ShowValue (float value)
{
    // A value that is not a number would turn the pointer's angle into one too;
    // the knob keeps showing what it showed.
    if (std::isfinite (value))
        setValue (PositionForValue (value), juce::dontSendNotification);
}

void NJKnob::mouseEnter (const juce::MouseEvent&)
{
    if (! PreferenceSaysYes (gui, EditorPreferenceKeys::showPopupOnOver))
        return;
    hover.Start (Now(), gui->GetPreferenceInt (EditorPreferenceKeys::popupDelayTime, EditorPreferenceKeys::popupDelayTimeDefault));
    // The wheel stays off until timerCallback shows the bubble.
    setScrollWheelEnabled (false);
    startTimer (hoverTimerMs);
}

void NJKnob::timerCallback()
{
    // The delay is checked at timer ticks: with a delay of 250 ms and ticks at 100, 200 and 300,
    // the bubble comes at 300.
    if (hover.TakeIfDue (Now()))
    {
        setScrollWheelEnabled (true);
        if (gui != nullptr)
            gui->ShowParameterBubble (parameterId, this);
    }
    // Also ends the timer after a press or an exit, which cancel the wait but leave the timer
    // running until its next tick.
    if (! hover.IsPending())
        stopTimer();
}

void NJKnob::mouseExit (const juce::MouseEvent&)
{
    hover.Cancel();
    if (gui != nullptr)
        gui->HideParameterBubble();
    setScrollWheelEnabled (false);
}

void NJKnob::mouseDown (const juce::MouseEvent& event)
{
    mouseIsDown = true;
    // Returns before gestureStarted is set, so the release of a Ctrl-press writes no end without a
    // begin.
    if (hasParameter && event.mods.isCtrlDown())
    {
        if (gui != nullptr)
            gui->ShowMidiCcLearnBubble (parameterId, this);
        return;
    }
    if (PreferenceSaysYes (gui, EditorPreferenceKeys::showPopupOnClick))
        gui->ShowParameterBubble (parameterId, this);
    hover.Cancel();
    // The begin goes out before the slider sees the press, so any set the slider causes falls
    // inside the gesture.
    Write (NJGuiInterface::beginSet, WrittenValue());
    gestureStarted = true;
    juce::Slider::mouseDown (event);
}

void NJKnob::mouseDrag (const juce::MouseEvent& event)
{
    // Ctrl pressed during a drag stops the knob from moving, but the gesture stays open until
    // mouseUp ends it.
    if (hasParameter && event.mods.isCtrlDown())
    {
        if (gui != nullptr)
            gui->ShowMidiCcLearnBubble (parameterId, this);
        return;
    }
    juce::Slider::mouseDrag (event);
}

void NJKnob::mouseUp (const juce::MouseEvent& event)
{
    mouseIsDown = false;
    if (gui != nullptr)
        gui->HideParameterBubble();
    // The slider's own release first: its drag-end write belongs inside the
    // gesture, so the end is the gesture's last write.
    juce::Slider::mouseUp (event);
    if (gestureStarted)
        Write (NJGuiInterface::endSet, WrittenValue());
    gestureStarted = false;
}

void NJKnob::sliderValueChanged (juce::Slider*) { Write (NJGuiInterface::set, WrittenValue()); }

bool NJKnob::HandleCaptionParameter (int id, float value)
{
    if (! caption.HandleParameter (id, value))
        return false;
    // Lays the caption out again after its parameter has changed it.
    moved();
    return true;
}

void NJKnob::parameterChanged (int id, float value)
{
    // The caption comes first; an echo it takes does not move the knob.
    if (HandleCaptionParameter (id, value))
        return;
    if (! mouseIsDown)
        ShowValue (value);
}

void NJKnob::parameterChangedExtended (int id, float value)
{
    if (id != parameterId || ! std::isfinite (value))
        return;
    // Clamped before the cast, because converting a float beyond the range of int is undefined;
    // 1e20 becomes 1000.
    const int state = (int) juce::jlimit (-1000.0f, 1000.0f, value); // only the outline types matter
    if (state != learnState)
    {
        learnState = state;
        repaint();
    }
}

// The caption sits in a parent of its own choosing, so it has to be told when the knob moves.
void NJKnob::moved() { caption.Layout (getBounds()); }

void NJKnob::DrawLearnOutline (juce::Graphics& g) const
{
    if (learnState != noLearnState)
        NORVELL_VEXEL::DrawLearnOutline (g, learnState, 0, 0, getWidth() - 1, getHeight() - 1);
}

void NJKnob::paint (juce::Graphics& g)
{
    // The outline is drawn last so that it lies over the slider.
    PaintSlider (g);
    DrawLearnOutline (g);
}

} // namespace NORVELL_VEXEL
