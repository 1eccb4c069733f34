/*
 * Points a set of encoders at the parameters of whichever drum is selected. Bind reads the
 * selection and hands each encoder that drum's ids, while parameterChanged either binds again or
 * moves the one encoder that shows the reported id. The constructor makes the encoders without ids
 * and binds them before it registers for changes.
 */
#include "VXDInstrumentEditSection.h"

#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
using B = InstrumentEditBindings;

VXDInstrumentEditSection::VXDInstrumentEditSection (NJGuiInterface* gui, VXDTimer*, int)
    : UIEventSender (gui), VXDSection ("Instrument Edit")
{
    for (int e = 0; e < B::encoderCount; ++e)
    {
        auto encoder = std::make_unique<VXDEncoder> (gui, NJKnob::noParameter, false, NJKnob::noParameter);
        encoder->setRange (0.0, 1.0, 0.001);
        encoder->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
        encoder->SetShape (B::Skew ((Encoder) e));
        encoder->SetNormalisedValue (0.5f);
        addAndMakeVisible (*encoder);
        encoders[(size_t) e] = std::move (encoder);
    }
    Bind();
    for (const int id : { 3116, 3117, 3118, 3121, 3122, 3119, 3120 })
        registrations.Parameter (gui, id, this);
}

VXDInstrumentEditSection::~VXDInstrumentEditSection() = default;

void VXDInstrumentEditSection::Bind()
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    const int drum = B::DrumOf (gui->GetParameter (ParameterIds::selectedDrum));
    // An encoder for which there is no binding keeps the ids it had before.
    for (int e = 0; e < B::encoderCount; ++e)
        if (const auto binding = B::For ((Encoder) e, drum))
        {
            encoders[(size_t) e]->SetMotionParameterId (binding->motion);
            encoders[(size_t) e]->SetParameterId (binding->parameter);
        }
}

void VXDInstrumentEditSection::parameterChanged (int id, float value)
{
    // A new selection only rebinds here; its value is not used, because Bind reads the parameter
    // itself.
    if (id == ParameterIds::selectedDrum)
        return Bind();
    if (const int e = B::EncoderShowing (id); e >= 0)
        encoders[(size_t) e]->SetNormalisedValue (value);
}

void VXDInstrumentEditSection::resized()
{
    for (int e = 0; e < B::encoderCount; ++e)
        encoders[(size_t) e]->setTopLeftPosition (B::TopLeft ((Encoder) e));
}

std::unique_ptr<VXDInstrumentEditSection> CreateInstrumentEditSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance)
{
    // Without an interface the model counts as 0, so a section is still made, with its encoders
    // unbound.
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model != 0 && model != 1)
        return nullptr;
    return std::make_unique<VXDInstrumentEditSection> (gui, blinkTimer, instance);
}

} // namespace NORVELL_VEXEL
