/*
 * Turns mouse gestures, dropped files and dropped library sounds on a drum pad into calls and
 * messages that carry the pad's number. A plain press goes to the owner, while drags and releases
 * are sent as messages from here. Flashes, drags and parameter changes all share one light, and
 * the cached eraseMode flag keeps flashes and drags from touching it during erase mode. The pad's
 * number covers both halves of the instruments, so it moves when the shown half changes.
 */
#include "VXDInstrumentButton.h"

#include "PadBindings.h"
#include "PanelPictures.h"
#include "VXDInstrumentButtonOwner.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFile.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
constexpr int generatorSample = 3;

SwitchButtonPictures PadPictures (NJGuiInterface* gui)
{
    return PanelPictures::Button (gui, { 31, 30, 29, 28, 32 });
}
} // namespace

VXDInstrumentButton::VXDInstrumentButton (NJGuiInterface* gui, VXDInstrumentButtonOwner* padOwner, int index)
    : NJSwitchButton (gui, PadBindings::PadParameter (index), PadPictures (gui)), owner (padOwner), padIndex (index)
{
    setButtonText (juce::String (padIndex + 1));
    setClickingTogglesState (false);
    for (const int id : { (int) P::skin, (int) P::shownInstrumentHalf, (int) P::erase })
        registrations.Parameter (gui, id, this);
    // Seeds the cached flag, which Flash, the timer and the drop handlers test without asking the
    // interface.
    if (gui != nullptr)
        eraseMode = gui->GetParameter (P::erase) == 1.0f;
}

VXDInstrumentButton::~VXDInstrumentButton() { stopTimer(); }

void VXDInstrumentButton::ReloadPictures() { SetPictures (PadPictures (GetGui())); }

// Changes the toggle state without notifying listeners, so lighting a pad is not taken for a
// click.
void VXDInstrumentButton::SetLit (bool on)
{
    if (getToggleState() != on)
        setToggleState (on, juce::dontSendNotification);
}

void VXDInstrumentButton::Flash (bool invert)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (eraseMode)
        return;
    // An inverted flash saves the current light for the timer to bring back. A plain one saves
    // nothing, and the timer then applies savedState, which is false unless an inverted flash set
    // it.
    if (! invert)
        SetLit (true);
    else
    {
        savedState = getToggleState();
        SetLit (! savedState);
    }
    repaint();
    startTimer (flashMs);
}

void VXDInstrumentButton::timerCallback()
{
    // JUCE timers repeat until stopped, so this makes the flash a single one.
    stopTimer();
    if (eraseMode)
        return;
    SetLit (savedState);
    savedState = false;
    repaint();
}

void VXDInstrumentButton::MenuChosen (int item)
{
    if (item != editItem || GetGui() == nullptr)
        return;
    GetGui()->SetParameter (NJGuiInterface::set, P::selectedDrum, ((float) padIndex - 0.5f) * (1.0f / 15.0f), true, 0, 0);
    ViewMessages::Send (GetGui(), NJGuiMessageType::openInstrumentEdit, { padIndex }, false);
}

void VXDInstrumentButton::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (event.mods.isPopupMenu())
    {
        juce::PopupMenu menu;
        menu.addItem (editItem, "Edit");
        // The pad may be gone when the menu returns (a kit change rebuilds the panel).
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [safe = self] (int item) {
            if (safe != nullptr)
                safe->MenuChosen (item);
        });
        return;
    }
    // On macOS JUCE counts a ctrl-click as a popup click, so there the branch above takes it and
    // this one serves the other platforms.
    if (event.mods.isCtrlDown())
    {
        if (GetGui() != nullptr)
            GetGui()->ShowMidiNoteLearnBubble (P::pad + padIndex, this);
        return;
    }
    lastPressY = event.position.y;
    // The owner gets the pad's place within the shown half, while the messages sent from this
    // class carry the full padIndex.
    if (owner != nullptr)
        owner->PadPressed (padIndex % PadBindings::padCount, false);
}

void VXDInstrumentButton::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        return;
    ViewMessages::Send (GetGui(), NJGuiMessageType::padPressure, { padIndex, PadBindings::Velocity (getHeight(), event.position.y) }, true);
}

void VXDInstrumentButton::mouseUp (const juce::MouseEvent& event)
{
    // The presses of these two gestures never reached the owner, so their release must not send
    // releasePad either.
    if (event.mods.isPopupMenu() || event.mods.isCtrlDown())
        return;
    juce::DrawableButton::mouseUp (event);
    // In select mode the release sends no message.
    if (GetGui() != nullptr && (int) GetGui()->GetParameter (P::shift) != PadBindings::select)
        ViewMessages::Send (GetGui(), NJGuiMessageType::releasePad, { padIndex }, true);
}

void VXDInstrumentButton::parameterChanged (int id, float value)
{
    NJGuiInterface* gui = GetGui();
    if (id == P::skin)
    {
        ReloadPictures();
        return;
    }
    if (id == P::shownInstrumentHalf)
    {
        // The remainder drops the old half before the new one is added, so a repeated notification
        // with the same value leaves padIndex unchanged.
        padIndex = padIndex % PadBindings::padCount + (value != 0.0f ? PadBindings::padCount : 0);
        setButtonText (juce::String (padIndex + 1));
        repaint();
        return;
    }
    if (id == P::erase)
    {
        // Only the value 1 counts as erase mode; copy mode (2) leaves the flag false. When erase
        // mode ends, mute and solo modes relight the pad from its track's own flag, and in other
        // modes it goes dark.
        eraseMode = value == 1.0f;
        const int mode = gui != nullptr ? (int) gui->GetParameter (P::shift) : 0;
        if (mode == PadBindings::mute)
            SetLit (eraseMode || (gui != nullptr && gui->GetParameter (P::trackMute + padIndex) != 0.0f));
        else if (mode == PadBindings::solo)
            SetLit (eraseMode || (gui != nullptr && gui->GetParameter (P::trackSolo + padIndex) != 0.0f));
        else
            SetLit (eraseMode);
        return;
    }
    NJSwitchButton::parameterChanged (id, value);
}

void VXDInstrumentButton::fileDragEnter (const juce::StringArray&, int, int)
{
    // Only a pad whose generator code is 3 lights up for a file. The exit handler repeats the
    // test, so a pad that didn't react to the drag keeps its light.
    if (! eraseMode && GetGui() != nullptr && (int) GetGui()->GetParameter (P::generatorCode + padIndex) == generatorSample)
        SetLit (true);
}

void VXDInstrumentButton::fileDragExit (const juce::StringArray&)
{
    if (! eraseMode && GetGui() != nullptr && (int) GetGui()->GetParameter (P::generatorCode + padIndex) == generatorSample)
        SetLit (false);
}

void VXDInstrumentButton::soundFileDropped (const juce::String& path)
{
    if (eraseMode)
        return;
    if (GetGui() != nullptr)
    {
        auto message = std::make_unique<NJGuiMessageWithFile> (juce::File (path), 2u, 0u);
        message->SetInt (0, padIndex);
        message->SetInt (1, 1);
        GetGui()->SendGuiMessage (NJGuiMessageType::instrumentFile, std::move (message), false);
    }
    // The drop ends the drag, so the light that the drag switched on goes out here as well.
    SetLit (false);
}

void VXDInstrumentButton::itemDragEnter (const SourceDetails&)
{
    // A library item lights the pad whatever its generator, unlike a file.
    if (! eraseMode)
        SetLit (true);
}

void VXDInstrumentButton::itemDragExit (const SourceDetails&)
{
    if (! eraseMode)
        SetLit (false);
}

void VXDInstrumentButton::SoundDropped (int libraryItem, int sourceDrum)
{
    // The values are told apart by position: library item, target pad, source drum.
    if (! eraseMode)
        ViewMessages::Send (GetGui(), NJGuiMessageType::loadInstrument, { libraryItem, padIndex, sourceDrum }, false);
}

} // namespace NORVELL_VEXEL
