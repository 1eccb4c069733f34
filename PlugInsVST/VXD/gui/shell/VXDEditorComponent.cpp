/*
 * Assembles and runs the plug-in's editor: a toolbar, a viewport around the scrolling content, two
 * popups and a corner resizer, wired to a set of services that may each be null. Build registers
 * the editor with those services, creates the views and sizes the window last; the destructor
 * undoes this, views included, in an order that matters. Parameter changes come in through
 * parameterChanged, which scrolls, opens screens, updates popups or starts a timer. Preset changes
 * pass through SetCurrentPreset, which remembers the preset and hands it to the content. An
 * instance whose audio path is off skips Build and paints only a refusal text.
 */
#include "VXDEditorComponent.h"

#include "VXD/gui/browser/VXDBrowserLauncher.h"

#include "EditorSizeRules.h"
#include "FirmwareCheck.h"
#include "PatternFileHelper.h"
#include "SoundDesignerModeFile.h"
#include "VXDDialogLookAndFeel.h"
#include "VXDLookAndFeel.h"
#include "VXDMessageBoxes.h"
#include "VXDProcessorEditorHost.h"

#include "controller/VXDHWManager.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "controller/VXDHWMapper.h"
#include "platform/dialogs/DialogService.h"
#include "VXD/commands/VXDSampleInstrumentEditor.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/VXDSettingsFile.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
// Generator codes and pads each take sixteen consecutive parameter ids, so an id minus the first
// of its run is the zero-based track number.
constexpr int trackCount = 16;
constexpr int maxLiveInstancesWithEditor = VXDAudioProcessor::maxLiveInstancesWithAudio;

// Takes ownership of the host passed in; a null one is replaced by a host made around the
// processor, so the result is never null.
std::unique_ptr<NorvellEditorHost> HostFor (VXDAudioProcessor& processor, std::unique_ptr<NorvellEditorHost> host)
{
    return host != nullptr ? std::move (host) : std::make_unique<VXDProcessorEditorHost> (processor);
}

// Asks the folder finder for the file through the given getter, but only if a finder already
// exists; it does not create one. Otherwise the fallback name in the temp directory is used, so
// callers get a usable path either way.
juce::File DataFile (juce::File (NorvellFindFolder::*which)() const, const char* fallback)
{
    if (NorvellFindFolder* finder = NorvellFindFolder::GetExistingInstance())
        return (finder->*which)();
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (fallback);
}
} // namespace

// The host sits in a base class because NorvellAudioFilterEditor is constructed from *editorHost,
// and plain members would be initialised only after all bases. The active flag is taken from the
// processor here and decides what resized, paint and the destructor do later.
VXDEditorComponent::VXDEditorComponent (VXDAudioProcessor& owner, const VXDEditorServices& s, std::unique_ptr<NorvellEditorHost> host)
    : VXDEditorHostHolder (HostFor (owner, std::move (host))), NorvellAudioFilterEditor (owner, *editorHost, s.midiManager),
      processor (owner), services (s), active (owner.IsAudioPathEnabled())
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! active)
    {
        // An instance past the fourth: the editor only says so.
        setSize (EditorSizeRules::refusalWidth, EditorSizeRules::refusalHeight);
        // Leaving here keeps the view pointers null and registers nothing, which is why resized
        // and the destructor test the active flag before touching them.
        return;
    }
    Build();
}

// The services are joined first, then the views are made, and the window gets its size only at the
// end, because resized uses the toolbar, viewport, popups and resizer without null tests.
void VXDEditorComponent::Build()
{
    addKeyListener (this);
    // Sound-designer mode is read once per editor; the hidden word changes it for the next one.
    StoreWithoutKernel (P::soundDesignerMode, SoundDesignerModeFile (DataFile (&NorvellFindFolder::GetPresetEditPrefsFile, "preset_edit.prefs")).Read());
    if (services.eventManager != nullptr)
        services.eventManager->SetEditor (this);
    // The content does not exist yet, so this call only records the preset, fills in a missing
    // style and updates the host's display.
    SetCurrentPreset (services.currentProject != nullptr ? services.currentProject->GetCurrentPreset() : nullptr);
    if (services.presetManager != nullptr)
        services.presetManager->AddListener (this);
    if (services.currentProject != nullptr)
        services.currentProject->AddListener (this);
    if (services.midiManager != nullptr)
    {
        services.midiManager->AddLearnedNoteListener (this);
        services.midiManager->AddControllerParameterListener (this);
    }
    // Tells the destructor that the listeners above were added and have to be removed again.
    listening = true;
    messages = std::make_unique<EditorMessageHandler> (*this, *this, services);
    // A browser service handed over before the editor opened (a test's, another host's) stays.
    if (services.eventManager != nullptr && services.eventManager->GetBrowserWindowService() == nullptr
        && services.currentProject != nullptr && services.libraryContext != nullptr)
    {
        browser = std::make_unique<VXDBrowserLauncher> (*services.eventManager, *services.currentProject, *services.libraryContext,
                                                        [this]() -> std::optional<juce::Point<int>> {
                                                            // The launcher asks for the editor's position when
                                                            // it needs it, so the answer follows a moved window;
                                                            // an editor that is not on screen gives no position.
                                                            if (! isShowing())
                                                                return std::nullopt;
                                                            return getScreenPosition();
                                                        });
        // The event manager gets a raw pointer while the editor keeps ownership, so the destructor
        // must withdraw it before the launcher is deleted.
        services.eventManager->SetBrowserWindowService (browser.get());
    }
    for (const int id : { (int) P::controllerState, (int) P::screenRequest, (int) P::erase })
        registrations.push_back (NJListenerRegistration::Parameter (this, id, this));
    // One registration per track, for generatorCode up to generatorCode + 15; parameterChanged
    // turns the id back into a track number.
    for (int t = 0; t < trackCount; ++t)
        registrations.push_back (NJListenerRegistration::Parameter (this, P::generatorCode + t, this));
    for (const int id : { (int) P::midiMapPreset, (int) P::exportProgress, (int) P::controllerModel })
        registrations.push_back (NJListenerRegistration::Parameter (this, id, this));

    // This default holds for the whole process: it reaches every JUCE component that has no look
    // and feel of its own or from a parent.
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);

    // With no parent component, the tooltip window appears on the desktop and is not clipped to
    // the editor.
    tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
    viewport = std::make_unique<juce::Viewport> (viewportName);
    addAndMakeVisible (*viewport);
    VXDToolbar::Services toolbarServices;
    toolbarServices.gui = this;
    toolbarServices.filterManager = services.currentProject;
    toolbarServices.presetManager = services.presetManager;
    toolbarServices.eventManager = services.eventManager;
    // These callbacks capture the editor itself, so the toolbar must not outlive it; the
    // destructor deletes it explicitly.
    toolbarServices.cpuLoad = [this] { return processor.GetCpuLoad(); };
    toolbarServices.showConnectPopup = [this] { ShowConnectPopup(); };
    toolbar = std::make_unique<VXDToolbar> (std::move (toolbarServices));
    addAndMakeVisible (*toolbar);

    ContentServices contentServices;
    contentServices.gui = this;
    contentServices.blinkTimer = services.blinkTimer;
    contentServices.commandSender = services.commandSender;
    contentServices.eventManager = services.eventManager;
    contentServices.dispatcher = services.dispatcher;
    contentServices.chunkManager = services.chunkManager;
    contentServices.presetManager = services.presetManager;
    contentServices.currentProject = services.currentProject;
    contentServices.libraryContext = services.libraryContext;
    // The reader belongs to the chunk manager, but it is handed on only when the preset manager is
    // there as well; otherwise the content gets null.
    contentServices.patternReader = services.chunkManager != nullptr && services.presetManager != nullptr
                                        ? &services.chunkManager->GetPatternReader()
                                        : nullptr;
    contentServices.wheelHandler = services.eventManager != nullptr ? &services.eventManager->GetWheelHandler() : nullptr;
    // The content reports back through UpdateSizeLimits. A call made while its constructor is
    // still running does nothing, because the content pointer is not set until the constructor has
    // returned.
    content = std::make_unique<VXDContentComponent> (contentServices, viewport.get(), [this] { UpdateSizeLimits(); });
    // The false leaves ownership with the editor's own pointer; with true the viewport would
    // delete the content as well.
    viewport->setViewedComponent (content.get(), false);
    viewport->setScrollBarThickness (EditorSizeRules::scrollBarThickness);
    viewport->setScrollBarsShown (true, true);

    connectPopup = std::make_unique<HWConnectPopUp>();
    connectPopup->SetWarning ([this] { ShowMidiPortsWarning(); });
    // Both popups are added as hidden children, after the viewport, so they lie above it once
    // shown.
    addChildComponent (*connectPopup);
    renderPopup = std::make_unique<AudioRendererPopUp>();
    addChildComponent (*renderPopup);
    // The resizer keeps a pointer to sizeLimits, so later changes made by UpdateSizeLimits apply
    // to the next drag without touching the resizer.
    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &sizeLimits);
    addAndMakeVisible (*resizer);

    // Setting the size runs resized at once, which lays out the children. The limits come after it
    // because they are worked out from the viewport's width and the content's height.
    const juce::Rectangle<int> size = EditorSizeRules::SizeFor (GetControllerModel());
    setSize (size.getWidth(), size.getHeight());
    UpdateSizeLimits();
    setVisible (true);

    // The popup opens by itself only when detection is on, this is the sole live instance and the
    // controller state is 0. A second instance therefore does not bring it up again.
    if (GetParameter (P::controllerDetection) != 0.0f && NorvellAudioFilter::GetLiveInstanceCount() == 1
        && GetParameter (P::controllerState) == 0.0f)
        ShowConnectPopup();
}

// Stopping the timers comes before the test for an inactive editor and is the only clean-up such
// an editor gets here, since Build never ran for it.
VXDEditorComponent::~VXDEditorComponent()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopTimer (typedWordTimer);
    stopTimer (modelChangeTimer);
    if (! active)
        return;
    if (services.eventManager != nullptr)
        services.eventManager->SetParameter (P::panelHelp, 0.0f, true, true, true, true, false, true, true);
    registrations.clear();
    // The service is withdrawn only if it is still this editor's launcher; one set by somebody
    // else stays in place.
    if (services.eventManager != nullptr && browser != nullptr && services.eventManager->GetBrowserWindowService() == browser.get())
        services.eventManager->SetBrowserWindowService (nullptr);
    browser.reset();
    messages.reset();
    if (services.eventManager != nullptr)
        services.eventManager->SetEditor (nullptr);
    if (listening)
    {
        if (services.presetManager != nullptr)
            services.presetManager->RemoveListener (this);
        if (services.currentProject != nullptr)
            services.currentProject->RemoveListener (this);
        if (services.midiManager != nullptr)
        {
            services.midiManager->RemoveLearnedNoteListener (this);
            services.midiManager->RemoveControllerParameterListener (this);
        }
    }
    removeKeyListener (this);
    // The views go before the listener tables they are registered in.
    resizer.reset();
    renderPopup.reset();
    connectPopup.reset();
    // The viewport holds a plain pointer to the content, so it has to let go before the content is
    // deleted. The content in turn was given the viewport's pointer and therefore goes first of
    // the two.
    if (viewport != nullptr)
        viewport->setViewedComponent (nullptr, false);
    content.reset();
    toolbar.reset();
    viewport.reset();
    tooltipWindow.reset();
}

//==============================================================================
void VXDEditorComponent::StoreWithoutKernel (int id, float value)
{
    // The first false stands where SetParameter passes write.toKernel, so the value is stored
    // without going to the kernel. With no event manager the value is dropped.
    if (services.eventManager != nullptr)
        services.eventManager->SetParameter (id, value, false, true, false, false, false, true, true);
}

void VXDEditorComponent::SetParameter (int id, float value, EditorWrite write)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (services.eventManager != nullptr)
        services.eventManager->SetParameter (id, value, write.toKernel, true, write.f0, write.f1, false, true, true);
    // Notification does not depend on the event manager: listeners can be told of a value even
    // when there was nowhere to store it.
    if (write.notify)
        NotifyParameterChange (id, value, false);
}

int VXDEditorComponent::GetSkin() { return (int) GetParameter (P::skin); }
int VXDEditorComponent::GetControllerModel() { return (int) GetParameter (P::controllerModel); }
int VXDEditorComponent::GetRollerEffectCount() { return processor.GetRollerEffectChoiceCount(); }

SampleEditorListener* VXDEditorComponent::GetSampleEditorListener()
{
    return services.eventManager != nullptr ? &services.eventManager->GetSampleInstrumentEditor() : nullptr;
}

VXDPresetChunkInterface* VXDEditorComponent::GetPresetChunkInterface() { return services.chunkManager; }

void VXDEditorComponent::SetCurrentPreset (NorvellPreset* preset)
{
    processor.updateHostDisplay();
    currentPreset = preset;
    // An empty style is filled in before the content sees the preset, so the views do not meet a
    // preset without one. Null is a valid argument and means no preset.
    if (preset != nullptr && preset->GetAttribute ("Style").isEmpty())
        preset->SetAttribute ("Style", "Default", false);
    if (content != nullptr)
        content->SetCurrentPreset (preset);
}

void VXDEditorComponent::RefreshCurrentPreset()
{
    // Reads the project's current preset anew, unlike RefreshViews, which hands the content the
    // preset already remembered.
    SetCurrentPreset (services.currentProject != nullptr ? services.currentProject->GetCurrentPreset() : nullptr);
}

void VXDEditorComponent::RefreshCurrentPreset (int) { RefreshCurrentPreset(); }

void VXDEditorComponent::RefreshViews()
{
    if (content != nullptr)
        content->SetCurrentPreset (currentPreset);
}

void VXDEditorComponent::ShowRenderHoldLine (bool shown)
{
    if (renderPopup != nullptr)
        renderPopup->SetShowHoldLine (shown);
}

//==============================================================================
// Sizes and screens.

void VXDEditorComponent::UpdateSizeLimits()
{
    // Either pointer can still be null when the content's callback arrives during Build.
    if (viewport == nullptr || content == nullptr)
        return;
    const int model = GetControllerModel();
    const EditorSizeRules::Limits limits = EditorSizeRules::LimitsFor (model, viewport->getWidth(), content->getHeight());
    sizeLimits.setSizeLimits (limits.minimumWidth, limits.minimumHeight, limits.maximumWidth, limits.maximumHeight);
    // New limits do not resize a window that already breaks them, so one that is too tall is
    // shrunk here: with a maximum of 700, a height of 800 becomes 700. A window below the maximum
    // keeps its height.
    if (limits.maximumHeight < getHeight())
        setSize (getWidth(), limits.maximumHeight);
}

void VXDEditorComponent::resized()
{
    // The refusal size set in the constructor also arrives here, at a time when there are no
    // children to lay out.
    if (! active)
        return;
    toolbar->setBounds (EditorSizeRules::ToolbarBounds (getWidth()));
    viewport->setBounds (EditorSizeRules::ViewportBounds (getWidth(), getHeight()));
    // Both popups cover the whole editor, not just the viewport.
    connectPopup->setBounds (getLocalBounds());
    renderPopup->setBounds (getLocalBounds());
    resizer->setBounds (EditorSizeRules::CornerBounds (getWidth(), getHeight()));
    processor.SetEditorSize (getWidth(), getHeight());
}

void VXDEditorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (active)
        return;
    g.setColour (juce::Colours::red);
    // The text keeps 50 pixels free on each side and stays on one line, squeezed to no less than
    // 0.7 of its normal width to fit.
    g.drawFittedText (refusalText, 50, 0, getWidth() - 100, getHeight(), juce::Justification::centred, 1, 0.7f);
}

void VXDEditorComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // A wheel turned over the content was the viewport's already: one it could
    // not use comes back up here and is not handed down again.
    const juce::Component* origin = event.originalComponent;
    if (viewport != nullptr && origin != viewport.get() && ! viewport->isParentOf (origin))
        viewport->mouseWheelMove (event.getEventRelativeTo (viewport.get()), wheel);
}

void VXDEditorComponent::ShowUpperScreen (bool open, int page)
{
    if (content == nullptr)
        return;
    content->SlideUpperScreen (open, page);
    if (open)
    {
        viewport->setViewPosition (0, 0);
        if (content->getHeight() > viewport->getHeight())
            viewport->setViewPosition (0, content->getHeight() - viewport->getHeight());
    }
    // The content's height feeds the maximum window height, so the limits are worked out again
    // after a slide, on closing as well as on opening.
    UpdateSizeLimits();
}

void VXDEditorComponent::ShowLowerScreen (bool open, int page)
{
    if (content == nullptr)
        return;
    content->SlideLowerScreen (open, page);
    if (open)
        viewport->setViewPosition (0, 0);
    UpdateSizeLimits();
}

void VXDEditorComponent::ScrollToPanel()
{
    if (content == nullptr)
        return;
    viewport->setViewPosition (0, content->GetControllerPanel() != nullptr ? content->GetControllerPanel()->getHeight() : 0);
    UpdateSizeLimits();
}

//==============================================================================
// Parameters, the controller and the presets.

void VXDEditorComponent::parameterChanged (int id, float value)
{
    // Generator ids are tested as a range ahead of the switch. For example, generatorCode + 5
    // resets the instrument type of track 5, counted from zero, and then hands the preset to the
    // views again; that second step happens even without an event manager.
    JUCE_ASSERT_MESSAGE_THREAD
    if (id >= P::generatorCode && id < P::generatorCode + trackCount)
    {
        if (services.eventManager != nullptr)
            services.eventManager->ResetInstrumentType (id - P::generatorCode, (int) value);
        RefreshViews();
        return;
    }
    switch (id)
    {
        case P::midiMapPreset:
            // Zero stands for no preset map and is ignored. The others count from one, so a value
            // of 3 applies map 2.
            if (value != 0.0f && services.chunkManager != nullptr)
                PatternFileHelper (this, &services.chunkManager->GetPatternReader()).ApplyMidiMap ((int) value - 1, currentPreset);
            break;
        case P::erase:
        {
            // The value itself is not looked at: each change of this parameter asks for a refresh
            // of all tracks.
            auto refresh = std::make_unique<NJGuiMessage> (1, 0);
            refresh->SetInt (0, NJGuiMessageType::allTracks);
            SendGuiMessage (NJGuiMessageType::refresh, std::move (refresh), false);
            break;
        }
        case P::controllerState: OnControllerState ((int) value); break;
        case P::exportProgress:
            if (renderPopup != nullptr)
                renderPopup->SetProgress (value);
            break;
        case P::screenRequest:
        {
            // Zero scrolls to the panel, 1 to 3 open the lower screen at the page of the same
            // number, and 4 to 7 open the upper screen at pages 0 to 3, so 6 means upper page 2.
            // Other values do nothing.
            const int request = (int) value;
            if (request == 0)
                ScrollToPanel();
            else if (request >= 1 && request <= 3)
                ShowLowerScreen (true, request);
            else if (request >= 4 && request <= 7)
                ShowUpperScreen (true, request - 4);
            break;
        }
        // The rebuild is left to TimerTick, so the views are not torn down and rebuilt inside the
        // parameter callback.
        case P::controllerModel: startTimer (modelChangeTimer, modelChangeDelayMs); break;
        default: break;
    }
}

// States 1 and 2 belong to the controller named Vexel, 3 and 4 to VexelMini. Odd states mean
// connected, even ones MIDI Controller mode; everything else, zero included, takes the default
// branch.
void VXDEditorComponent::OnControllerState (int state)
{
    if (connectPopup == nullptr)
        return;
    switch (state)
    {
        case 1:
        case 3:
        {
            connectPopup->Show (ConnectPopupState::succeeded);
            if (state == 1)
                CheckControllerFirmware (state);
            // Only choice 2 lets the connected controller decide which model is displayed: state 1
            // gives model 0 and state 3 gives model 1. With any other choice the model and the
            // stored last controller stay as they are.
            if ((int) GetParameter (P::controllerGuiChoice) == 2)
            {
                const int model = state == 1 ? 0 : 1;
                if ((int) GetParameter (P::controllerModel) != model)
                    NorvellAudioFilterEditor::SetParameter (NJGuiInterface::set, P::controllerModel, (float) model, true, 0, 0);
                // The file is written even when the model already matched, so it names the
                // controller connected last under this choice.
                VXDSettingsFile (DataFile (&NorvellFindFolder::GetLastControllerPrefsFile, "last_controller.prefs"))
                    .SetValue ("last_controller", juce::String (model));
            }
            break;
        }
        case 2:
        case 4:
        {
            ShowConnectPopup();
            const juce::String name = state == 2 ? "Vexel" : "VexelMini";
            ShowOkMessageBox (0, midiModeTitle,
                              "You are using " + name
                                  + " in MIDI Controller mode.\nTo switch back to Vexel mode,\npress simultaneously:\n\nFilter + Slicer + Roller");
            ShowConnectPopup();
            break;
        }
        default:
            // A popup that is not visible stays that way. A visible one that was waiting turns to
            // failed and is told to warn once hidden; one that had reported success turns to
            // disconnecting.
            if (connectPopup->isVisible() && connectPopup->GetMode() == ConnectPopupState::connecting)
            {
                connectPopup->Show (ConnectPopupState::failed);
                connectPopup->SetWarnAfterHide (true);
            }
            else if (connectPopup->isVisible() && connectPopup->GetMode() == ConnectPopupState::succeeded)
            {
                connectPopup->Show (ConnectPopupState::disconnecting);
            }
            break;
    }
}

void VXDEditorComponent::ShowConnectPopup()
{
    if (connectPopup == nullptr)
        return;
    // The mode comes from the stored controller state, not from the caller: 0 shows connecting,
    // anything else disconnecting. The kernel command goes out on every call, even if the popup
    // was already open.
    connectPopup->Show (GetParameter (P::controllerState) == 0.0f ? ConnectPopupState::connecting : ConnectPopupState::disconnecting);
    if (services.eventManager != nullptr)
        services.eventManager->SendKernelCommand33();
}

void VXDEditorComponent::ShowMidiPortsWarning()
{
    // Sync mode 1 or an earlier tick in the box below suppresses the warning.
    if ((int) GetParameter (P::syncMode) == 1 || GetParameter (P::midiPortsWarningDismissed) != 0.0f)
        return;
    // The toggle lives on the stack, the request holds only its address, and its state is read
    // right after the call. This relies on ShowMessageBox returning only once the box has closed.
    juce::ToggleButton dontShow (dontShowAgainText);
    dontShow.setSize (200, 20);
    platform::MessageBoxRequest request;
    request.title = midiPortsTitle;
    request.message = midiPortsText;
    request.buttons = { { "Ok", 1 } };
    request.lookAndFeel = VXDDialogLookAndFeel::GetInstance();
    request.extraComponent = &dontShow;
    platform::DialogService::Get().ShowMessageBox (request);
    if (dontShow.getToggleState())
    {
        // Stores the value and then notifies, the same two steps as SetParameter, but without the
        // kernel.
        StoreWithoutKernel (P::midiPortsWarningDismissed, 1.0f);
        NotifyParameterChange (P::midiPortsWarningDismissed, 1.0f, false);
    }
}

void VXDEditorComponent::CheckControllerFirmware (int state)
{
    if (state != 1)
        return;
    // The version is spread over three consecutive parameter ids starting at
    // controllerFirmwareVersion.
    if (FirmwareCheck::IsCurrent (GetParameter (P::controllerFirmwareVersion), GetParameter (P::controllerFirmwareVersion + 1),
                                  GetParameter (P::controllerFirmwareVersion + 2)))
        return;
    // The sync mode decides whether the update can be started from here. If so, it starts only
    // after the user accepts; if not, the box merely gives information.
    if (FirmwareCheck::OffersUpdate (GetParameter (P::syncMode)))
    {
        if (ShowOkCancelMessageBox (0, FirmwareCheck::title, FirmwareCheck::askToUpdate))
            StartFirmwareUpdate();
    }
    else
    {
        ShowOkMessageBox (0, FirmwareCheck::title, FirmwareCheck::pointToPrograms);
    }
}

void VXDEditorComponent::StartFirmwareUpdate()
{
    VXDHWMapper* mapper = GetHWMapper();
    NorvellFindFolder* finder = NorvellFindFolder::GetExistingInstance();
    // Without a mapper or a folder finder the request ends silently, with no message to the user.
    if (mapper == nullptr || finder == nullptr)
        return;
    mapper->GetManager().SendFirmwareUpdateFromFolder (finder->GetResourcesFolder().getChildFile ("update"));
}

// The zero written for the map preset is the value parameterChanged ignores, so no ready-made map
// is applied over the note just learned. Targets outside the sixteen pad ids leave the map preset
// alone.
void VXDEditorComponent::HandleNoteLearned (int target, int)
{
    // A pad given a note of the user's own makes the pads' map a custom one.
    if (target >= P::pad && target < P::pad + trackCount)
        NorvellAudioFilterEditor::SetParameter (NJGuiInterface::set, P::midiMapPreset, 0.0f, true, 0, 0);
}

// Only passes the change on to listeners; nothing is stored here.
void VXDEditorComponent::HandleControllerParameter (int id, float value) { NotifyParameterChange (id, value, false); }

void VXDEditorComponent::HandlePresetManagerEvent (int type, int, int, NorvellPreset* preset)
{
    if (services.currentProject != nullptr && preset == services.currentProject->GetCurrentPreset())
        return;
    if (type == 4 || type == NorvellPresetManagerListener::modifiedFlagChanged || type == NorvellPresetManagerListener::event9)
        SetCurrentPreset (preset);
}

void VXDEditorComponent::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    if (type == NorvellPresetFilterManagerListener::instrumentsChanged)
        RefreshViews();
}

//==============================================================================
// Typed words and timers.

bool VXDEditorComponent::HandleTypedKey (const juce::KeyPress& key)
{
    // Keys that carry no text, such as the arrows, neither add to the typed word nor restart its
    // timer.
    const juce::juce_wchar character = key.getTextCharacter();
    if (character == 0)
        return false;
    switch (hiddenWords.Add (character))
    {
        case HiddenWords::Word::soundDesigner:
        {
            SoundDesignerModeFile file (DataFile (&NorvellFindFolder::GetPresetEditPrefsFile, "preset_edit.prefs"));
            // Toggle returns the new state, so false means the mode has just been switched off.
            if (! file.Toggle())
            {
                ShowOkMessageBox (0, SoundDesignerModeFile::boxTitle, SoundDesignerModeFile::disabledText);
                return true;
            }
            ShowOkMessageBox (0, SoundDesignerModeFile::boxTitle, SoundDesignerModeFile::enabledText);
            startTimer (typedWordTimer, HiddenWords::clearAfterMs);
            return false;
        }
        case HiddenWords::Word::skin:
            // Switches between two skins: 4 goes back to 0, and any other skin goes to 4.
            NorvellAudioFilterEditor::SetParameter (NJGuiInterface::set, P::skin, GetSkin() != 4 ? 4.0f : 0.0f, true, 0, 0);
            repaint();
            return false;
        case HiddenWords::Word::lightLook:
            if (content != nullptr)
                content->ToggleLightLook();
            return false;
        // Each further letter restarts the timer, so a word is forgotten only after a pause of
        // clearAfterMs. Returning false leaves the key to other handlers.
        case HiddenWords::Word::none: startTimer (typedWordTimer, HiddenWords::clearAfterMs); return false;
    }
    return false;
}

void VXDEditorComponent::TimerTick (int timerId)
{
    // Stopping first makes each timer fire once. It has to come before the rest, because the busy
    // case below starts the same timer again.
    stopTimer (timerId);
    if (timerId == typedWordTimer)
    {
        hiddenWords.Clear();
        return;
    }
    if (timerId == modelChangeTimer && content != nullptr)
    {
        // The rebuilt views read the current project: not while a loader
        // replaces it (then later), and the live one, not one remembered
        // from before a load or a save replaced it.
        VXDPresetFilterManager* manager = services.currentProject;
        // TryLock (true) takes the project's lock and TryLock (false) gives it back. A failed
        // attempt returns without releasing anything and tries again after busyRetryMs.
        if (manager != nullptr && ! manager->TryLock (true))
        {
            startTimer (modelChangeTimer, busyRetryMs);
            return;
        }
        if (manager != nullptr)
        {
            currentPreset = manager->GetCurrentPreset();
            content->SetCurrentPreset (currentPreset);
        }
        // The window gets the new model's size first, then the panel is rebuilt, and only then are
        // the limits taken, since they depend on the viewport's width and the content's height.
        const juce::Rectangle<int> size = EditorSizeRules::SizeFor (GetControllerModel());
        setSize (size.getWidth(), size.getHeight());
        content->RebuildControllerPanel();
        UpdateSizeLimits();
        // Released only after the rebuilt views have finished reading the project. A return added
        // between taking the lock and this line would leave the project locked.
        if (manager != nullptr)
            manager->TryLock (false);
    }
}

} // namespace NORVELL_VEXEL
