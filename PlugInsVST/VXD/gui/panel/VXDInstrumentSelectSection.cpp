/*
 * Keeps eight pads, their labels and their lights in step with the parameters of sixteen tracks,
 * and turns presses into parameter writes or play messages. Two fields steer this: firstBank maps
 * the eight columns to the lower or upper eight tracks, and padMode decides what a press does.
 * Clicks mostly write a parameter, and parameterChanged then updates the widgets, through Refresh
 * for broad changes or directly for a single pad. Play messages, MIDI notes and engine lights come
 * in through their own callbacks and change only how the controls look.
 */
#include "VXDInstrumentSelectSection.h"

#include "InstrumentSelectLayout.h"
#include "PadBindings.h"
#include "PanelLightTable.h"
#include "PanelPictures.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetFilterManager.h"
#include "VXD/storage/VXDProjectAttributes.h"
#include "controller/NorvellMidiManager.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using B = PadBindings;
using L = InstrumentSelectLayout;

constexpr int trackCount = 16;
const juce::Colour selectedColour (255, 153, 0);
const juce::Colour nameColour (109, 150, 197);
const juce::Colour secondColour (72, 137, 177);

SwitchButtonPictures SwitchPictures (NJGuiInterface* gui, int normal, int over, int pressed, int on, int onPressed)
{
    return PanelPictures::Button (gui, { normal, over, pressed, on, onPressed });
}

/** The pad-bank switch: a Shift-click is cancelled before the switch writes
    its parameter, so the bank does not change. */
class PadBankSwitch : public NJSwitchButton
{
public:
    using NJSwitchButton::NJSwitchButton;

    void buttonClicked (juce::Button* button) override
    {
        if (juce::ModifierKeys::currentModifiers.isShiftDown())
        {
            // The click has already flipped the toggle by now, so flipping it back silently
            // restores the old state. Other listeners still receive this click, which is why the
            // section tests Shift as well.
            setToggleState (! getToggleState(), juce::dontSendNotification);
            return;
        }
        NJSwitchButton::buttonClicked (button);
    }
};

// Builds a switch that flips its own toggle before its listeners run, so a handler reads the new
// state. The listener is held as a bare pointer and has to be removed before it dies, as the
// section's destructor does.
template <typename Switch = NJSwitchButton>
std::unique_ptr<NJSwitchButton> MakeSwitch (NJGuiInterface* gui, int parameter, const SwitchButtonPictures& pictures,
                                            juce::Button::Listener* listener)
{
    auto button = std::make_unique<Switch> (gui, parameter, pictures);
    button->setClickingTogglesState (true);
    button->addListener (listener);
    return button;
}

// A width of zero in the layout means that only the position is given, and the child keeps its
// present size.
void Place (juce::Component& child, juce::Rectangle<int> bounds)
{
    if (bounds.getWidth() == 0)
        child.setTopLeftPosition (bounds.getPosition());
    else
        child.setBounds (bounds);
}

// Gives null both for a null preset and for one that is not a project; UpdateLabels then leaves
// the labels as they are.
const VXDProjectAttributes* ProjectOf (NorvellPreset* preset) { return dynamic_cast<const VXDProjectAttributes*> (preset); }
} // namespace

SwitchButtonPictures VXDInstrumentSelectSection::LightPictures() const
{
    return PanelPictures::Button (GetGuiInterface(), { 79, PanelPictures::none, 78, 78 });
}

VXDInstrumentSelectSection::VXDInstrumentSelectSection (NJGuiInterface* gui, VXDTimer* timer, int instanceNumber, int controllerModel,
                                                        NorvellPresetFilterManager* manager)
    : UIEventSender (gui), VXDSection ("Instrument"), model (controllerModel), filterManager (manager), blinkTimer (timer),
      instance (instanceNumber)
{
    knobGroup = CreateKnobParameterComp (gui);
    // The knob group can be null, so layout, refresh and the parameter handler test it before use.
    if (knobGroup != nullptr)
        addAndMakeVisible (*knobGroup);
    for (int i = 0; i < padCount; ++i)
    {
        pads[(size_t) i] = std::make_unique<VXDInstrumentButton> (gui, this, i);
        addAndMakeVisible (*pads[(size_t) i]);
        nameLabels[(size_t) i] = std::make_unique<juce::Label> ("NAME");
        secondLabels[(size_t) i] = std::make_unique<juce::Label> ("NAME");
        nameLabels[(size_t) i]->setFont (WidgetFonts::Plain (12.0f));
        secondLabels[(size_t) i]->setFont (WidgetFonts::Plain (10.0f));
        for (auto* label : { nameLabels[(size_t) i].get(), secondLabels[(size_t) i].get() })
        {
            label->setJustificationType (juce::Justification::centred);
            // The labels let clicks through to whatever lies beneath them.
            label->setInterceptsMouseClicks (false, false);
            label->setBorderSize ({});
            addAndMakeVisible (*label);
        }
        lights[(size_t) i] = MakeSwitch (gui, NJSwitchButton::noParameter, LightPictures(), this);
        // The radio group lets one light at most be on: switching one on turns the others off.
        lights[(size_t) i]->setRadioGroupId (2);
        addAndMakeVisible (*lights[(size_t) i]);
    }
    // Gives a defined starting light even without an interface, when Refresh returns early.
    lights[0]->setToggleState (true, juce::dontSendNotification);

    padBank = MakeSwitch<PadBankSwitch> (gui, P::shownInstrumentHalf, SwitchPictures (gui, 188, 187, 189, 185, 186), this);
    muteMode = MakeSwitch (gui, NJSwitchButton::noParameter, SwitchPictures (gui, 228, 227, 229, 225, 226), this);
    soloMode = MakeSwitch (gui, NJSwitchButton::noParameter, SwitchPictures (gui, 273, 272, 274, 270, 271), this);
    selectMode = MakeSwitch (gui, NJSwitchButton::noParameter, SwitchPictures (gui, 258, 257, 259, 255, 256), this);
    for (auto* button : { selectMode.get(), padBank.get(), muteMode.get(), soloMode.get() })
        addAndMakeVisible (*button);
    // The Tab shortcut is decided once, here; a later change of the sync parameter does not add or
    // remove it in this class.
    if (gui != nullptr && gui->GetParameter (P::syncMode) == 1.0f)
        padBank->addShortcut (juce::KeyPress (juce::KeyPress::tabKey));

    // Sixteen notes from 60 to 75 are listened to, one for each track and not just one for each
    // pad. The notes are remembered so that the destructor removes exactly those added.
    if (gui != nullptr && gui->GetMidiManager() != nullptr)
        for (int note = firstPadNote; note < firstPadNote + trackCount; ++note)
        {
            gui->GetMidiManager()->AddNoteListener (this, note);
            midiNotes.push_back (note);
        }
    registrations.GuiMessage (gui, NJGuiMessageType::playPad, this);
    std::vector<int> ids { P::selectedDrum, P::record, P::shift };
    for (int i = 0; i < padCount; ++i)
        ids.push_back (B::firstPadParameter + i);
    // Six blocks of sixteen consecutive ids, one id per track. The blocks at 770, 786 and 802
    // adjoin, and parameterChanged relies on that when it splits an id into track and block.
    for (int t = 0; t < trackCount; ++t)
        for (const int first : { 770, 786, 802, (int) P::drumIcon, (int) P::trackMute, (int) P::trackSolo })
            ids.push_back (first + t);
    for (const int id : { (int) P::shownInstrumentHalf, (int) P::panelHelp, (int) P::skin })
        ids.push_back (id);
    for (const int id : ids)
        registrations.Parameter (gui, id, this);
    registrations.Kernel (gui, PanelLightTable::kernelKind, this);
    // Called from the constructor, this reaches only this class's empty AfterRefresh, even while a
    // derived section is being built. A derived class has to do its own first update.
    Refresh();
}

VXDInstrumentSelectSection::~VXDInstrumentSelectSection()
{
    // The callbacks are disconnected first, while the widgets they touch still exist.
    registrations.Clear();
    if (auto* gui = GetGuiInterface(); gui != nullptr && gui->GetMidiManager() != nullptr)
        for (const int note : midiNotes)
            gui->GetMidiManager()->RemoveNoteListener (this, note);
    for (auto& light : lights)
        light->removeListener (this);
    for (auto* button : { selectMode.get(), padBank.get(), muteMode.get(), soloMode.get() })
        button->removeListener (this);
}

// Uses the interface without a test, so callers check it for null first.
bool VXDInstrumentSelectSection::AnyOn (int firstId) const
{
    for (int t = 0; t < trackCount; ++t)
        if (GetGuiInterface()->GetParameter (firstId + t) != 0.0f)
            return true;
    return false;
}

NorvellPreset* VXDInstrumentSelectSection::TakeKitPreset()
{
    // The choice depends on whether there is a filter manager, not on whether it has a preset:
    // with a manager that returns null, the result is null.
    return filterManager != nullptr ? filterManager->GetCurrentPreset() : GetKitPreset();
}

// Rebuilds the whole display from the current parameters. The toggles are set without
// notification, so showing a state does not run the click handlers and write it back.
void VXDInstrumentSelectSection::Refresh()
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    NorvellPreset* kit = TakeKitPreset();
    firstBank = gui->GetParameter (P::shownInstrumentHalf) == 0.0f;
    const int drum = B::DrumOf (gui->GetParameter (P::selectedDrum));
    padMode = (int) gui->GetParameter (P::shift);
    soloMode->setToggleState (padMode == B::solo, juce::dontSendNotification);
    muteMode->setToggleState (padMode == B::mute, juce::dontSendNotification);
    selectMode->setToggleState (padMode == B::select, juce::dontSendNotification);
    // Worked out once ahead of the loop over all sixteen tracks, because a solo in the hidden bank
    // also affects how the visible pads look.
    const bool anySolo = AnyOn (P::trackSolo);
    for (int i = 0; i < padCount; ++i)
    {
        const int t = B::TrackOf (i, firstBank);
        const auto look = B::Look (padMode, gui->GetParameter (P::trackMute + t) > 0.0f, gui->GetParameter (P::trackSolo + t) > 0.0f,
                                   anySolo, t == drum);
        auto& pad = *pads[(size_t) i];
        // The flash timer is stopped before the new state is set, so that its callback does not
        // fire afterwards on top of it.
        pad.StopFlash();
        pad.setEnabled (look.enabled);
        // Some looks leave the toggle alone, in which case the pad keeps whatever state it has.
        if (look.setsToggle && pad.getToggleState() != look.on)
            pad.setToggleState (look.on, juce::dontSendNotification);
        // When the selected drum is in the other bank no column matches, and all eight lights go
        // out.
        if ((t == drum) != lights[(size_t) i]->getToggleState())
            lights[(size_t) i]->setToggleState (t == drum, juce::dontSendNotification);
    }
    if (knobGroup != nullptr)
    {
        // The knobs are given the kit before their refresh, so that they refresh with the current
        // one.
        knobGroup->SetKitPreset (kit);
        knobGroup->Refresh();
    }
    UpdateLabels();
    AfterRefresh();
}

void VXDInstrumentSelectSection::UpdateLabels()
{
    NJGuiInterface* gui = GetGuiInterface();
    const auto* project = ProjectOf (TakeKitPreset());
    if (gui == nullptr || project == nullptr)
        return;
    const int drum = B::DrumOf (gui->GetParameter (P::selectedDrum));
    const bool overlay = gui->GetParameter (P::panelHelp) != 0.0f;
    for (int i = 0; i < padCount; ++i)
    {
        const int t = B::TrackOf (i, firstBank);
        auto& name = *nameLabels[(size_t) i];
        auto& second = *secondLabels[(size_t) i];
        const bool selected = t == drum;
        if (! overlay)
        {
            name.setFont (WidgetFonts::Plain (12.0f));
            name.setText (project->GetTrackAttribute (t, "Drum"), juce::dontSendNotification);
            name.setColour (juce::Label::textColourId, selected ? selectedColour : nameColour);
            second.setVisible (false);
            continue;
        }
        name.setFont (WidgetFonts::Plain (10.0f));
        // With the help overlay on, each column names its track in both banks, whichever is shown:
        // column 2 reads "3-" and "11-", each followed by that track's drum name.
        name.setText (juce::String (i + 1) + "-" + project->GetTrackAttribute (i, "Drum_name"), juce::dontSendNotification);
        second.setText (juce::String (i + 9) + "-" + project->GetTrackAttribute (i + 8, "Drum_name"), juce::dontSendNotification);
        second.setVisible (true);
        name.setColour (juce::Label::textColourId, selected ? selectedColour : nameColour);
        second.setColour (juce::Label::textColourId, selected ? selectedColour : secondColour);
    }
}

void VXDInstrumentSelectSection::SelectDrum (int column)
{
    const int track = B::TrackOf (column, firstBank);
    lastSelected = track;
    if (GetGuiInterface() != nullptr)
        GetGuiInterface()->SetParameter (NJGuiInterface::set, P::selectedDrum, B::SelectedDrumValue (track), true, 0, 0);
}

// Handles a press from the mouse or from a press parameter. Select, mute and solo work the same
// for both, but in play mode a press parameter falls through to the default case, so only a mouse
// press sends a play message. The mode is read afresh from its parameter instead of relying on the
// last refresh.
void VXDInstrumentSelectSection::PadPressed (int p, bool fromParameter)
{
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr || p < 0 || p >= padCount)
        return;
    padMode = (int) gui->GetParameter (P::shift);
    const int t = B::TrackOf (p, firstBank);
    const auto toggle = [gui] (int id) { gui->SetParameter (NJGuiInterface::set, id, gui->GetParameter (id) > 0.0f ? 0.0f : 1.0f, true, 0, 0); };
    if (fromParameter || padMode != B::play)
    {
        switch (padMode)
        {
            case B::select: SelectDrum (p); break;
            case B::mute: toggle (P::trackMute + t); break;
            case B::solo: toggle (P::trackSolo + t); break;
            default: break;
        }
        return;
    }
    auto& pad = *pads[(size_t) p];
    // The velocity starts from where the pad was hit; a custom velocity replaces it, and full
    // velocity, tested last, beats both. A custom value of 0.5 gives 63, since 63.5 is truncated,
    // and values outside 0 to 1 are clamped first.
    int velocity = B::Velocity (pad.getHeight(), pad.GetLastPressY());
    if (gui->GetParameter (P::customVelocityOn) != 0.0f)
        velocity = (int) (juce::jlimit (0.0f, 1.0f, gui->GetParameter (P::customVelocity)) * 127.0f);
    if (gui->GetParameter (P::fullVelocity) != 0.0f)
        velocity = 127;
    ViewMessages::Send (gui, NJGuiMessageType::playPad, { t, velocity }, true);
}

void VXDInstrumentSelectSection::buttonClicked (juce::Button* button)
{
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    // The three mode buttons share one parameter, so switching one on replaces the mode of
    // another, and switching one off writes 0. The parameter change then runs Refresh, which sets
    // all three toggles.
    const auto writeMode = [gui] (bool on, int mode) { gui->SetParameter (NJGuiInterface::set, P::shift, on ? (float) mode : 0.0f, true, 0, 0); };
    if (button == padBank.get())
    {
        // A Shift-click was cancelled by the switch itself.
        if (juce::ModifierKeys::currentModifiers.isShiftDown())
            return;
        firstBank = ! firstBank;
        repaint();
        return;
    }
    if (button == soloMode.get())
        return writeMode (soloMode->getToggleState(), B::solo);
    if (button == muteMode.get())
        return writeMode (muteMode->getToggleState(), B::mute);
    if (button == selectMode.get())
        return writeMode (selectMode->getToggleState(), B::select);
    for (int i = 0; i < padCount; ++i)
        if (button == lights[(size_t) i].get())
            return SelectDrum (i);
}

void VXDInstrumentSelectSection::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    if (id == P::panelHelp)
        return UpdateLabels();
    if (id == P::shownInstrumentHalf || id == P::shift || (id >= P::drumIcon && id < P::drumIcon + trackCount))
        return Refresh();
    if (id == P::skin)
        return ReloadPictures();
    // The three blocks of sixteen split into track and block number: id 803 is 33 past 770, which
    // gives track 1 and block 2. The value is passed on as a whole number.
    if (id >= 770 && id < 818)
    {
        if (knobGroup != nullptr)
            knobGroup->AssignKnobParameter ((id - 770) % trackCount, (id - 770) / trackCount, (int) value);
        return;
    }
    if (id == P::selectedDrum)
    {
        const int d = B::DrumOf (value);
        lastSelected = d;
        // Moves the switch to the bank that holds the drum. This notifies synchronously, so if the
        // state changes, the click handlers, buttonClicked among them, run before the next line.
        padBank->setToggleState (d >= 8, juce::sendNotificationSync);
        // buttonClicked may have flipped firstBank during that call; this makes it agree with the
        // switch whatever happened there.
        if (padBank->getToggleState() != ! firstBank)
            firstBank = ! padBank->getToggleState();
        if (knobGroup != nullptr)
            knobGroup->SetSelectedDrum (d);
        UpdateLabels();
        const int mode = (int) gui->GetParameter (P::shift);
        for (int i = 0; i < padCount; ++i)
        {
            auto& pad = *pads[(size_t) i];
            // Drum 11 sits in the second bank at column 3. In mute and solo mode the pad toggles
            // are left alone, because there they show track states and not the selection.
            const bool isDrum = i == d % padCount;
            if (mode == B::play || mode == B::select)
                pad.setToggleState (isDrum && mode == B::select, juce::dontSendNotification);
            if (isDrum)
                lights[(size_t) i]->setToggleState (true, juce::dontSendNotification);
        }
        repaint();
        return;
    }
    if (id >= B::firstPadParameter && id < B::firstPadParameter + padCount)
        return PadPressed (id - B::firstPadParameter, true);
    const bool isMute = id >= P::trackMute && id < P::trackMute + trackCount;
    const bool isSolo = id >= P::trackSolo && id < P::trackSolo + trackCount;
    if (isMute || isSolo)
    {
        const int t = id - (isMute ? P::trackMute : P::trackSolo);
        const int ownMode = isMute ? B::mute : B::solo;
        // In its own mode a mute or solo change touches just one pad, and none if the track is in
        // the hidden bank. In other modes it can alter the look of several pads, so everything is
        // refreshed.
        if ((int) gui->GetParameter (P::shift) == ownMode)
        {
            if (const int column = B::ColumnOf (t, firstBank); column >= 0)
                pads[(size_t) column]->setToggleState (value > 0.0f, juce::dontSendNotification);
            return;
        }
        if (value == 0.0f && ! AnyOn (isMute ? P::trackMute : P::trackSolo))
            (isMute ? muteMode : soloMode)->setToggleState (false, juce::dontSendNotification);
        Refresh();
    }
}

void VXDInstrumentSelectSection::FlashColumn (int column)
{
    // Columns outside the row are dropped here, so callers may pass the result of a subtraction
    // unchecked. The mode test is a range, so it depends on the numeric order of the mode values.
    if (column >= 0 && column < padCount)
        pads[(size_t) column]->Flash (padMode >= B::select && padMode <= B::solo);
}

void VXDInstrumentSelectSection::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (type != NJGuiMessageType::playPad || message == nullptr)
        return;
    // A message without a track gives -1, which falls outside the row in either bank. Track 10
    // flashes column 2 when the second bank is shown and nothing when the first is.
    const int track = message->GetIntOr (0, -1);
    FlashColumn (track - (firstBank ? 0 : padCount));
}

void VXDInstrumentSelectSection::HandleNote (int note, bool on)
{
    if (! on)
        return;
    // Note 63 flashes column 3 in the first bank, and note 71 does so in the second (71 - 60 - 8).
    FlashColumn (note - firstPadNote - (firstBank ? 0 : padCount));
}

void VXDInstrumentSelectSection::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    const auto light = PanelLightTable::Decode (words, wordCount);
    if (! light)
        return;
    // The engine's light for a mode button is ignored while that mode is active, since the lit
    // button then shows the mode itself. Pad lights are taken in every mode and count by column,
    // with no bank offset.
    if (light->id == PanelLightTable::soloMode && padMode != B::solo)
        soloMode->setToggleState (light->on, juce::dontSendNotification);
    else if (light->id == PanelLightTable::muteMode && padMode != B::mute)
        muteMode->setToggleState (light->on, juce::dontSendNotification);
    else if (light->id >= PanelLightTable::firstPad && light->id <= PanelLightTable::lastPad)
        pads[(size_t) (light->id - PanelLightTable::firstPad)]->setToggleState (light->on, juce::dontSendNotification);
}

// The picture numbers repeat those in the constructor, so a change to one set has to be made in
// both.
void VXDInstrumentSelectSection::ReloadPictures()
{
    NJGuiInterface* gui = GetGuiInterface();
    for (auto& light : lights)
        light->SetPictures (LightPictures());
    padBank->SetPictures (SwitchPictures (gui, 188, 187, 189, 185, 186));
    muteMode->SetPictures (SwitchPictures (gui, 228, 227, 229, 225, 226));
    soloMode->SetPictures (SwitchPictures (gui, 273, 272, 274, 270, 271));
    selectMode->SetPictures (SwitchPictures (gui, 258, 257, 259, 255, 256));
    // Children placed by position alone take no size from the layout, so the layout is run again
    // after the pictures change.
    resized();
}

void VXDInstrumentSelectSection::resized()
{
    Place (*selectMode, L::Bounds (model, L::selectMode));
    Place (*padBank, L::Bounds (model, L::padBank));
    Place (*muteMode, L::Bounds (model, L::muteMode));
    Place (*soloMode, L::Bounds (model, L::soloMode));
    if (knobGroup != nullptr)
        knobGroup->setBounds (L::Bounds (model, L::knobGroup));
    for (int i = 0; i < padCount; ++i)
    {
        auto& pad = *pads[(size_t) i];
        // Pads are only moved; their own width then sets the bounds of the two labels.
        pad.setTopLeftPosition (L::PadAt (model, i));
        nameLabels[(size_t) i]->setBounds (L::NameLabel (model, i, pad.getWidth()));
        secondLabels[(size_t) i]->setBounds (L::SecondLabel (model, i, pad.getWidth()));
        Place (*lights[(size_t) i], L::SelectionLight (model, i));
    }
}

VXDVexelMiniInstrumentSelectSection::VXDVexelMiniInstrumentSelectSection (NJGuiInterface* gui, VXDTimer* timer, int instanceNumber,
                                                                          NorvellPresetFilterManager* manager)
    : VXDInstrumentSelectSection (gui, timer, instanceNumber, 1, manager)
{
    const auto clear = L::ClearCaption (1, false), clearSolo = L::ClearCaption (1, true);
    GetMuteMode().SetShortcutLabel ("Clear", this, P::panelHelp, clear.x, clear.y);
    GetSoloMode().SetShortcutLabel ("Clear", this, P::panelHelp, clearSolo.x, clearSolo.y);
    // The knob group was added before the pads and would lie beneath them; false raises it without
    // taking the keyboard focus.
    GetKnobGroup().toFront (false);
}

std::unique_ptr<VXDInstrumentSelectSection> CreateInstrumentSelectSection (NJGuiInterface* gui, VXDTimer* blinkTimer, int instance,
                                                                           NorvellPresetFilterManager* filterManager)
{
    // Without an interface the full-size section is built. Models other than 0 and 1 give null,
    // which the caller has to expect.
    const int model = gui != nullptr ? gui->GetControllerModel() : 0;
    if (model == 0)
        return std::make_unique<VXDVexelInstrumentSelectSection> (gui, blinkTimer, instance, filterManager);
    if (model == 1)
        return std::make_unique<VXDVexelMiniInstrumentSelectSection> (gui, blinkTimer, instance, filterManager);
    return nullptr;
}

} // namespace NORVELL_VEXEL
