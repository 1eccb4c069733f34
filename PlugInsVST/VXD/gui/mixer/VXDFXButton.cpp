/*
 * Shows one effect slot of a strip: its name, whether its effect runs and whether the slot can
 * hold it. The lit state is the button's toggle state, which follows the slot's kind and its
 * bypass parameter rather than clicks. SetFx changes the kind, parameterChanged and
 * RestoreLitState apply the bypass, and painting works out availability afresh.
 */
#include "VXDFXButton.h"

#include "MixerStripParameters.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/widgets/DragKinds.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlotTable.h"

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::LoosePicture;
using State = SwitchButtonPictures::State;

SwitchButtonPictures StripButtonPictures()
{
    // Two pictures cover all eight states, so a pressed button already looks lit and hovering
    // changes nothing.
    const juce::Image off = EmbeddedPictures::Load (LoosePicture::mixerStripButtonNormal);
    const juce::Image on = EmbeddedPictures::Load (LoosePicture::mixerStripButtonOn);
    return SwitchButtonPictures::Of ({ { State::normal, off }, { State::hover, off }, { State::pressed, on }, { State::disabled, off },
                                       { State::onNormal, on }, { State::onHover, on }, { State::onPressed, on }, { State::onDisabled, on } });
}
} // namespace

VXDFXButton::VXDFXButton (NJGuiInterface* gui, int stripIndex, int slotIndex, const juce::String& name, bool enabled, int effectKind,
                          FXSelectorListener*)
    : VXDDraggableImageButton (gui, DragKinds::effectPosition, slotIndex, name, StripButtonPictures()), strip (stripIndex), slot (slotIndex),
      kind (effectKind), bypassParameter (MixerStripParameters::Bypass (stripIndex, slotIndex))
{
    // A click must not flip the lit state, which stands for the bypass.
    setClickingTogglesState (false);
    setButtonText (name);
    setToggleState (enabled, juce::dontSendNotification);
    if (const juce::Image& first = GetPictures().First(); first.isValid())
        setSize (first.getWidth(), first.getHeight());
    // A slot the strip does not have has no bypass parameter to listen to.
    if (bypassParameter != MixerStripParameters::noParameter)
        bypassRegistration = NJListenerRegistration::Parameter (gui, bypassParameter, this);
}

void VXDFXButton::SetFx (const juce::String& name, int effectKind, bool enabled)
{
    setButtonText (name);
    kind = effectKind;
    setToggleState (enabled && kind != emptyKind, juce::dontSendNotification);
    // The red overlay depends on the kind, which can change while the name and lit state stay the
    // same.
    repaint();
}

void VXDFXButton::RestoreLitState (bool bypassed)
{
    // Bypassed turns the light off, and a running effect turns it on; an empty slot that is not
    // bypassed is left as it was.
    if (bypassed || kind != emptyKind)
        setToggleState (! bypassed, juce::dontSendNotification);
}

bool VXDFXButton::IsUnavailable()
{
    if (IsEffectTypeUnavailableForSlot (kind, strip))
        return true;
    if (kind != distortionKind || GetGui() == nullptr)
        return false;
    // The distortion's third function is not offered on this slot's knob.
    const float function = GetGui()->GetParameter (GetFxSlotParamBase (strip, slot, true));
    // The parameter is scaled up to knob units and truncated; functions count from 0, so 2 is the
    // third.
    return (int) (function * (float) EffectKnobTable::fullScale) == 2;
}

void VXDFXButton::parameterChanged (int id, float value)
{
    if (id == bypassParameter)
        setToggleState (LitFor (value, kind), juce::dontSendNotification);
}

void VXDFXButton::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.setFont (VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : WidgetFonts::Plain (11.0f));
    // The name sits two pixels high and may be squeezed to 70% of its width to stay on one line.
    g.drawFittedText (getButtonText(), 0, -2, getWidth(), getHeight(), juce::Justification::centred, 1, 0.7f);
    // Filled last, so the half-transparent red tints the name as well as the picture.
    if (IsUnavailable())
        g.fillAll (juce::Colours::red.withAlpha (0.5f));
}

} // namespace NORVELL_VEXEL
