/*
 * Builds the editor's top strip and keeps it in step with the rest of the program. Clicks go out
 * as slide messages, project menus or the connect callback; state comes back through GUI messages,
 * kernel events, parameter changes, project events and a timer tick. Incoming state is shown with
 * notifications off, so displaying it does not act like a click or an edit. ownTransport, read
 * once in the constructor, settles the background, the layout and which transport controls appear.
 * The load menu works on the shared filter manager, whose criteria must match the bank an index
 * was taken from.
 */
#include "VXDToolbar.h"

#include "ProjectMenuItems.h"
#include "TempoText.h"
#include "ToolbarEvents.h"
#include "ToolbarLayout.h"
#include "VXDSaveAsPanel.h"

#include "platform/dialogs/DialogService.h"
#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJGuiMessageWithFilterManager.h"
#include "VXD/commands/NJProgressMessage.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::ToolbarButton;
constexpr int screenRadioGroup = 1;
// Index 0, 1 and 2 mean the same button here, in screenButtonSlides and in the screenButtons
// vector, so the order must change in all three together. Clicking index 0 asks for screen 1,
// index 1 for screen 0 and index 2 for screen 2.
constexpr ToolbarButton screenButtonKinds[3] = { ToolbarButton::top, ToolbarButton::center, ToolbarButton::bottom };
/** The slide each screen button asks for: (screen, open). */
constexpr int screenButtonSlides[3][2] = { { 1, 1 }, { 0, 1 }, { 2, 1 } };

bool IsConnected (float state) noexcept { return state == 1.0f || state == 3.0f; }
} // namespace

// Members are initialised in the order the class declares them: s is moved into services first,
// then gui is taken from that member, and ownTransport is settled before background picks its
// picture from it. Reordering the fields would break this. Without a gui the toolbar takes the
// host variant.
VXDToolbar::VXDToolbar (Services s)
    : services (std::move (s)), gui (services.gui),
      ownTransport (gui != nullptr && ToolbarLayout::HasOwnTransport (gui->GetParameter (ParameterIds::syncMode))),
      background (EmbeddedPictures::Load (ownTransport ? vexel_resources::LoosePicture::toolbarBackgroundOwnTransport
                                                       : vexel_resources::LoosePicture::toolbarBackgroundHost)),
      limiterComp (gui), clickComp (gui), hostComp (gui),
      loadButton (gui, NJSwitchButton::noParameter, SwitchButtonPictures::ForToolbarButton (ToolbarButton::load)),
      saveButton (gui, NJSwitchButton::noParameter, SwitchButtonPictures::ForToolbarButton (ToolbarButton::save)),
      cpuLevel (services.cpuLoad), monitorIn (VXDMidiMonitor::clockIn), monitorOut (VXDMidiMonitor::clockOut), projectName (gui),
      tempoLabel (gui), connectButton (gui, NJSwitchButton::noParameter, SwitchButtonPictures::ForToolbarButton (ToolbarButton::connect))
{
    JUCE_ASSERT_MESSAGE_THREAD
    namespace P = ParameterIds;
    addAndMakeVisible (meterLeft);
    addAndMakeVisible (meterRight);
    for (const int kind : { meterEvent, clockBeatEvent, lightEvent })
        registrations.push_back (NJListenerRegistration::Kernel (gui, kind, this));
    for (int i = 0; i < 3; ++i)
    {
        auto button = std::make_unique<VXDSwitchButton> (gui, NJSwitchButton::noParameter, SwitchButtonPictures::ForToolbarButton (screenButtonKinds[i]));
        button->setRadioGroupId (screenRadioGroup);
        button->setConnectedEdges (i == 0 ? juce::Button::ConnectedOnRight
                                          : (i == 1 ? juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight : juce::Button::ConnectedOnLeft));
        button->addListener (this);
        addAndMakeVisible (*button);
        screenButtons.push_back (std::move (button));
    }
    // Index 1 starts lit, silently: a notification here would reach buttonClicked and send a slide
    // while the toolbar is still being built.
    screenButtons[1]->setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (limiterComp);
    addAndMakeVisible (clickComp);
    addChildComponent (hostComp);
    hostComp.setVisible (! ownTransport);
    for (VXDSwitchButton* button : { &loadButton, &saveButton, &connectButton })
    {
        // These buttons do not flip themselves on a click. The light of connectButton therefore
        // follows controllerState, and opening the popup does not make it look connected.
        button->setClickingTogglesState (false);
        button->addListener (this);
    }
    addAndMakeVisible (loadButton);
    addAndMakeVisible (saveButton);
    if (services.filterManager != nullptr)
        services.filterManager->AddListener (this);
    addAndMakeVisible (cpuLevel);
    addAndMakeVisible (monitorIn);
    addAndMakeVisible (monitorOut);
    addAndMakeVisible (projectName);
    RefreshProjectName();
    // The tempo field belongs to the toolbar only while the instance runs its own transport.
    if (ownTransport)
        addAndMakeVisible (tempoLabel);
    RefreshTempoText();
    addAndMakeVisible (connectButton);
    connectButton.setToggleState (gui != nullptr && IsConnected (gui->GetParameter (P::controllerState)), juce::dontSendNotification);
    // setSize calls resized at once, and resized dereferences all three screen buttons, so it has
    // to come after the loop that creates them.
    setSize (ToolbarLayout::width, ToolbarLayout::height);
    for (const int id : { (int) P::controllerState, (int) P::panelHelp })
        registrations.push_back (NJListenerRegistration::Parameter (gui, id, this));
    for (const int type : { NJGuiMessageType::slideScreen, NJGuiMessageType::toolbarNotice, NJGuiMessageType::progress })
        registrations.push_back (NJListenerRegistration::GuiMessage (gui, type, this));
    meterTimer = std::make_unique<VXDAudioMeterTimer> (*this, VXDAudioMeterTimer::defaultIntervalMs);
    registrations.push_back (NJListenerRegistration::Parameter (gui, P::tempo, this));
}

VXDToolbar::~VXDToolbar()
{
    // The timer, the listeners and the registrations are let go while the children are still
    // alive, since their callbacks write to the meters, labels and buttons. The panel goes last;
    // as a JUCE component it removes itself from the parent it was added to.
    meterTimer.reset();
    if (services.filterManager != nullptr)
        services.filterManager->RemoveListener (this);
    registrations.clear();
    for (juce::Button* button : { (juce::Button*) &loadButton, (juce::Button*) &saveButton, (juce::Button*) &connectButton })
        button->removeListener (this);
    for (auto& button : screenButtons)
        button->removeListener (this);
    saveAsPanel.reset();
}

juce::String VXDToolbar::CurrentProjectName()
{
    NorvellPreset* current = services.filterManager != nullptr ? services.filterManager->GetCurrentPreset() : nullptr;
    return current != nullptr ? current->GetName() : juce::String();
}

void VXDToolbar::RefreshProjectName() { projectName.setText (CurrentProjectName(), juce::dontSendNotification); }

void VXDToolbar::RefreshTempoText()
{
    if (gui != nullptr)
        tempoLabel.setText (TempoText::Shown (gui->GetParameter (ParameterIds::tempo)), juce::dontSendNotification);
}

void VXDToolbar::resized()
{
    loadButton.setTopLeftPosition (ToolbarLayout::LoadButton());
    saveButton.setTopLeftPosition (ToolbarLayout::SaveButton());
    projectName.setBounds (ToolbarLayout::ProjectName());
    clickComp.setBounds (ToolbarLayout::ClickComp());
    tempoLabel.setBounds (ToolbarLayout::TempoLabel());
    for (int i = 0; i < 3; ++i)
        screenButtons[(size_t) i]->setTopLeftPosition (ToolbarLayout::ScreenButton (i, ownTransport));
    hostComp.setBounds (ToolbarLayout::HostComp());
    connectButton.setTopLeftPosition (ToolbarLayout::ConnectButton());
    cpuLevel.setBounds (ToolbarLayout::CpuGauge());
    monitorIn.setBounds (ToolbarLayout::MonitorIn());
    monitorOut.setBounds (ToolbarLayout::MonitorOut());
    meterLeft.setBounds (ToolbarLayout::MeterLeft());
    meterRight.setBounds (ToolbarLayout::MeterRight());
    limiterComp.setBounds (ToolbarLayout::LimiterComp (getWidth()));
}

void VXDToolbar::paint (juce::Graphics& g)
{
    if (background.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (background, 0, 0);
    }
}

void VXDToolbar::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children because projectName would otherwise cover the bar. The
    // half-transparent text colour lets the name or status show through.
    const juce::Rectangle<int> bar = ToolbarLayout::ProgressBar (projectName.getBounds(), progress);
    if (bar.isEmpty())
        return;
    g.setColour (projectName.findColour (juce::Label::textColourId).withAlpha (0.5f));
    g.fillRect (bar);
}

void VXDToolbar::SendSlide (int screen, int open)
{
    if (gui == nullptr)
        return;
    auto message = std::make_unique<NJGuiMessage> (2, 0);
    message->SetInt (0, screen);
    message->SetInt (1, open);
    gui->SendGuiMessage (NJGuiMessageType::slideScreen, std::move (message), true);
}

void VXDToolbar::buttonClicked (juce::Button* button)
{
    if (button == &connectButton)
    {
        if (services.showConnectPopup)
            services.showConnectPopup();
        return;
    }
    if (button == &loadButton)
    {
        ShowLoadMenu();
        return;
    }
    if (button == &saveButton)
    {
        ShowSaveMenu();
        return;
    }
    // The radio group's other buttons report being turned off too: only the one turned on slides.
    for (int i = 0; i < 3; ++i)
        if (button == screenButtons[(size_t) i].get() && button->getToggleState())
            SendSlide (screenButtonSlides[i][0], screenButtonSlides[i][1]);
}

// Sets the lights without notification. Otherwise showing a slide that came from a message would
// run buttonClicked and send another slide. An index outside 0 to 2 turns all three off.
void VXDToolbar::LightScreenButton (int index)
{
    for (int i = 0; i < 3; ++i)
        screenButtons[(size_t) i]->setToggleState (i == index, juce::dontSendNotification);
}

void VXDToolbar::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (message == nullptr)
        return;
    switch (type)
    {
        case NJGuiMessageType::slideScreen:
            if (const int lit = ToolbarEvents::LitBySlide (message->GetIntOr (0, -1), message->GetIntOr (1, 0)); lit != ToolbarEvents::none)
                LightScreenButton (lit);
            break;
        case NJGuiMessageType::toolbarNotice:
            meterLeft.SetLevelDb ((int8_t) message->GetIntOr (0, -90));
            meterRight.SetLevelDb ((int8_t) message->GetIntOr (1, -90));
            break;
        case NJGuiMessageType::progress:
        {
            juce::String status;
            float fraction = NJProgressMessage::finished;
            if (! NJProgressMessage::Read (message, status, fraction))
                break;
            progress = fraction;
            // A fraction of 0.4 shows the status text, while 1.0 or the idle value -1.0 puts the
            // project's name back. The repaint is needed because the bar is painted by the toolbar
            // and not by the label.
            projectName.setText (progress != -1.0f && progress < 1.0f ? status : CurrentProjectName(), juce::dontSendNotification);
            repaint();
            break;
        }
        default: break;
    }
}

void VXDToolbar::kernelMessageReceived (int kind, const int32_t* signedWords, int wordCount)
{
    // The light case reads words[0] without a check of its own, so an empty event has to stop
    // here.
    if (signedWords == nullptr || wordCount <= 0)
        return;
    const auto* words = reinterpret_cast<const uint32_t*> (signedWords);
    switch (kind)
    {
        case meterEvent:
        {
            int8_t left = 0, right = 0;
            if (ToolbarEvents::MasterLevels (words, wordCount, left, right))
            {
                meterLeft.SetLevelDb (left);
                meterRight.SetLevelDb (right);
            }
            break;
        }
        case clockBeatEvent: monitorIn.Flash(); break;
        case lightEvent:
            if (gui != nullptr && ToolbarEvents::FlashesClockOut (words[0], gui->GetParameter (ParameterIds::clockMode)))
                monitorOut.Flash();
            break;
        default: break;
    }
}

void VXDToolbar::parameterChanged (int id, float value)
{
    namespace P = ParameterIds;
    switch (id)
    {
        case P::controllerState: connectButton.setToggleState (IsConnected (value), juce::dontSendNotification); break;
        case P::tempo: tempoLabel.setText (TempoText::Shown (value), juce::dontSendNotification); break;
        // Acts on the change itself: whatever the new value, it asks for screen 0, the one the
        // middle button opens.
        case P::panelHelp: SendSlide (0, 1); break;
        default: break;
    }
}

void VXDToolbar::MeterTimerTick()
{
    meterLeft.Decay();
    meterRight.Decay();
}

void VXDToolbar::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    // The two event types come from different listener interfaces but arrive in one type number. A
    // replaced project can bring another tempo, so the tempo text is read again along with the
    // name.
    if (type == NorvellPresetManagerListener::nameChanged || type == NorvellPresetFilterManagerListener::currentProjectReplaced)
    {
        RefreshProjectName();
        RefreshTempoText();
    }
}

//==============================================================================
// The project menus.

void VXDToolbar::ShowLoadMenu()
{
    JUCE_ASSERT_MESSAGE_THREAD
    VXDPresetFilterManager* manager = services.filterManager;
    if (manager == nullptr)
        return;
    const juce::String current = CurrentProjectName();
    // Finding the default project needs the chunk manager, which is reached through the event
    // manager. If either manager is missing, no factory item is marked as default.
    NorvellPreset* defaultPreset = services.presetManager != nullptr && services.eventManager != nullptr
                                       ? services.presetManager->GetDefaultPreset (&services.eventManager->GetChunkManager())
                                       : nullptr;
    using M = ProjectMenuItems;
    manager->ClearCriteria (true);
    manager->SetCriterion (M::bankKey, M::factoryValue, true);
    juce::StringArray names;
    manager->GetResultNames (names);
    std::vector<bool> isDefault;
    // isDefault runs parallel to names and has to be filled now, while the results are still the
    // factory projects; after the switch to the user bank GetResult would refer to other presets.
    for (int j = 0; j < names.size(); ++j)
        isDefault.push_back (defaultPreset != nullptr && manager->GetResult (j) == defaultPreset);
    juce::PopupMenu factory, user, menu;
    for (const M::Item& item : M::FactoryItems (names, isDefault, current))
        factory.addItem (item.id, item.text, true, item.ticked);
    manager->SetCriterion (M::bankKey, M::factoryValue, false);
    manager->SetCriterion (M::bankKey, M::userValue, true);
    names.clear();
    manager->GetResultNames (names);
    for (const M::Item& item : M::UserItems (names, current))
        user.addItem (item.id, item.text, true, item.ticked);
    menu.addSubMenu ("Factory Project", factory);
    menu.addSubMenu ("User Project", user);
    menu.addItem (M::newProject, "New Project");

    const int chosen = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&loadButton));
    int index = -1;
    switch (M::Decode (chosen, index))
    {
        case M::Choice::none: manager->ClearCriteria (true); return;
        case M::Choice::newProject: OpenSaveAsPanel (true); return;
        case M::Choice::factory:
            // The results are the factory projects again, so the index names the chosen one.
            manager->SetCriterion (M::bankKey, M::factoryValue, true);
            manager->SetCriterion (M::bankKey, M::userValue, false);
            manager->ApplyFilter();
            break;
        // The filter still holds the user bank from building the menu, so index already points
        // into the right results.
        case M::Choice::user: break;
    }
    if (gui == nullptr)
        return;
    auto message = std::make_unique<NJGuiMessageWithFilterManager> (nullptr, 3, 0);
    message->SetInt (0, 1);
    // The message carries a position in the filter results and not a preset, so the criteria stay
    // in place when it is sent; clearing them first would make the index point elsewhere.
    message->SetInt (1, index);
    message->SetInt (2, 0);
    gui->SendGuiMessage (NJGuiMessageType::loadPreset, std::move (message), false);
}

void VXDToolbar::ShowSaveMenu()
{
    JUCE_ASSERT_MESSAGE_THREAD
    using M = ProjectMenuItems;
    NorvellPreset* current = services.filterManager != nullptr ? services.filterManager->GetCurrentPreset() : nullptr;
    const bool canSave = M::IsSaveEnabled (gui != nullptr ? gui->GetParameter (ParameterIds::soundDesignerMode) : 0.0f,
                                           current != nullptr && current->IsUser());
    juce::PopupMenu menu;
    menu.addItem (M::saveItem, "Save", canSave);
    menu.addItem (M::saveAsItem, "Save as");
    const int chosen = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options());
    // canSave is tested again with the id, so saving does not rest on the greyed-out menu item
    // alone. An id that matches neither item, as from a dismissed menu, does nothing.
    if (chosen == M::saveItem && canSave && services.filterManager != nullptr && services.eventManager != nullptr)
        services.filterManager->SaveCurrentProject (services.eventManager);
    else if (chosen == M::saveAsItem)
        OpenSaveAsPanel (false);
}

void VXDToolbar::OpenSaveAsPanel (bool createNew)
{
    // The panel becomes a child of the toolbar's parent, since a child of the toolbar would be
    // clipped to the strip. Its bounds are therefore in the parent's coordinates, and a toolbar
    // without a parent opens nothing.
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    auto panel = std::make_unique<VXDSaveAsPanel> (gui, services.filterManager, services.presetManager, services.eventManager);
    panel->setBounds (ToolbarLayout::SaveAsPanel());
    // Only a new project is prepared here, with a unique name, or an empty one if there is no
    // preset manager. Save as leaves the panel as constructed.
    if (createNew)
        panel->Prepare (services.presetManager != nullptr ? services.presetManager->UniqueName ({}) : juce::String(), true, true);
    // Assigning destroys a panel that is still open, and JUCE takes it off its parent, so there is
    // at most one. The toolbar owns the panel; the parent only shows it.
    saveAsPanel = std::move (panel);
    parent->addAndMakeVisible (*saveAsPanel);
}

} // namespace NORVELL_VEXEL
