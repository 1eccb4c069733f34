/*
 * Joins the link to the controller, the template document, the control editors and the menus in
 * one component. Link events arrive through HandleHardwareEvent, move to the message thread and
 * there change connected and updateOnly, which the menus and the veil are drawn from, or start a
 * prompt timer. Selections arrive through ControlSelected, which reads the control's current
 * record to decide between switching a context and opening an editor. shownControl remembers the
 * control last put in an editor, so that a later context switch can refresh its tab.
 */
#include "VXDHWSettingComponent.h"

#include "ControlKind.h"
#include "FirmwareVersion.h"
#include "PadCalibrator.h"
#include "SettingMenus.h"
#include "StudioImages.h"
#include "TemplateDocumentDialogs.h"
#include "UpdateConfirmationWatch.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "studio-common/AboutText.h"
#include "studio-common/EmbeddedImage.h"
#include "studio-common/StudioMessageBox.h"

#include <cstdio>

namespace NORVELL_STUDIO
{
using NORVELL_VEXEL::VXDHWManagerListener;
using vexel_studio_resources::StudioPicture;

namespace
{
constexpr const char* programName = "Vexel Controller Studio";
constexpr const char* switchModeTitle = "Switch to MIDI Controller Mode";
constexpr const char* switchModeMessage
    = "You are using Vexel in Vexel mode.\nTo switch back to MIDI Controller mode,\npress simultaneously:\n\nFilter + Slicer + Roller";
constexpr juce::uint32 veilColour = 0xff808080;
constexpr juce::uint32 notConnectedColour = 0xffff0000;
constexpr int restoreCalibrationCommand = 24;
} // namespace

// The initialisers run in the order the header declares the members: settings must stay ahead of
// mapper, which reads settings.timers, and document ahead of the four editors, which are built on
// it.
VXDHWSettingComponent::VXDHWSettingComponent (NORVELL_VEXEL::VXDMidiInputs& hub, Settings viewSettings)
    : settings (std::move (viewSettings)),
      mapper (std::make_unique<MidiControlHWMapper> (*this, hub, settings.timers, this)),
      background (StudioImages::Get (StudioPicture::background)),
      about (EmbeddedImage::Load (vexel_studio_resources::GetCommonPicture (vexel_studio_resources::CommonPicture::aboutPicture)),
             AboutText::Make (programName, AboutText::GetRevision(), __DATE__, __TIME__), juce::Font (16.0f))
{
    document.addChangeListener (this);
    // The editors start hidden and ShowInEditor reveals them one at a time. The casts give the
    // list one common element type.
    for (auto* editor : { (juce::Component*) &switchEditor, (juce::Component*) &knobEditor, (juce::Component*) &padEditor,
                          (juce::Component*) &touchPadEditor })
        addChildComponent (editor);
    picture.SetListener (this);
    addAndMakeVisible (picture);
    addChildComponent (about);
    // The catalogue lists the background as 819 x 726, so the height becomes 726 - 20 = 706, the
    // same as viewHeight, and the picture's last 20 rows fall outside the view.
    setSize (background.isValid() ? background.getWidth() : viewWidth,
             background.isValid() ? background.getHeight() - 20 : viewHeight);
}

VXDHWSettingComponent::~VXDHWSettingComponent()
{
    // The listener goes first so that the link stops reporting to a view that is being taken
    // apart. Events already posted hold a SafePointer and are dropped once the view is gone.
    mapper->GetManager().RemoveListener (this);
    stopTimer (switchModeTimer);
    stopTimer (updatePromptTimer);
    document.removeChangeListener (this);
    picture.SetListener (nullptr);
}

// A kind outside the four yields the switch editor, so the result is a valid editor for whatever
// number comes in.
ControlParametersTabbedComponent& VXDHWSettingComponent::GetEditor (int kind) noexcept
{
    switch (kind)
    {
        case knobKind: return knobEditor;
        case padKind: return padEditor;
        case touchPadKind: return touchPadEditor;
        case switchKind:
        default: return switchEditor;
    }
}

//==============================================================================
void VXDHWSettingComponent::HandleHardwareEvent (int event, int, int b, const NORVELL_VEXEL::VXDHWMidiMessage*)
{
    // Only noted here: the view belongs to the message thread.
    if (event != VXDHWManagerListener::connectedFullSize && event != VXDHWManagerListener::connectedDrumMachineMode
        && event != VXDHWManagerListener::updateModeAnswered)
        return;
    // The view may be deleted before the posted call runs; the pointer is then null and the event
    // is lost on purpose. Only the event and b travel along, not the message pointer, because the
    // call runs later.
    juce::MessageManager::callAsync ([view = juce::Component::SafePointer<VXDHWSettingComponent> (this), event, b] {
        if (view != nullptr)
            view->HandleEventOnMessageThread (event, b);
    });
}

void VXDHWSettingComponent::HandleEventOnMessageThread (int event, int b)
{
    JUCE_ASSERT_MESSAGE_THREAD
    switch (event)
    {
        case VXDHWManagerListener::connectedFullSize:
            connected = true;
            for (auto* child : getChildren())
                child->setEnabled (true);
            // paintOverChildren tests connected, so this repaint is what takes the veil away.
            repaint();
            menuItemsChanged();
            // For this event b carries the firmware version. The prompt waits for a timer so that
            // this handler returns before a box opens.
            if (FirmwareVersion::NeedsUpdate ((uint32_t) b))
                startTimer (updatePromptTimer, promptDelayMs);
            break;
        case VXDHWManagerListener::connectedDrumMachineMode:
            startTimer (switchModeTimer, promptDelayMs);
            break;
        case VXDHWManagerListener::updateModeAnswered:
            updateOnly = true;
            menuItemsChanged();
            break;
        default:
            break;
    }
}

void VXDHWSettingComponent::timerCallback (int timerId)
{
    // JUCE timers repeat, so each one is stopped before its box opens; otherwise it could fire
    // again while the box runs its own message loop.
    stopTimer (timerId);
    if (timerId == switchModeTimer)
    {
        // The link is dropped before the user is told which keys to press, and the search starts
        // again only after the message box call has returned.
        mapper->GetManager().Disconnect (true, false);
        std::printf ("Switch to MIDI Controller Mode\n");
        StudioMessageBox::ShowMessageBox (switchModeTitle, switchModeMessage);
        mapper->GetManager().StartSearch (true);
    }
    else if (timerId == updatePromptTimer)
    {
        if (StudioMessageBox::AskOkCancel ("Warning", "Your Vexel Controller is not up to date, do you want to update it now?"))
            UpdateController();
    }
}

//==============================================================================
juce::StringArray VXDHWSettingComponent::getMenuBarNames()
{
    return SettingMenus::GetNames();
}

juce::PopupMenu VXDHWSettingComponent::getMenuForIndex (int index, const juce::String&)
{
    juce::PopupMenu menu;
    // The items depend on connected and updateOnly, which is why changes to these flags are
    // followed by menuItemsChanged().
    for (const auto& item : SettingMenus::GetItems (index, connected, updateOnly))
    {
        // Id 0 marks a separator. JUCE reserves 0 for a menu dismissed without a choice, so no
        // real item may use it.
        if (item.id == 0)
            menu.addSeparator();
        else
            menu.addItem (item.id, item.text, item.enabled);
    }
    return menu;
}

void VXDHWSettingComponent::menuItemSelected (int itemId, int menuIndex)
{
    // The menu bar hears the choice before the menu's window is gone, and the
    // window goes in a message of its own: the action is posted behind it.
    const juce::Component::SafePointer<VXDHWSettingComponent> view (this);
    juce::MessageManager::callAsync ([view, itemId, menuIndex] {
        // The second post joins the end of the queue again, behind whatever was posted while the
        // first one waited.
        juce::MessageManager::callAsync ([view, itemId, menuIndex] {
            if (view != nullptr)
                view->PerformMenuItem (itemId, menuIndex);
        });
    });
}

void VXDHWSettingComponent::PerformMenuItem (int itemId, int menuIndex)
{
    // Where the menu lay is drawn afresh before a modal window may hold the loop.
    if (auto* top = getTopLevelComponent())
        top->repaint();
    auto& manager = mapper->GetManager();
    if (menuIndex == SettingMenus::fileMenu)
    {
        switch (itemId)
        {
            case SettingMenus::openItem: TemplateDocumentDialogs::OpenAfterSaveQuestion (document); break;
            case SettingMenus::saveItem: document.Save(); break;
            case SettingMenus::saveAsItem: TemplateDocumentDialogs::SaveAsInteractive (document, true); break;
            case SettingMenus::aboutItem:
                about.setVisible (true);
                about.toFront (false);
                break;
            default: break;
        }
        return;
    }
    if (menuIndex != SettingMenus::actionMenu)
        return;
    switch (itemId)
    {
        case SettingMenus::sendItem: SendTemplate(); break;
        case SettingMenus::updateItem: UpdateController(); break;
        // This only starts the search: connected turns true later, when the connectedFullSize
        // event arrives.
        case SettingMenus::connectItem: manager.StartSearch (true); break;
        case SettingMenus::disconnectItem:
            // connected is cleared here directly, without waiting for an event, so the veil and
            // the menus follow at once.
            manager.Disconnect (true, false);
            connected = false;
            repaint();
            menuItemsChanged();
            break;
        case SettingMenus::calibrateItem: RunPadCalibration(); break;
        case SettingMenus::restoreItem: manager.SendBareCommand (restoreCalibrationCommand); break;
        default: break;
    }
}

NORVELL_VEXEL::VXDTemplateSender::Outcome VXDHWSettingComponent::SendTemplate()
{
    using Outcome = NORVELL_VEXEL::VXDTemplateSender::Outcome;
    // The bytes go from memory: no file of a fixed name is written for it.
    const Outcome outcome = mapper->GetManager().SendTemplate (document.GetTemplateBytes(), settings.windows);
    // Every outcome other than sent gets the warning icon, and the caller receives the same
    // outcome that the box describes.
    StudioMessageBox::ShowMessageBox ("Send to Vexel Controller", NORVELL_VEXEL::VXDTemplateSender::Describe (outcome),
                                      outcome == Outcome::sent ? juce::MessageBoxIconType::InfoIcon
                                                               : juce::MessageBoxIconType::WarningIcon);
    return outcome;
}

void VXDHWSettingComponent::RunPadCalibration()
{
    // The calibrator is a local object and is destroyed as soon as Start returns.
    PadCalibrator calibrator (picture, mapper->GetManager(), &picture, settings.windows);
    calibrator.Start();
}

void VXDHWSettingComponent::UpdateController()
{
    const juce::File updates = NORVELL_VEXEL::NorvellFindFolder::GetInstance()->GetResourcesFolder().getChildFile ("update");
    // The watch must exist before the transfer begins, since it is asked afterwards whether an
    // update was confirmed while it ran.
    const UpdateConfirmationWatch watch;
    mapper->GetManager().SendFirmwareUpdateFromFolder (updates, settings.windows);
    // Once an update ran (or its file was refused), the controller restarts: so does the program.
    if (watch.WasConfirmed() && settings.quit != nullptr)
        settings.quit();
}

//==============================================================================
void VXDHWSettingComponent::ShowInEditor (HWControl& control, int kind)
{
    // All four editors are hidden first, because they share the same bounds and only one may show.
    // The loop relies on the kinds being consecutive numbers.
    for (int k = switchKind; k <= touchPadKind; ++k)
        GetEditor (k).setVisible (false);
    auto& editor = GetEditor (kind);
    editor.SetControl (&control);
    editor.setVisible (true);
    shownControl = &control;
}

// Handles clicks on the picture and selections made on the controller alike. The record type
// decides the effect: selector records change the context other controls work in, while the rest
// lead to an editor.
void VXDHWSettingComponent::ControlSelected (int index, int kind)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // An index outside its kind's range selects nothing (the touch pad has no index).
    HWControl* control = document.GetControl (kind, index);
    if (control == nullptr)
        return;
    TemplateRecord* record = control->GetCurrentRecord();
    if (record == nullptr)
        return;

    switch (kind)
    {
        case switchKind:
            // A context selector has no editor of its own: it switches the context and the editor
            // stays on shownControl. That control's tab is refreshed only if it has more than one
            // record, as a single record leaves nothing to choose. The recordType test is what
            // makes the static_cast valid.
            if (record->recordType == TemplateRecord::contextSelector)
            {
                static_cast<ContextSelectorRecord*> (record)->Select();
                if (shownControl != nullptr && shownControl->GetRecordCount() > 1)
                    GetEditor (shownControl->GetKind()).ShowCurrentTab();
            }
            else
            {
                ShowInEditor (*control, kind);
            }
            picture.SelectControl (kind, index);
            break;
        case knobKind:
            // A knob whose record is not an assignment is still marked on the picture, while the
            // editor keeps the previous control.
            if (record->recordType == TemplateRecord::assignment)
                ShowInEditor (*control, kind);
            picture.SelectControl (kind, index);
            break;
        case padKind:
            if (record->recordType != TemplateRecord::padSelect)
            {
                ShowInEditor (*control, kind);
                picture.SelectControl (kind, index);
                break;
            }
            // A pad in its select context makes its track the track knobs' context.
            static_cast<PadSelectRecord*> (record)->Select();
            // With a knob of several records in the editor, the new track changes which record
            // applies, so only its tab is refreshed and the picture's selection stays on the knob.
            if (shownControl != nullptr && shownControl->GetRecordCount() > 1 && shownControl->GetKind() == knobKind)
            {
                knobEditor.ShowCurrentTab();
            }
            else if (shownControl != nullptr && shownControl->GetRecordCount() > 1 && shownControl->GetKind() == padKind)
            {
                // With a pad of several records in the editor, the editor moves on to the pad just
                // hit.
                ShowInEditor (*control, kind);
                picture.SelectControl (kind, index);
            }
            else
            {
                picture.SelectControl (kind, index);
            }
            break;
        case touchPadKind:
            ShowInEditor (*control, kind);
            picture.SelectControl (kind, index);
            break;
        default:
            break;
    }
}

void VXDHWSettingComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (shownControl == nullptr)
        return;
    const TemplateRecord* record = shownControl->GetCurrentRecord();
    // Prints the number of the shown assignment as two hex digits, for example 74 as 4A; other
    // record types print nothing.
    if (record != nullptr && record->recordType == TemplateRecord::assignment)
        std::printf ("%02X\n", record->GetNumber());
}

//==============================================================================
void VXDHWSettingComponent::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
    else
        g.fillAll (juce::Colours::black);
}

void VXDHWSettingComponent::paintOverChildren (juce::Graphics& g)
{
    // This runs after the children have painted, so the veil covers the picture and the editors
    // too.
    if (connected)
        return;
    // withAlpha replaces the colour's full alpha, so the controls stay visible through the grey.
    g.setColour (juce::Colour (veilColour).withAlpha (0.5f));
    g.fillAll();
    g.setColour (juce::Colour (notConnectedColour));
    g.setFont (juce::Font (75.0f));
    // The box is centred: at a width of 819 it starts at 409 - 300 = 109 and ends at 709. The text
    // keeps to one line and may be squeezed to 70 percent of its width.
    g.drawFittedText (notConnectedText, getWidth() / 2 - 300, 485, 600, 200, juce::Justification::centred, 1, 0.7f);
}

void VXDHWSettingComponent::resized()
{
    for (int k = switchKind; k <= touchPadKind; ++k)
        GetEditor (k).setBounds (90, 525, 640, 105);
    // The size must stay the picture's own 600 x 458, since the button boxes are in its pixels. It
    // ends at 55 + 458 = 513, above the editors at 525.
    picture.setBounds (110, 55, 600, 458);
    about.setBounds (getLocalBounds());
}

} // namespace NORVELL_STUDIO
