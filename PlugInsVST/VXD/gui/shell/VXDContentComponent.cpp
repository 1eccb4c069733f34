/*
 * Holds the controller panel and two screens that slide out from behind it, and grows or shrinks
 * the content with them. An arrow click only sends a slide request; the slide methods show the
 * screen, enlarge the content and start the animation. A closing screen stays visible and counted
 * in the height until its timer finds the slide finished, then TimerTick hides it and takes the
 * height back. Despite their names, the lower screen comes to rest at the top of the content and
 * the upper one at its bottom.
 */
#include "VXDContentComponent.h"

#include "NJGuiInterface.h"
#include "PatternFileHelper.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/widgets/DragKinds.h"
#include "VXD/gui/widgets/VXDPatternDraggableImageButton.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Rectangle<int> lowerPageBounds (70, 39, 760, 420);
const juce::Rectangle<int> lowerOwnBounds (11, 10, 900, 498);
const juce::Rectangle<int> upperPageBounds (70, 50, 760, 420);
const juce::Rectangle<int> upperOwnBounds (11, 0, 900, 498);
constexpr int lastPatternIndex = 15;
constexpr int lastBank = 3;
} // namespace

VXDContentComponent::VXDContentComponent (const ContentServices& s, juce::Viewport* editorViewport, std::function<void()> limits)
    : services (s), viewport (editorViewport), sizeLimitsChanged (std::move (limits)), lowerLeft (s.gui, true), lowerRight (s.gui, true),
      upperLeft (s.gui, false), upperRight (s.gui, false)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (services.currentProject != nullptr)
        currentPreset = services.currentProject->GetCurrentPreset();
    ContentViewFactory& views = ContentViewFactory::Get();
    // Both panels are made before the screens, which take plain pointers to them.
    topPanel = views.CreateTopPanel (services);
    seqPanel = views.CreateSeqPanel (services);
    lowerScreen = std::make_unique<VXDScreenComponent> (services.gui, seqPanel.get(), RegistryImageId::lowerScreenFrame,
                                                        VXDScreenComponent::noAlternate, lowerPageBounds, lowerOwnBounds);
    upperScreen = std::make_unique<VXDScreenComponent> (services.gui, topPanel.get(), RegistryImageId::upperScreenFrame,
                                                        (int) RegistryImageId::upperScreenFrameAlternate, upperPageBounds, upperOwnBounds);
    // The screens lie under the controller, so they slide out from behind it.
    addChildComponent (*lowerScreen);
    addChildComponent (*upperScreen);
    controllerPanel = views.CreateControllerMainPanel (services);
    addAndMakeVisible (*controllerPanel);
    AddButtons();
    frameRegistration = NJListenerRegistration::GuiMessage (services.gui, NJGuiMessageType::mainFrameImage, this);
    animator.addChangeListener (this);
    // The size change leads to resized, which reads the screens and the panel, so all of them must
    // exist by now.
    setSize (controllerPanel->getWidth(), controllerPanel->getHeight());
    SetCurrentPreset (currentPreset);
}

// Listeners and timers are detached while the members they reach still exist. The change listener
// goes before the animations are cancelled, and false leaves the screens where they are instead of
// jumping them to their targets.
VXDContentComponent::~VXDContentComponent()
{
    frameRegistration.Reset();
    animator.removeChangeListener (this);
    animator.cancelAllAnimations (false);
    stopTimer (lowerCloseTimer);
    stopTimer (upperCloseTimer);
}

// Runs again after each rebuild of the panel; removing the listener first keeps one registration
// per button. Added after the panel, the arrows lie above it, with lowerLeft the lowest of the
// four.
void VXDContentComponent::AddButtons()
{
    for (VXDOpenClosePanelButton* button : { &lowerLeft, &lowerRight, &upperLeft, &upperRight })
    {
        addAndMakeVisible (*button);
        button->removeListener (this);
        button->addListener (this);
    }
}

VXDOpenClosePanelButton& VXDContentComponent::GetButton (bool upper, bool right) noexcept
{
    if (upper)
        return right ? upperRight : upperLeft;
    return right ? lowerRight : lowerLeft;
}

int VXDContentComponent::Model() const { return services.gui != nullptr ? services.gui->GetControllerModel() : 0; }

// Gathers the present state for the layout formulas. Visibility counts, not the open or closed
// intent, so a screen that is still closing takes part in the layout.
ContentLayout::Input VXDContentComponent::LayoutInput() const
{
    ContentLayout::Input in;
    in.model = Model();
    in.panelHeight = controllerPanel != nullptr ? controllerPanel->getHeight() : 0;
    in.lowerVisible = lowerScreen->isVisible();
    in.lowerHeight = lowerScreen->getHeight();
    in.upperVisible = upperScreen->isVisible();
    in.upperHeight = upperScreen->getHeight();
    return in;
}

void VXDContentComponent::SetCurrentPreset (NorvellPreset* preset)
{
    if (controllerPanel == nullptr)
        return;
    // Kept so that a rebuilt panel can be given the same preset and a dragged pattern's file can
    // be named after it.
    currentPreset = preset;
    controllerPanel->SetKitPreset (preset);
    seqPanel->SetKitPreset (preset);
    topPanel->SetKitPreset (preset);
}

// Derives the positions afresh from the present state, so it may run at any time. The lower screen
// is not placed here; SlideLowerScreen and the animator move it.
void VXDContentComponent::resized()
{
    if (controllerPanel == nullptr)
        return;
    const ContentLayout::Input in = LayoutInput();
    const int d = ContentLayout::PanelTop (in);
    controllerPanel->setTopLeftPosition (0, d);
    lowerLeft.setTopLeftPosition (ContentLayout::LeftButtonX (in.model), ContentLayout::LowerButtonsY (in));
    lowerRight.setTopLeftPosition (ContentLayout::RightButtonX (in.model), ContentLayout::LowerButtonsY (in));
    upperLeft.setTopLeftPosition (ContentLayout::LeftButtonX (in.model), ContentLayout::UpperButtonsY (in));
    upperRight.setTopLeftPosition (ContentLayout::RightButtonX (in.model), ContentLayout::UpperButtonsY (in));
    // An upper screen in motion is left to the animator, as placing it here would pull it out of
    // its slide.
    if (in.upperVisible && ! animator.isAnimating (upperScreen.get()))
        upperScreen->setTopLeftPosition (ContentLayout::UpperScreenPosition (in));
}

void VXDContentComponent::buttonClicked (juce::Button* button)
{
    const bool upper = button == &upperLeft || button == &upperRight;
    const bool state = ! button->getToggleState();
    SetPairState (upper, state);
    auto message = std::make_unique<NJGuiMessage> (2, 0);
    message->SetInt (0, upper ? 2 : 1);
    // The request follows the screen's visibility, not the arrow's state: a hidden lower screen
    // sends 1, 1 (open) and a visible upper one 2, 0 (close).
    message->SetInt (1, (upper ? upperScreen : lowerScreen)->isVisible() ? 0 : 1);
    if (services.gui != nullptr)
        services.gui->SendGuiMessage (NJGuiMessageType::slideScreen, std::move (message), true);
}

// Both arrows of a pair show the same state. Without notification the change does not come back as
// a click, which would send another slide request.
void VXDContentComponent::SetPairState (bool upper, bool open)
{
    GetButton (upper, false).setToggleState (open, juce::dontSendNotification);
    GetButton (upper, true).setToggleState (open, juce::dontSendNotification);
}

void VXDContentComponent::SlideLowerScreen (bool open, int page)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int h = lowerScreen->getHeight();
    if (open)
    {
        // A close still under way is called off, or its timer would hide the screen that is being
        // opened again.
        stopTimer (lowerCloseTimer);
        // Only a hidden screen adds its height, since one still closing is already counted. With a
        // content of 600 and a screen of 500, the content becomes 1100 and the screen travels from
        // y 500 to 0.
        if (! lowerScreen->isVisible())
        {
            lowerScreen->setTopLeftPosition (0, h);
            lowerScreen->setVisible (true);
            setSize (getWidth(), getHeight() + h);
        }
        // An unknown page number still opens the screen, without choosing a page.
        switch (page)
        {
            case LowerScreenView::preferences: seqPanel->ShowPreferences(); break;
            case LowerScreenView::song: seqPanel->ShowSong(); break;
            case LowerScreenView::sequencer: seqPanel->ShowSequencer(); break;
            default: break;
        }
        resized();
        SlideBehindPanel (*lowerScreen);
        // Equal start and end speeds give an even motion, and the screen itself is moved rather
        // than a snapshot of it.
        animator.animateComponent (lowerScreen.get(), lowerScreen->getBounds().withPosition (0, 0), 1.0f, ContentLayout::slideMs,
                                   false, 1.0, 1.0);
    }
    else if (lowerScreen->isVisible())
    {
        // The timer runs for as long as the slide, and the screen stays visible meanwhile so that
        // its way out can be seen.
        startTimer (lowerCloseTimer, ContentLayout::slideMs);
        SlideBehindPanel (*lowerScreen);
        animator.animateComponent (lowerScreen.get(), lowerScreen->getBounds().withPosition (0, h), 1.0f, ContentLayout::slideMs,
                                   false, 1.0, 1.0);
    }
    SetPairState (false, open);
}

void VXDContentComponent::ShowUpperPage (int page)
{
    switch (page)
    {
        case TopScreenView::studioEditLayout: topPanel->ShowStudioEditLayout(); break;
        case TopScreenView::mixer: topPanel->ShowMixer(); break;
        case TopScreenView::library: topPanel->ShowLibrary(); break;
        case TopScreenView::studio: topPanel->ShowStudio(); break;
        default: break;
    }
}

// Handles three cases: a screen already open only changes its page, a hidden or closing one slides
// open and gets its page afterwards, and a visible one slides shut. Closing a hidden screen just
// sets the arrows.
void VXDContentComponent::SlideUpperScreen (bool open, int page)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (open && upperScreen->isVisible() && ! isTimerRunning (upperCloseTimer))
    {
        ShowUpperPage (page);
    }
    else if (open)
    {
        stopTimer (upperCloseTimer);
        // Below the content as it is without the screen (a screen still closing is part of it).
        const int heightWithout = getHeight() - (upperScreen->isVisible() ? upperScreen->getHeight() : 0);
        // A content of 1100 with a closing screen of 500 gives 600, the same as a content of 600
        // with the screen hidden, so both cases end at the same place.
        const int target = heightWithout - ContentLayout::upperScreenOverlap;
        if (! upperScreen->isVisible())
        {
            // Visible before the size changes, because resized places only a visible upper screen,
            // and that place is where the slide starts.
            upperScreen->setVisible (true);
            setSize (getWidth(), getHeight() + upperScreen->getHeight());
        }
        SlideBehindPanel (*upperScreen);
        animator.animateComponent (upperScreen.get(), upperScreen->getBounds().withPosition (0, target), 1.0f, ContentLayout::slideMs,
                                   false, 1.0, 1.0);
        // Shown by changeListenerCallback once the slide has ended.
        pendingUpperPage = page;
    }
    else if (upperScreen->isVisible())
    {
        topPanel->ShowStudio();
        startTimer (upperCloseTimer, ContentLayout::slideMs);
        SlideBehindPanel (*upperScreen);
        // The screen returns to the lower screen's bottom edge when that one is visible, for
        // example y 500, and to 0 otherwise.
        const int target = lowerScreen->isVisible() ? lowerScreen->getHeight() : 0;
        animator.animateComponent (upperScreen.get(), upperScreen->getBounds().withPosition (0, target), 1.0f, ContentLayout::slideMs,
                                   false, 1.0, 1.0);
    }
    SetPairState (true, open);
}

// Puts a screen under the panel for the length of its slide; ArrangeScreens lifts it again once it
// rests open.
void VXDContentComponent::SlideBehindPanel (VXDScreenComponent& screen)
{
    if (controllerPanel != nullptr)
        screen.toBehind (controllerPanel.get());
}

// The timer is checked as well as the animation: a closing screen that has stopped but is not
// hidden yet must stay under the panel. Going behind lowerLeft, the lowest arrow, puts a screen
// beneath all four.
void VXDContentComponent::ArrangeScreens()
{
    // A screen that came to rest open lies over the panel's edge, under the arrows.
    for (VXDScreenComponent* screen : { lowerScreen.get(), upperScreen.get() })
        if (screen->isVisible() && ! animator.isAnimating (screen)
            && ! isTimerRunning (screen == lowerScreen.get() ? lowerCloseTimer : upperCloseTimer))
            screen->toBehind (&lowerLeft);
}

// Called for the slides of either screen, so the stacking is checked each time, while a waiting
// page (-1 means none) depends on the upper screen alone.
void VXDContentComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    ArrangeScreens();
    // The animator also speaks when a slide starts: the page waits for the end of the upper screen's.
    if (pendingUpperPage < 0 || animator.isAnimating (upperScreen.get()))
        return;
    ShowUpperPage (pendingUpperPage);
    pendingUpperPage = -1;
}

void VXDContentComponent::ScrollTo (int y)
{
    if (viewport != nullptr)
        viewport->setViewPosition (viewport->getViewPositionX(), y);
}

void VXDContentComponent::TimerTick (int timerId)
{
    VXDScreenComponent& screen = timerId == lowerCloseTimer ? *lowerScreen : *upperScreen;
    // When the slide has not finished by this tick, the timer keeps running and the next tick
    // tries again.
    if (! animator.isAnimating (&screen))
    {
        stopTimer (timerId);
        if (screen.isVisible())
        {
            // Hidden before the size changes, so that the layout run by setSize no longer counts
            // the screen.
            screen.setVisible (false);
            setSize (getWidth(), getHeight() - screen.getHeight());
        }
        if (timerId == upperCloseTimer)
        {
            // The scroll position may still belong to the taller content. The view goes to the top
            // and then down by the panel's height, which the viewport limits to what the content
            // allows.
            ScrollTo (0);
            ScrollTo (controllerPanel != nullptr ? controllerPanel->getHeight() : 0);
        }
        resized();
    }
    // Runs on every tick, also while the screen is still moving.
    if (sizeLimitsChanged)
        sizeLimitsChanged();
}

void VXDContentComponent::guiMessageReceived (int type, NJGuiMessage* message)
{
    // A message without a value counts as 0 and forces the main image; any other number lifts
    // that.
    if (type == NJGuiMessageType::mainFrameImage && message != nullptr)
        upperScreen->SetForceMainImage (message->GetIntOr (0, 0) == 0);
}

void VXDContentComponent::RebuildControllerPanel()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (services.gui == nullptr)
        return;
    namespace P = ParameterIds;
    // Read before the old panel goes and written back as 0 or 1 once the new one is in place.
    const float help = services.gui->GetParameter (P::panelHelp);
    // The arrows are taken out so that AddButtons puts them above the new panel; buttons that
    // stayed children would keep their old place in the stacking order, beneath it.
    for (VXDOpenClosePanelButton* button : { &lowerLeft, &lowerRight, &upperLeft, &upperRight })
        removeChildComponent (button);
    if (controllerPanel != nullptr)
        removeChildComponent (controllerPanel.get());
    // The old panel is destroyed before the factory makes the next, so the two do not exist side
    // by side.
    controllerPanel.reset();
    controllerPanel = ContentViewFactory::Get().CreateControllerMainPanel (services);
    addAndMakeVisible (*controllerPanel);
    AddButtons();
    setSize (getWidth(), ContentLayout::RebuiltHeight (LayoutInput()));
    // Needed even after setSize, which does not call resized when the size stays the same; the new
    // panel would then keep its initial position.
    resized();
    // The new panel was added on top, so a screen resting open has to be lifted above it again.
    ArrangeScreens();
    services.gui->SetParameter (NJGuiInterface::set, P::panelHelp, help != 0.0f ? 1.0f : 0.0f, true, 0, 0);
    // The small controller's pictures exist in skin 0 only.
    if (services.gui->GetParameter (P::controllerModel) == 1.0f)
        services.gui->SetParameter (NJGuiInterface::set, P::skin, 0.0f, true, 0, 0);
    // The new panel has not been given the preset yet.
    SetCurrentPreset (currentPreset);
}

void VXDContentComponent::ToggleLightLook()
{
    if (controllerPanel != nullptr)
        controllerPanel->ToggleLightLook();
    upperScreen->ToggleBackdrop();
    lowerScreen->ToggleBackdrop();
}

// Writes the dragged pattern as a MIDI file at the moment the drag leaves the window. False, with
// no file added, when the source is not a pattern or step button, the numbers are out of range or
// nothing was written.
bool VXDContentComponent::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                                 juce::StringArray& files, bool& canMoveFiles)
{
    const int kind = DragKinds::GetDragKindFromDescription (details.description.toString());
    const auto* button = dynamic_cast<VXDDraggableImageButton*> (details.sourceComponent.get());
    if (button == nullptr || (kind != DragKinds::pattern && kind != DragKinds::step))
        return false;
    // A pattern button's value is the pattern itself; for a step drag the pattern is the owner's
    // value, where the button has one.
    int pattern = button->GetValue();
    if (kind == DragKinds::step)
        if (const auto* holder = dynamic_cast<const VXDPatternDraggableImageButton*> (button))
            pattern = holder->GetOwnerValue();
    const int bank = services.gui != nullptr ? (int) services.gui->GetParameter (ParameterIds::currentBank) : 0;
    // Negative numbers must stop here, because the export takes -1 as the current bank or pattern
    // and would write a pattern that was not dragged.
    if (pattern < 0 || pattern > lastPatternIndex || bank < 0 || bank > lastBank)
        return false;
    PatternFileHelper helper (services.gui, services.patternReader);
    // The empty name selects the default file in the export folder, with the preset's name as
    // prefix.
    const juce::String written = helper.ExportPatternAsMidi ({}, currentPreset != nullptr ? currentPreset->GetName() : juce::String(),
                                                             bank, pattern);
    if (written.isEmpty())
        return false;
    files.add (written);
    // The file was written for this drag, so the receiver may move it instead of copying it.
    canMoveFiles = true;
    return true;
}

} // namespace NORVELL_VEXEL
