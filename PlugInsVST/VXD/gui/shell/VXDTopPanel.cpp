/*
 * Switches between three pages and keeps the keys, the studio's layout and the shared parameters
 * in step. A page key that turns on, by a click or from code, runs buttonClicked, which shows its
 * page and reports the change; GUI messages take the same path by turning a key on. Layout keys
 * write parameters and set the studio's layout mode, while parameter changes from elsewhere come
 * back through parameterChanged and set the layout keys silently. Pages and keys must all exist
 * before the first key is turned on.
 */
#include "VXDTopPanel.h"

#include "ContentViewFactory.h"
#include "ImageRegistry.h"
#include "NJGuiInterface.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/views/studio/StudioGuiMessages.h"
#include "VXD/gui/views/studio/VXDStudioView.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace
{
using State = SwitchButtonPictures::State;
constexpr int setParameter = 2;
// Sent with the mainFrameImage message when a page key turns on, 0 for the studio and 1 for the
// mixer or the library.
constexpr int studioShown = 0;
constexpr int otherPageShown = 1;
} // namespace

std::array<int, 5> VXDTopPanel::KeyPictureIds (Key key) noexcept
{
    switch (key)
    {
        case studioKey: return { 76, 75, 77, 73, 74 };
        case mixerKey: return { 56, 55, 57, 53, 54 };
        case libraryKey: return { 51, 50, 52, 48, 49 };
        case lowerHalfKey: return { 36, 35, 37, 33, 34 };
        case upperHalfKey: return { 41, 40, 42, 38, 39 };
        default: return { 46, 45, 47, 43, 44 };
    }
}

juce::Point<int> VXDTopPanel::KeyPosition (Key key, int height) noexcept
{
    static constexpr int xs[keyCount] = { 0, 72, 144, 546, 618, 690 };
    // In a panel 400 high the mixer key lies at (72, 364).
    return { xs[(size_t) key], height - keyRowFromBottom };
}

VXDTopPanel::VXDTopPanel (const ContentServices& contentServices, ContentViewFactory& pages)
    : services (contentServices), gui (contentServices.gui)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (services.currentProject != nullptr)
        kitPreset = services.currentProject->GetCurrentPreset();
    for (int type : { NJGuiMessageType::openInstrumentEdit, NJGuiMessageType::openLibrary, NJGuiMessageType::openMixer })
        registrations.push_back (NJListenerRegistration::GuiMessage (gui, type, this));
    for (int id : { ParameterIds::selectedDrum, ParameterIds::shownInstrumentHalf, ParameterIds::studioAllInstruments, ParameterIds::skin })
        registrations.push_back (NJListenerRegistration::Parameter (gui, id, this));

    mixer = pages.CreateMixerPage (services);
    addAndMakeVisible (*mixer);
    library = pages.CreateLibraryPage (services);
    addChildComponent (*library);
    studio = std::make_unique<VXDStudioView> (services);
    addChildComponent (*studio);

    for (int key = 0; key < keyCount; ++key)
    {
        auto button = std::make_unique<NJSwitchButton> (gui, NJSwitchButton::noParameter, KeyPictures ((Key) key));
        button->setClickingTogglesState (true);
        // Just the page keys form a radio group. The layout keys may all be off, and SetLayoutKeys
        // keeps them from being on together.
        if (key <= libraryKey)
            button->setRadioGroupId (pageRadioGroup, juce::dontSendNotification);
        button->addListener (this);
        addAndMakeVisible (*button);
        keys[(size_t) key] = std::move (button);
    }
    // This notification runs buttonClicked at once, which shows the studio and hides the mixer
    // made visible above. ShowPage touches all three pages and the layout keys, so this cannot
    // move further up.
    keys[studioKey]->setToggleState (true, juce::sendNotificationSync);
    keys[lowerHalfKey]->setToggleState (false, juce::dontSendNotification);
    addKeyListener (this);
}

VXDTopPanel::~VXDTopPanel()
{
    removeKeyListener (this);
    // Ends the callbacks while the pages and keys they use still exist.
    registrations.clear();
}

// Without an editor each parameter reads as 0, which means the lower half and not all instruments.
float VXDTopPanel::Read (int id) const { return gui != nullptr ? gui->GetParameter (id) : 0.0f; }

SwitchButtonPictures VXDTopPanel::KeyPictures (Key key) const
{
    const auto ids = KeyPictureIds (key);
    const auto picture = [this] (int id) {
        return gui != nullptr ? ImageRegistry::GetImage (ImageKey::ForEditor ((RegistryImageId) id, *gui))
                              : ImageRegistry::GetImage (ImageKey::Of (id, 0, 0));
    };
    const juce::Image on = picture (ids[3]);
    // No hover picture of its own for a key that is on: it keeps its on picture.
    return SwitchButtonPictures::Of ({ { State::normal, picture (ids[0]) }, { State::hover, picture (ids[1]) },
                                       { State::pressed, picture (ids[2]) }, { State::onNormal, on }, { State::onHover, on },
                                       { State::onPressed, picture (ids[4]) } });
}

void VXDTopPanel::SetLayoutKeys (bool lower, bool upper, bool all)
{
    // Silent on purpose: a notification would run buttonClicked, which would set the studio's
    // layout mode again.
    keys[lowerHalfKey]->setToggleState (lower, juce::dontSendNotification);
    keys[upperHalfKey]->setToggleState (upper, juce::dontSendNotification);
    keys[allInstrumentsKey]->setToggleState (all, juce::dontSendNotification);
}

void VXDTopPanel::ShowStudio()
{
    keys[studioKey]->setToggleState (true, juce::sendNotificationSync);
    studio->SetLayoutMode (0, -1);
    SetLayoutKeys (false, false, false);
}

void VXDTopPanel::ShowStudioEditLayout()
{
    // A drum chosen on the studio page already opened its edit layout: all
    // sixteen drums stay shown if they were.
    const bool editing = studio->isVisible() && (studio->GetLayoutMode() == 2 || studio->GetLayoutMode() == 4);
    // The editing flag has to be read before this call, because turning the key on makes the
    // studio visible. A studio left in mode 2 behind the mixer must not count as editing.
    keys[studioKey]->setToggleState (true, juce::sendNotificationSync);
    if (editing)
        return;
    if (gui != nullptr)
        gui->SetParameter (setParameter, ParameterIds::studioAllInstruments, 0.0f, true, 0, 0);
    const bool upper = (int) Read (ParameterIds::shownInstrumentHalf) != 0;
    studio->SetLayoutMode (2, -1);
    SetLayoutKeys (! upper, upper, false);
}

void VXDTopPanel::ShowMixer()
{
    keys[mixerKey]->setToggleState (true, juce::sendNotificationSync);
    // A key that is already on sends no click, so the page is also set directly.
    ShowPage (mixerKey);
    SetLayoutKeys (false, false, false);
}

void VXDTopPanel::ShowLibrary()
{
    keys[libraryKey]->setToggleState (true, juce::sendNotificationSync);
    ShowPage (libraryKey);
    SetLayoutKeys (false, false, false);
}

void VXDTopPanel::SetKitPreset (NorvellPreset* preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    kitPreset = preset;
    // Hidden pages get the preset too, so a later page change does not have to pass it on.
    studio->SetKitPreset (preset);
    mixer->SetKitPreset (preset);
    library->SetKitPreset (preset);
}

void VXDTopPanel::ShowPage (Key page)
{
    studio->setVisible (page == studioKey);
    mixer->setVisible (page == mixerKey);
    library->setVisible (page == libraryKey);
    // The layout keys act on the studio alone and disappear with it.
    for (Key key : { lowerHalfKey, upperHalfKey, allInstrumentsKey })
        keys[(size_t) key]->setVisible (page == studioKey);
}

// Modes 1 and 2 show one half and modes 3 and 4 show all instruments, with 2 and 4 as the edit
// layouts. Editing survives the change: from mode 2 the all key leads to 4 and a half key then
// back to 2, while from mode 0 or 1 the all key leads to 3.
void VXDTopPanel::LayoutKeyTurnedOn (Key key)
{
    const bool editing = studio->GetLayoutMode() == 2 || studio->GetLayoutMode() == 4;
    if (key == allInstrumentsKey)
    {
        studio->SetUpperHalf (false);
        studio->SetAllInstruments (true);
        if (gui != nullptr)
            gui->SetParameter (setParameter, ParameterIds::studioAllInstruments, 1.0f, true, 0, 0);
        SetLayoutKeys (false, false, true);
        studio->SetLayoutMode (editing ? 4 : 3, -1);
        return;
    }
    const bool upper = key == upperHalfKey;
    studio->SetUpperHalf (upper);
    studio->SetAllInstruments (false);
    if (gui != nullptr)
    {
        // Cleared before the half is written, because parameterChanged ignores a change of half
        // while all instruments are shown.
        gui->SetParameter (setParameter, ParameterIds::studioAllInstruments, 0.0f, true, 0, 0);
        gui->SetParameter (setParameter, ParameterIds::shownInstrumentHalf, upper ? 1.0f : 0.0f, true, 0, 0);
    }
    SetLayoutKeys (! upper, upper, false);
    studio->SetLayoutMode (editing ? 2 : 1, -1);
}

// Runs for user clicks and for toggle changes made with a notification, and the state read here is
// already the new one. A layout key that goes off leaves no layout key on and returns the studio
// to mode 0.
void VXDTopPanel::buttonClicked (juce::Button* button)
{
    const bool on = button->getToggleState();
    for (int key = 0; key < keyCount; ++key)
    {
        if (button != keys[(size_t) key].get())
            continue;
        if (key <= libraryKey)
        {
            // A page key going off does nothing: the group turns another one on.
            if (! on)
                return;
            ShowPage ((Key) key);
            SendStudioGuiMessage (gui, NJGuiMessageType::mainFrameImage, { key == studioKey ? studioShown : otherPageShown }, true);
        }
        else if (on)
            LayoutKeyTurnedOn ((Key) key);
        else
            studio->SetLayoutMode (0, -1);
        return;
    }
}

void VXDTopPanel::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (type == NJGuiMessageType::openInstrumentEdit)
    {
        // Held within the sixteen instruments: 20 becomes 15, -1 becomes 0, and a missing message
        // opens instrument 0.
        const int instrument = message != nullptr ? juce::jlimit (0, 15, (int) message->GetIntOr (0, 0)) : 0;
        keys[studioKey]->setToggleState (true, juce::sendNotificationSync);
        const bool all = Read (ParameterIds::studioAllInstruments) > 0.0f;
        const bool upper = Read (ParameterIds::shownInstrumentHalf) != 0.0f;
        // The page switch above does not set a layout, so the mode follows here, with the
        // instrument to open in place of the -1 used elsewhere.
        studio->SetLayoutMode (all ? 4 : 2, instrument);
        // Exactly one key ends up on. With all instruments shown the half is ignored, so all and
        // upper both set light just the all key.
        SetLayoutKeys (! all && ! upper, ! all && upper, all);
    }
    else if (type == NJGuiMessageType::openLibrary)
        keys[libraryKey]->setToggleState (true, juce::sendNotificationSync);
    else if (type == NJGuiMessageType::openMixer)
        keys[mixerKey]->setToggleState (true, juce::sendNotificationSync);
}

void VXDTopPanel::parameterChanged (int id, float value)
{
    if (id == ParameterIds::skin)
    {
        for (int key = 0; key < keyCount; ++key)
            keys[(size_t) key]->SetPictures (KeyPictures ((Key) key));
        repaint();
    }
    else if (id == ParameterIds::shownInstrumentHalf)
    {
        // While all instruments are shown, or in mode 0, no half is on display, so the studio and
        // the keys stay as they are.
        if (Read (ParameterIds::studioAllInstruments) > 0.0f || studio->GetLayoutMode() == 0)
            return;
        studio->SetUpperHalf (value > 0.0f);
        SetLayoutKeys (value == 0.0f, value != 0.0f, false);
    }
    else if (id == ParameterIds::studioAllInstruments)
    {
        // The half is read from its own parameter, so leaving the all view returns to the half
        // chosen last: a stored 1 lights the upper key.
        const bool upper = Read (ParameterIds::shownInstrumentHalf) != 0.0f;
        if (value == 0.0f)
        {
            studio->SetAllInstruments (false);
            studio->SetUpperHalf (upper);
        }
        else
            studio->SetAllInstruments (true);
        SetLayoutKeys (value == 0.0f && ! upper, value == 0.0f && upper, value != 0.0f);
    }
}

void VXDTopPanel::resized()
{
    // Pages end 38 above the bottom and the keys start at 36, which leaves a gap of 2. In a panel
    // of 900 by 440 the studio gets 888 by 400 and the other two pages 884 by 400.
    studio->setBounds (6, 2, getWidth() - 12, getHeight() - 40);
    mixer->setBounds (6, 2, getWidth() - 16, getHeight() - 40);
    library->setBounds (6, 2, getWidth() - 16, getHeight() - 40);
    for (int key = 0; key < keyCount; ++key)
        keys[(size_t) key]->setTopLeftPosition (KeyPosition ((Key) key, getHeight()));
}

} // namespace NORVELL_VEXEL
