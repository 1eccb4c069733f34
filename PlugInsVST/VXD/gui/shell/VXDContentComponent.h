#pragma once

#include "ContentLayout.h"
#include "ContentViewFactory.h"
#include "NJListenerRegistration.h"
#include "VXDOpenClosePanelButton.h"
#include "VXDScreenComponent.h"

#include "VXD/commands/NJGuiMessageListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** What the editor's viewport shows: the lower screen (the sequencer's
    pages), the picture of the controller and the upper screen (studio,
    mixer and library), top to bottom. Each screen slides in and out over a
    second, driven by the arrow buttons on the panel's edges or the editor;
    the screens come out from behind the controller. A pattern dragged out
    of the window becomes a MIDI file. */
class VXDContentComponent : public juce::Component,
                            public juce::DragAndDropContainer,
                            private juce::Button::Listener,
                            private juce::MultiTimer,
                            private juce::ChangeListener,
                            private NJGuiMessageListener
{
public:
    enum TimerId
    {
        lowerCloseTimer = 0,
        upperCloseTimer = 1
    };

    /** `viewport` is the editor's (not owned, may be null); `sizeLimitsChanged` runs after every slide step. */
    VXDContentComponent (const ContentServices& services, juce::Viewport* viewport, std::function<void()> sizeLimitsChanged);
    ~VXDContentComponent() override;

    void SetCurrentPreset (NorvellPreset* preset);
    void SlideLowerScreen (bool open, int page);
    void SlideUpperScreen (bool open, int page);
    void RebuildControllerPanel();
    void ToggleLightLook();

    ControllerPanelView* GetControllerPanel() const noexcept { return controllerPanel.get(); }
    TopScreenView& GetTopPanel() noexcept { return *topPanel; }
    LowerScreenView& GetSeqPanel() noexcept { return *seqPanel; }
    VXDScreenComponent& GetLowerScreen() noexcept { return *lowerScreen; }
    VXDScreenComponent& GetUpperScreen() noexcept { return *upperScreen; }
    VXDOpenClosePanelButton& GetButton (bool upper, bool right) noexcept;
    juce::ComponentAnimator& GetAnimator() noexcept { return animator; }
    int GetPendingUpperPage() const noexcept { return pendingUpperPage; }
    /** One tick of a close timer (public so that tests run it without waiting). */
    void TimerTick (int timerId);

    void resized() override;

    // The drag of a pattern out of the window.
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details, juce::StringArray& files,
                                                bool& canMoveFiles) override;

private:
    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override { TimerTick (timerId); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;

    void ShowUpperPage (int page);
    /** While a screen slides it lies under the panel, so it comes out from behind it. */
    void SlideBehindPanel (VXDScreenComponent& screen);
    void ArrangeScreens();
    ContentLayout::Input LayoutInput() const;
    void AddButtons();
    void SetPairState (bool upper, bool open);
    void ScrollTo (int y);
    int Model() const;

    ContentServices services;
    juce::Viewport* viewport;
    std::function<void()> sizeLimitsChanged;
    NorvellPreset* currentPreset = nullptr;
    std::unique_ptr<TopScreenView> topPanel;
    std::unique_ptr<LowerScreenView> seqPanel;
    std::unique_ptr<VXDScreenComponent> lowerScreen;
    std::unique_ptr<VXDScreenComponent> upperScreen;
    std::unique_ptr<ControllerPanelView> controllerPanel;
    VXDOpenClosePanelButton lowerLeft, lowerRight, upperLeft, upperRight;
    juce::ComponentAnimator animator;
    int pendingUpperPage = -1;
    NJListenerRegistration frameRegistration;
};

} // namespace NORVELL_VEXEL
