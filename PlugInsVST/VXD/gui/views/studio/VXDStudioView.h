#pragma once

#include "StudioLayout.h"
#include "VXDMiniDrumView.h"
#include "VXDMiniDrumViewListener.h"

#include "controller/NorvellMidiManagerListener.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/gui/shell/InstrumentEditView.h"
#include "VXD/gui/shell/NJListenerRegistration.h"
#include "VXD/gui/shell/UIEventSender.h"
#include "VXD/gui/widgets/NJPanel.h"
#include "VXD/gui/widgets/NJSwitchButton.h"

#include <array>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The studio page of the upper screen: the kit's sixteen drum strips in
    four columns that fold away, the instrument edit view of the selected
    drum, and behind them a background of the user's choice, one of them the
    playable Techno Box whose pads flash as the drums play. Its five layouts
    are those of StudioLayout. Message thread only. */
class VXDStudioView : public UIEventSender,
                      private juce::Button::Listener,
                      public NJPanel,
                      private NorvellMidiManagerListener,
                      private NJParameterListener,
                      private NJGuiMessageListener,
                      public juce::DragAndDropContainer,
                      private juce::MultiTimer,
                      private VXDMiniDrumViewListener
{
public:
    enum Background
    {
        noBackground = 1,
        classicDrums = 2,
        electronicDrums = 3,
        physicalDrums = 4,
        technoBox = 5
    };
    enum TimerId
    {
        flashTimer = 10,
        crossFadeTimer = 20
    };
    static constexpr int foldTimerMs = 700;
    static constexpr int foldAnimationMs = 500;
    static constexpr int flashTimerMs = 100;
    static constexpr int crossFadeTimerMs = 50;
    static constexpr int firstNote = 60;
    static constexpr int fifthSkin = 4;

    explicit VXDStudioView (const ContentServices& services);
    ~VXDStudioView() override;

    void SetKitPreset (NorvellPreset* preset);
    void SetLayoutMode (int layout, int drum);
    void SetUpperHalf (bool upper);
    void SetAllInstruments (bool all);
    void UpdateStripVisibility();
    void LayoutStrips();

    int GetLayoutMode() const noexcept { return layout; }
    int GetSelectedDrum() const noexcept { return selectedDrum; }
    bool IsUpperHalf() const noexcept { return upperHalf; }
    bool IsAllInstruments() const noexcept { return allInstruments; }
    int GetBackground() const noexcept { return background; }
    float GetCrossFade() const noexcept { return crossFade; }
    float GetFlashLevel (int pad) const noexcept { return flash[(size_t) pad]; }
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }
    VXDMiniDrumView& GetStrip (int drum) noexcept { return *strips[(size_t) drum]; }
    juce::Component& GetColumn (int column) noexcept { return columns[(size_t) column]; }
    NJSwitchButton& GetFoldKey (int key) noexcept { return *foldKeys[(size_t) key]; }
    InstrumentEditView& GetEditView() noexcept { return *editView; }
    StudioLayout::Page GetPage() const noexcept;
    StudioLayout::FoldKeys GetFoldKeys() const noexcept;

    /** One tick of a timer (public so that tests run it without waiting). */
    void TimerTick (int timerId);
    /** The background menu's choice: the parameter and the picture follow. */
    void ChooseBackground (int choice);

    // What the strips ask of the page.
    void InstrumentSelected (int drum, bool on) override;
    void HighlightStrip (int drum, bool on) override;
    void PresetDataChanged (int drum) override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    /** The page's own mouse and, through its relay, its children's. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;

private:
    /** Hands the children's mouse events to the page (its own reach it directly). */
    class MouseRelay : public juce::MouseListener
    {
    public:
        explicit MouseRelay (VXDStudioView& owner) : page (owner) {}
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void mouseMove (const juce::MouseEvent& event) override;

    private:
        VXDStudioView& page;
    };

    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override { TimerTick (timerId); }
    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void HandleNote (int note, bool on) override;

    void PageMouseDown (const juce::MouseEvent& event);
    void PageMouseUp();
    void PageMouseMove (const juce::MouseEvent& event);
    void Fold (int key, bool open);
    void StartFlash (int pad, float level);
    void LoadPictures();
    const juce::Image* LayoutPicture (int forLayout) const;
    void PaintBackgroundPicture (juce::Graphics& g, const juce::Image& picture, float opacity) const;
    void PaintTechnoBox (juce::Graphics& g) const;
    void PaintFlashes (juce::Graphics& g);
    int SelectedDrumParameter() const;
    float Read (int id) const;

    ContentServices services;
    NJGuiInterface* gui;
    NorvellPreset* kitPreset = nullptr;
    std::array<juce::Component, StudioLayout::columnCount> columns;
    std::array<std::unique_ptr<VXDMiniDrumView>, StudioLayout::drumCount> strips;
    std::unique_ptr<InstrumentEditView> editView;
    std::array<std::unique_ptr<NJSwitchButton>, StudioLayout::foldKeyCount> foldKeys;
    juce::ComponentAnimator animator;
    MouseRelay mouseRelay { *this };

    int layout = 0;
    int fadeFromLayout = 0;
    int selectedDrum = 0;
    bool upperHalf = false;
    bool allInstruments = false;
    int background = classicDrums;
    float crossFade = -1.0f;
    std::array<float, StudioLayout::drumCount> flash {};
    int pressedPad = -1;
    bool fifthSkinShown = false;
    bool stripsMade = false;

    std::array<juce::Image, 3> layout0Pictures, layout1Pictures;
    juce::Image technoPads, fifthSkinPicture;
    std::vector<NJListenerRegistration> registrations;
};

} // namespace NORVELL_VEXEL
