/*
 * Holds what tracks, returns and the master have in common: fader, meters, labels, effect buttons
 * and background. The strip index decides the pictures and whether there is a pan knob, and the
 * slot count decides how many effect buttons are made. Effect names, kinds and states are asked of
 * the selector, which also receives the clicks on those buttons. Collapsing comes in by message
 * and the overall effects bypass by parameter, while volume, meter levels and selection are set
 * from outside this class.
 */
#include "VXDSlice.h"

#include "FXSelectorListener.h"
#include "MixerLayout.h"
#include "MixerStripParameters.h"
#include "MixerStripTexts.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/VXDMixerLookAndFeel.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDProjectAttributes.h"
#include "VXD/storage/NorvellPreset.h"

namespace NORVELL_VEXEL
{
using vexel_resources::LoosePicture;
namespace P = ParameterIds;

VXDSlice::VXDSlice (NJGuiInterface* gui, FXSelectorListener* fxSelector, int strip, int slots)
    : VXDMuteSoloButtonHandler (gui, strip), selector (fxSelector), slotCount ((uint8_t) slots),
      fader (gui, MixerStripParameters::Volume (strip)), leftMeter (EmbeddedPictures::Load (LoosePicture::mixerMeter)),
      rightMeter (EmbeddedPictures::Load (LoosePicture::mixerMeter)), numberLabel (gui, strip, MixerStripTexts::NumberText (strip)),
      nameLabel (gui, strip, MixerStripTexts::InitialNameText (strip))
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (VXDMixerLookAndFeel::GetInstance() != nullptr)
        setLookAndFeel (VXDMixerLookAndFeel::GetInstance());
    addAndMakeVisible (leftMeter);
    addAndMakeVisible (rightMeter);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (numberLabel);
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setSkewFactor (faderSkew);
    addAndMakeVisible (fader);
    // For returns and the master the pan knob stays null, so its users have to check the pointer.
    if (MixerStripParameters::IsTrack (strip))
    {
        panKnob = std::make_unique<VXDMixerKnob> (gui, MixerStripParameters::Pan (strip), EmbeddedPictures::Load (LoosePicture::panKnobStrip),
                                                  MixerStripParameters::PanMotion (strip), false);
        addAndMakeVisible (*panKnob);
    }
    for (int slot = 0; slot < slotCount; ++slot)
    {
        // With no selector the buttons start as not enabled and with the empty kind.
        const bool enabled = selector != nullptr && selector->IsFxEnabled (strip, slot);
        const int kind = selector != nullptr ? selector->GetFxType (strip, slot) : VXDFXButton::emptyKind;
        auto button = std::make_unique<VXDFXButton> (gui, strip, slot, MixerStripTexts::EffectButtonName (slotCount, slot), enabled, kind, selector);
        button->addListener (this);
        addAndMakeVisible (*button);
        effectButtons.push_back (std::move (button));
    }
    // Registered once the effect buttons exist, since parameterChanged goes through all of them.
    registrations.push_back (NJListenerRegistration::GuiMessage (gui, NJGuiMessageType::mixerChanged, this));
    registrations.push_back (NJListenerRegistration::Parameter (gui, P::effectsBypass, this));

    const bool track = MixerStripParameters::IsTrack (strip);
    const bool isReturn = MixerStripParameters::IsReturn (strip);
    normalBackground = EmbeddedPictures::Load (track ? LoosePicture::mixerStripNormal
                                                     : (isReturn ? LoosePicture::mixerReturnStrip : LoosePicture::mixerMasterStrip));
    collapsedBackground = EmbeddedPictures::Load (track ? LoosePicture::mixerStripCollapsed
                                                        : (isReturn ? LoosePicture::mixerReturnStripCollapsed : LoosePicture::mixerMasterStripCollapsed));
    // Returns and the master cannot be selected by a click and leave these two images invalid;
    // Background falls back to the plain ones.
    if (track)
    {
        selectedBackground = EmbeddedPictures::Load (LoosePicture::mixerStripSelected);
        collapsedSelectedBackground = EmbeddedPictures::Load (LoosePicture::mixerStripCollapsedSelected);
    }
    // During construction this reaches VXDSlice::resized and not a subclass's override, so every
    // child placed there must have been made by now.
    setSize (MixerLayout::stripWidth, MixerLayout::stripHeight);
}

VXDSlice::~VXDSlice()
{
    // Ends the callbacks before anything they use is taken apart.
    registrations.clear();
    for (auto& button : effectButtons)
        button->removeListener (this);
    // JUCE does not own a component's look-and-feel; the strip gives up its pointer before it is
    // destroyed.
    setLookAndFeel (nullptr);
}

void VXDSlice::Refresh (NorvellPreset* newKit)
{
    JUCE_ASSERT_MESSAGE_THREAD
    kit = newKit;
    const int strip = GetStripIndex();
    // A null kit, or one that is not a VXDProjectAttributes, fails the cast, and the name stays as
    // it was.
    if (const auto* attributes = dynamic_cast<const VXDProjectAttributes*> (kit); attributes != nullptr && MixerStripParameters::IsTrack (strip))
        nameLabel.setText (MixerStripTexts::DrumShortNameOf (attributes->GetTrackAttribute (strip, "Drum")), juce::dontSendNotification);
    if (selector == nullptr)
        return;
    for (int slot = 0; slot < slotCount; ++slot)
        effectButtons[(size_t) slot]->SetFx (selector->GetFxName (strip, slot), selector->GetFxType (strip, slot),
                                            selector->IsFxEnabled (strip, slot));
}

// Applies the collapsed flag instead of taking a state, so the flag must be set before the call.
// Subclasses override this to hide further controls.
void VXDSlice::SetCollapsed()
{
    nameLabel.setVisible (! collapsed);
    fader.setVisible (! collapsed);
}

// Shows a value that came from the parameter; with no notification the fader's listeners do not
// take it for a user's move.
void VXDSlice::SetVolume (float value) { fader.setValue (value, juce::dontSendNotification); }

void VXDSlice::SetMeterLevels (int8_t leftDb, int8_t rightDb)
{
    leftMeter.SetLevelDb (leftDb);
    rightMeter.SetLevelDb (rightDb);
}

void VXDSlice::DecayMeters()
{
    leftMeter.Decay();
    rightMeter.Decay();
}

void VXDSlice::SetMetersVisible (bool visible)
{
    leftMeter.setVisible (visible);
    rightMeter.setVisible (visible);
}

void VXDSlice::SetSelected (bool on)
{
    // Each change of drum calls this on all the track strips, and the early return spares the
    // unchanged ones a repaint.
    if (on == selected)
        return;
    selected = on;
    repaint();
}

void VXDSlice::buttonClicked (juce::Button* button)
{
    // The button's position in the list is its slot number.
    for (int slot = 0; slot < slotCount; ++slot)
        if (button == effectButtons[(size_t) slot].get() && selector != nullptr)
            selector->OpenFxEditor (GetStripIndex(), slot);
}

void VXDSlice::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (type != NJGuiMessageType::mixerChanged || message == nullptr)
        return;
    // A message without a value counts as expanded.
    collapsed = message->GetIntOr (0, 0) != 0;
    SetCollapsed();
    repaint();
}

void VXDSlice::parameterChanged (int id, float value)
{
    if (id != P::effectsBypass)
        return;
    for (int slot = 0; slot < slotCount; ++slot)
    {
        VXDFXButton& button = *effectButtons[(size_t) slot];
        // The overall bypass overrides the buttons without touching the slots' own bypass
        // parameters. Once it is back at 0, each button's state is worked out again from its own
        // slot's parameter.
        if (value == 0.0f)
        {
            NJGuiInterface* gui = GetGuiInterface();
            const float bypass = gui != nullptr ? gui->GetParameter (MixerStripParameters::Bypass (GetStripIndex(), slot)) : 0.0f;
            button.RestoreLitState (bypass != 0.0f);
        }
        else
            button.setToggleState (false, juce::dontSendNotification);
    }
}

void VXDSlice::mouseDown (const juce::MouseEvent&)
{
    const int strip = GetStripIndex();
    // Returns and the master have no drum to select. The strip does not light itself here;
    // SetSelected is called by the mixer view when the parameter changes.
    if (MixerStripParameters::IsTrack (strip) && GetGuiInterface() != nullptr)
        GetGuiInterface()->SetParameter (NJGuiInterface::set, P::selectedDrum, ((float) strip - 0.5f) / 15.0f, true, 0, 0);
}

const juce::Image& VXDSlice::Background() const
{
    if (collapsed)
        return selected && collapsedSelectedBackground.isValid() ? collapsedSelectedBackground : collapsedBackground;
    // An invalid selected picture gives way to the normal one, so a strip without that picture
    // still has a background.
    return selected && selectedBackground.isValid() ? selectedBackground : normalBackground;
}

void VXDSlice::paint (juce::Graphics& g)
{
    // A component is painted before its children, so the labels use these colours in the same pass
    // and a repaint of the strip is enough after a change of selection.
    if (MixerStripParameters::IsTrack (GetStripIndex()))
    {
        const juce::Colour colour = selected ? VXDDoubleClickableLabel::SelectedColour() : VXDDoubleClickableLabel::NormalColour();
        numberLabel.setColour (juce::Label::textColourId, colour);
        nameLabel.setColour (juce::Label::textColourId, colour);
    }
    const juce::Image& background = Background();
    if (background.isValid())
        g.drawImageAt (background, 0, MixerLayout::backgroundTop);
}

void VXDSlice::resized()
{
    const int w = getWidth();
    numberLabel.setBounds (MixerLayout::NumberLabel (w));
    if (panKnob != nullptr)
        panKnob->setTopLeftPosition (MixerLayout::PanKnob());
    // Controls placed by their top left corner keep the size they already have; the fader, meters
    // and labels are sized here as well.
    for (int slot = 0; slot < slotCount; ++slot)
        effectButtons[(size_t) slot]->setTopLeftPosition (MixerLayout::EffectButton (slot));
    GetSoloButton().setTopLeftPosition (MixerLayout::SoloButton());
    GetMuteButton().setTopLeftPosition (MixerLayout::MuteButton());
    fader.setBounds (MixerLayout::Fader (w));
    leftMeter.setBounds (MixerLayout::Meter (0));
    rightMeter.setBounds (MixerLayout::Meter (1));
    nameLabel.setBounds (MixerLayout::NameLabel (w));
}

} // namespace NORVELL_VEXEL
