/*
 * Shows one drum as a strip and turns clicks, drops and project events on it into parameter
 * writes, GUI messages or calls to its listener. What it displays is read back through the GUI
 * interface, with ids offset by the drum number, and from the kit preset. A kit must be known,
 * from SetKitPreset or from a project event, before Refresh fills in any text or icon. Selection
 * is left to the listener, which answers through SetActive and SetHighlighted; those two only
 * change flags, label colours and the picture that paint picks.
 */
#include "VXDMiniDrumView.h"

#include "MiniDrumLayout.h"
#include "StudioColours.h"
#include "StudioGuiMessages.h"
#include "VXDMiniDrumViewListener.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::LoosePicture;
using State = SwitchButtonPictures::State;

// The automation ids run in lanes of sixteen, one slot per drum. For drum 3 the volume knob gets
// automationLaneValue + 16 * 2 + 3 = +35 and the pan knob + 16 * 3 + 3 = +51.
constexpr int volumeMotionLane = 2;
constexpr int panMotionLane = 3;
constexpr int motionLaneStride = 16;

SwitchButtonPictures SelectPictures()
{
    // A selected key shows the same picture with or without the mouse over it; only the unselected
    // one has its own hover picture.
    return SwitchButtonPictures::Of ({ { State::normal, EmbeddedPictures::Load (LoosePicture::studioSelectNormal) },
                                       { State::hover, EmbeddedPictures::Load (LoosePicture::studioSelectOver) },
                                       { State::onNormal, EmbeddedPictures::Load (LoosePicture::studioSelectOn) },
                                       { State::onHover, EmbeddedPictures::Load (LoosePicture::studioSelectOn) } });
}

// Without a GUI interface every parameter reads as 0, so a strip made without one shows its drum
// unmuted and unsoloed.
float Read (NJGuiInterface* gui, int id) { return gui != nullptr ? gui->GetParameter (id) : 0.0f; }

void StyleLabel (juce::Label& label, juce::Justification justification)
{
    label.setFont (WidgetFonts::Plain (StudioColours::labelFontHeight));
    label.setJustificationType (justification);
    label.setBorderSize ({});
    // Labels let the mouse through, so a click on the number or the name lands on the strip itself
    // and passes the eventComponent test in mouseUp.
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, StudioColours::highlight);
}
} // namespace

// Drums count from 0 here, but the type name and the icon number count from 1, hence n + 1. The
// base class gets the same n for its mute and solo buttons.
VXDMiniDrumView::VXDMiniDrumView (NJGuiInterface* editor, int n, VXDPresetFilterManager* project, VXDMiniDrumViewListener* owner)
    : VXDMuteSoloButtonHandler (editor, n), gui (editor), drum (n), currentProject (project), listener (owner), nameButton ({}),
      selectButton (editor, NJSwitchButton::noParameter, SelectPictures()),
      icon (editor, n, VXDPresetAttributes::GetDrumTypeName (n + 1), n + 1, this, true),
      volumeKnob (editor, ParameterIds::channelVolume + n, EmbeddedPictures::Load (LoosePicture::knobStrip),
                  ParameterIds::automationLaneValue + motionLaneStride * volumeMotionLane + n, false),
      panKnob (editor, ParameterIds::trackPan + n, EmbeddedPictures::Load (LoosePicture::panKnobStrip),
               ParameterIds::automationLaneValue + motionLaneStride * panMotionLane + n, false)
{
    JUCE_ASSERT_MESSAGE_THREAD
    background = EmbeddedPictures::Load (LoosePicture::studioStripNormal);
    activeBackground = EmbeddedPictures::Load (LoosePicture::studioStripActive);
    compactBackground = EmbeddedPictures::Load (LoosePicture::studioStripCompact);
    compactActiveBackground = EmbeddedPictures::Load (LoosePicture::studioStripCompactActive);

    StyleLabel (numberLabel, juce::Justification::centredLeft);
    StyleLabel (nameLabel, juce::Justification::centredRight);
    // A long drum name is squeezed into its place rather than cut.
    nameLabel.setMinimumHorizontalScale (0.5f);
    StyleLabel (generatorLabel, juce::Justification::centredLeft);
    struct Caption
    {
        juce::Label* label;
        const char* name;
        const char* text;
    };
    for (const Caption& caption : { Caption { &volumeCaption, "Volume_label", "Volume" }, Caption { &panCaption, "Pan_label", "Pan" } })
    {
        StyleLabel (*caption.label, juce::Justification::centred);
        caption.label->setName (caption.name);
        caption.label->setText (caption.text, juce::dontSendNotification);
        caption.label->setColour (juce::Label::textColourId, StudioColours::lit);
    }
    // Children are added from back to front, so the captions lie over the knobs and the buttons
    // over the labels.
    for (juce::Component* child : std::initializer_list<juce::Component*> { &generatorLabel, &numberLabel, &nameLabel, &nameButton,
                                                                            &selectButton, &icon, &panKnob, &volumeKnob,
                                                                            &panCaption, &volumeCaption })
        addAndMakeVisible (child);

    selectButton.setSize (16, 16);
    // The key flips before its listeners are called, so buttonClicked reads the new state, not the
    // one before the click.
    selectButton.setClickingTogglesState (true);
    selectButton.addListener (this);
    nameButton.setColour (ViewColours::highlightColourId, StudioColours::highlight);
    nameButton.addListener (this);
    // The icon reports its click on the press, so the pad sounds at once instead of on release.
    // The release comes separately, through IconClicked.
    icon.setTriggeredOnMouseDown (true);
    icon.SetReleaseMessage (true);
    icon.addListener (this);
    ReadKnobs();
    // Needed here because SetActive returns early when nothing changes: a strip starts active, and
    // a first SetActive (true) would leave the labels in their plain style.
    ShowLabelColours();
    // Joined last, when every child exists, since an event may call Refresh at once. The
    // destructor leaves the list again, so the project must outlive the strip.
    if (currentProject != nullptr)
        currentProject->AddListener (this);
}

VXDMiniDrumView::~VXDMiniDrumView()
{
    if (currentProject != nullptr)
        currentProject->RemoveListener (this);
}

void VXDMiniDrumView::ReadKnobs()
{
    panKnob.SetNormalisedValue (Read (gui, ParameterIds::trackPan + drum));
    volumeKnob.SetNormalisedValue (Read (gui, ParameterIds::channelVolume + drum));
}

// Takes a new kit and reloads everything shown. The pointer is stored first because Refresh reads
// it, and the strip does not own it.
void VXDMiniDrumView::SetKitPreset (NorvellPreset* preset)
{
    kitPreset = preset;
    // Any value other than exactly 0 counts as on.
    SetMuted (Read (gui, ParameterIds::trackMute + drum) != 0.0f);
    SetSoloed (Read (gui, ParameterIds::trackSolo + drum) != 0.0f);
    ReadKnobs();
    Refresh();
}

// The number is stored before anything is read, because each parameter id is built from it. The
// studio page passes the strip's own number when the drum's icon parameter changes, so there the
// call serves as a reload.
void VXDMiniDrumView::SetDrumIndex (int n)
{
    drum = n;
    icon.SetDrum (n);
    Refresh();
    ReadKnobs();
    Refresh();
    repaint();
}

void VXDMiniDrumView::Refresh()
{
    if (kitPreset == nullptr)
        return;
    // A kit that is not a VXDPreset has no track attributes: the type stays empty and the name
    // button gets an empty instrument name, while generator and icon still come from the
    // parameters.
    const auto* project = dynamic_cast<const VXDPreset*> (kitPreset);
    nameLabel.setText (project != nullptr ? VXDPresetAttributes::GetTrackDrumType (*project, drum) : juce::String(),
                       juce::dontSendNotification);
    numberLabel.setText (MiniDrumLayout::NumberText (drum), juce::dontSendNotification);
    generatorLabel.setText (MiniDrumLayout::GeneratorName ((int) Read (gui, ParameterIds::generatorCode + drum)).toUpperCase(),
                            juce::dontSendNotification);
    const int iconIndex = MiniDrumLayout::IconIndexFor (Read (gui, ParameterIds::drumIcon + drum), drum);
    // The icon is given the new kit before it loads its picture: the one it
    // held may have gone with the project it belonged to.
    icon.SetPreset (kitPreset);
    icon.SetIcon (iconIndex, 1.0f);
    const juce::String instrument = project != nullptr ? project->GetTrackAttribute (drum, VXDPresetAttributes::drumNameKey) : juce::String();
    nameButton.setButtonText (MiniDrumLayout::NameButtonText (instrument, kitPreset->GetName(), iconIndex));
}

void VXDMiniDrumView::ShowLabelColours()
{
    // Number and name light up when the strip is active or highlighted; the generator's name
    // answers to the active state alone.
    const juce::Colour names = (active || highlighted) ? StudioColours::lit : StudioColours::highlight;
    numberLabel.setColour (juce::Label::textColourId, names);
    nameLabel.setColour (juce::Label::textColourId, names);
    generatorLabel.setColour (juce::Label::textColourId,
                              active ? StudioColours::orange.withAlpha (0.6f) : StudioColours::highlight.withAlpha (0.25f));
}

void VXDMiniDrumView::SetActive (bool on)
{
    // The page sets this on all sixteen strips whenever it updates their visibility, so an
    // unchanged state must cost no repaint.
    if (on == active)
        return;
    active = on;
    ShowLabelColours();
    repaint();
}

void VXDMiniDrumView::SetHighlighted (bool on)
{
    // Mouse moves over the page reach every strip through this call; only the strips whose state
    // changes repaint.
    if (on == highlighted)
        return;
    highlighted = on;
    ShowLabelColours();
    repaint();
}

void VXDMiniDrumView::SetVolume (float value) { volumeKnob.SetNormalisedValue (value); }
void VXDMiniDrumView::SetPan (float value) { panKnob.SetNormalisedValue (value); }

void VXDMiniDrumView::IconPressed (int y)
{
    SendStudioGuiMessage (gui, NJGuiMessageType::playPad, { drum, MiniDrumLayout::Velocity (icon.getHeight(), y) }, true);
}

void VXDMiniDrumView::buttonClicked (juce::Button* button)
{
    if (button == &selectButton)
    {
        // Unlike the other ways to select, the key can also let the drum go: switched off, it
        // passes false.
        if (listener != nullptr)
            listener->InstrumentSelected (drum, selectButton.getToggleState());
    }
    else if (button == &icon)
        IconPressed (icon.getMouseXYRelative().y);
    else if (button == &nameButton)
    {
        // The parameter is cleared and the drum selected before the browser is asked to open, so
        // the message comes last and names the same drum the page was told of.
        if (gui != nullptr)
            gui->SetParameter (2, ParameterIds::browserPrepared, 0.0f, false, 0, 0);
        if (listener != nullptr)
            listener->InstrumentSelected (drum, true);
        SendStudioGuiMessage (gui, NJGuiMessageType::openBrowser, { drum, libraryInstrumentPage }, false);
    }
}

void VXDMiniDrumView::mouseUp (const juce::MouseEvent& event)
{
    // Releases reported for another component are ignored; buttons and knobs handle their own.
    if (event.eventComponent != this)
        return;
    SelectThisDrum();
}

void VXDMiniDrumView::IconClicked (int) { SelectThisDrum(); }

void VXDMiniDrumView::SelectThisDrum()
{
    if (listener != nullptr)
        listener->InstrumentSelected (drum, true);
    // Set without notification, otherwise buttonClicked would tell the listener a second time.
    selectButton.setToggleState (true, juce::dontSendNotification);
}

void VXDMiniDrumView::DrumDropped (int, int source, int mode)
{
    // A drum dropped on its own icon changes nothing. Otherwise the strip's own number is the
    // target: drum 7 dropped on strip 5 with mode 3 sends { 3, 2, 7, 5 }.
    if (source == drum)
        return;
    SendStudioGuiMessage (gui, NJGuiMessageType::copyMoveSwap, { mode, 2, source, drum }, false);
}

void VXDMiniDrumView::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    // If the lock is not granted the event is dropped. It is held just while the current preset is
    // read, and given back before the switch, so the listener and Refresh run without it.
    if (currentProject == nullptr || ! currentProject->TryLock (true))
        return;
    // The kit pointer is renewed for all event types, even those the switch passes over.
    if (NorvellPreset* current = currentProject->GetCurrentPreset(); current != kitPreset)
        kitPreset = current;
    currentProject->TryLock (false);
    switch (type)
    {
        // Types 1 and 4 go to the page, which compares kits and may hand a new one to all strips;
        // the second group reloads this strip alone.
        case 1:
        case 4:
            if (listener != nullptr)
                listener->PresetDataChanged (drum);
            break;
        case 2:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10: Refresh(); break;
        default: break;
    }
}

void VXDMiniDrumView::paint (juce::Graphics& g)
{
    const juce::Image& picture = isCompact ? (active ? compactActiveBackground : compactBackground) : (active ? activeBackground : background);
    if (! picture.isValid())
        return;
    g.setOpacity (highlighted ? 0.7f : 1.0f);
    g.drawImage (picture, getLocalBounds().toFloat());
}

void VXDMiniDrumView::resized()
{
    // The layout wants the knob's size; a knob with no height yet is measured by its width.
    const int k = panKnob.getHeight() > 0 ? panKnob.getHeight() : panKnob.getWidth();
    const MiniDrumLayout::Places places = MiniDrumLayout::For (getWidth(), drum, k);
    nameLabel.setBounds (places.name);
    numberLabel.setBounds (places.number);
    generatorLabel.setBounds (places.generator);
    nameButton.setBounds (places.nameButton);
    // The select key and the knobs are only moved and keep the sizes they have; the labels, name
    // button and icon are sized here too.
    selectButton.setTopLeftPosition (places.select);
    icon.setBounds (places.icon);
    panKnob.setTopLeftPosition (places.pan);
    volumeKnob.setTopLeftPosition (places.volume);
    panCaption.setBounds (places.panCaption);
    volumeCaption.setBounds (places.volumeCaption);
    // Mute is placed from the select key and solo from mute, so the three must be positioned in
    // this order.
    GetMuteButton().setTopLeftPosition (MiniDrumLayout::MuteTopLeft (selectButton.getBounds()));
    GetSoloButton().setTopLeftPosition (MiniDrumLayout::SoloTopLeft (GetMuteButton().getBounds()));
}

} // namespace NORVELL_VEXEL
