/*
 * Turns jog wheel and tune offset changes into the wheel's picture, and mouse presses into push
 * button writes. Parameter values come in through parameterChanged, which moves the slider without
 * a notification, so showing a position does not send it back. The mouse handlers replace the
 * slider's own and pass plain presses, drags and releases to the step logic, which decides whether
 * there is something to write or draw.
 */
#include "VXDInstrumentSelector.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
constexpr int selectPadMode = 1;
} // namespace

VXDInstrumentSelector::VXDInstrumentSelector (NJGuiInterface* gui, VXDWheelHandler* handler, int frames)
    : VXDWheelEncoder (gui, noParameter, frames), wheelHandler (handler)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRotaryParameters (0.0f, juce::MathConstants<float>::pi, false);
    setRange (0.0, 1.0, 1.0 / JogWheelLogic::steps);
    setValue (1.0 / 46.0, juce::dontSendNotification);
    // The base was given noParameter, so the wheel registers for both ids itself; parameterChanged
    // treats them alike.
    registrations.Parameter (gui, P::jogWheel, this);
    registrations.Parameter (gui, P::tuneOffset, this);
}

void VXDInstrumentSelector::Write (int id, float value, bool notify)
{
    if (GetGui() != nullptr)
        GetGui()->SetParameter (NJGuiInterface::set, id, value, notify, 0, 0);
}

void VXDInstrumentSelector::parameterChanged (int id, float value)
{
    if (id == P::jogWheel || id == P::tuneOffset)
    {
        setValue (JogWheelLogic::ValueOfStep (JogWheelLogic::StepOf (value)), juce::dontSendNotification);
        repaint();
        return;
    }
    VXDWheelEncoder::parameterChanged (id, value);
}

void VXDInstrumentSelector::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (event.mods.isShiftDown())
        return;
    pressY = (int) event.position.y;
    if (logic.Press (pressY, GetGui() != nullptr ? GetGui()->GetParameter (P::jogWheelMode) : 0.0f))
        Write (P::jogWheelPush, 1.0f, true);
}

void VXDInstrumentSelector::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isShiftDown())
        return;
    const int step = logic.Drag ((int) event.position.y, pressY);
    if (step != 0)
    {
        // Only the picture moves here; no parameter is written. The limit holds the value at 0 or
        // 1, so a drag stops at the ends instead of wrapping.
        setValue (juce::jlimit (0.0, 1.0, getValue() + step / (double) JogWheelLogic::steps), juce::dontSendNotification);
        repaint();
    }
}

void VXDInstrumentSelector::mouseUp (const juce::MouseEvent& event)
{
    NJGuiInterface* gui = GetGui();
    if (event.mods.isShiftDown())
    {
        if (gui == nullptr)
            return;
        // The push must arrive while select mode is set, so the mode is kept, switched, and put
        // back last. From mode 0 the writes are shift 1, push 1, shift 0; from mode 1 the first is
        // skipped.
        const float mode = gui->GetParameter (P::shift);
        if ((int) mode != selectPadMode)
            Write (P::shift, (float) selectPadMode, false);
        Write (P::jogWheelPush, 1.0f, true);
        Write (P::shift, mode, false);
        return;
    }
    if (logic.Release())
        Write (P::jogWheelPush, 0.0f, true);
}

std::unique_ptr<VXDInstrumentSelector> CreateInstrumentSelector (NJGuiInterface* gui, VXDWheelHandler* wheelHandler)
{
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model != 0 && model != 1)
        return nullptr;
    return std::make_unique<VXDInstrumentSelector> (gui, wheelHandler);
}

} // namespace NORVELL_VEXEL
