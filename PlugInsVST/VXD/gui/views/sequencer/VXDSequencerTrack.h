#pragma once

#include "VXDEnableMotionButton.h"
#include "VXDPlusMinusButton.h"
#include "VXDSequencerGraphComponent.h"
#include "VXDSequencerTrackListener.h"
#include "VXDTrackStepComp.h"

#include "VXD/gui/views/common/VXDTransparentButton.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/NJSwitchButton.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandler.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPresetFilterManager;

/** One drum track of the sequencer page. Collapsed: its step row, number
    and name, solo and mute and the "+" key. Expanded (the "+" key, or a lane
    request of the selected drum's track): the lane editor on one lane, the
    lane menu, the lane's and all lanes' switches and the five lane tools.
    Expanding a row selects its drum; selecting another drum closes it. The
    right-click menu empties the track or its automations; dragging the row
    onto another copies or (with Ctrl) swaps the tracks' sequences. */
class VXDSequencerTrack : public VXDMuteSoloButtonHandler, public juce::Button::Listener, public juce::DragAndDropTarget
{
public:
    static constexpr const char* dragDescription = "SEQTrackDrag";
    static constexpr int copyMode = 2;
    static constexpr int swapMode = 3;

    enum MenuItem
    {
        emptyTrack = 2,
        emptyAllAutomations = 3,
        emptyCurrentAutomation = 4
    };

    /** A label that acts as the row itself under the mouse. */
    class TrackLabel : public juce::Label
    {
    public:
        TrackLabel (const juce::String& name, const juce::String& text);
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
    };

    VXDSequencerTrack (NJGuiInterface* gui, int track, VXDSequencerTrackListener* list, VXDTimer* blinkTimer, int value,
                       VXDPatternRecallInfoReader* reader, VXDPresetFilterManager* filterManager, VXDUIEventManager* eventManager);
    ~VXDSequencerTrack() override;

    void SetKitPreset (NorvellPreset* preset);
    void SetSelected (bool on);
    void SelectLane (int lane);
    void SetExpanded (bool on, bool notify);
    void SelectTool (int tool, bool notify);
    void ShowLaneEnabled (int lane, bool on);
    void RefreshSteps() { stepRow->RefreshSteps(); }
    void ShowLaneMenu();

    int GetTrack() const noexcept { return track; }
    int GetLane() const noexcept { return lane; }
    bool IsExpanded() const noexcept { return expanded; }
    bool IsSelected() const noexcept { return selected; }
    bool IsDragOver() const noexcept { return dragOver; }
    int GetDragMode() const noexcept { return dragMode; }
    juce::Image GetBackgroundImage() const;
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }

    VXDTrackStepComp& GetStepRow() noexcept { return *stepRow; }
    VXDSequencerGraphComponent& GetLaneEditor() noexcept { return *laneEditor; }
    VXDPlusMinusButton& GetExpandButton() noexcept { return *expandButton; }
    VXDEnableMotionButton& GetAllButton() noexcept { return *allButton; }
    VXDEnableMotionButton& GetLaneEnableButton() noexcept { return *laneEnableButton; }
    VXDTransparentButton& GetLaneMenuButton() noexcept { return *laneMenuButton; }
    NJSwitchButton& GetToolButton (int tool) noexcept { return *toolButtons[(size_t) juce::jlimit (0, 4, tool)]; }
    TrackLabel& GetNameLabel() noexcept { return *nameLabel; }
    TrackLabel& GetNumberLabel() noexcept { return *numberLabel; }

    void buttonClicked (juce::Button*) override;
    void parameterChanged (int id, float value) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return false; }

private:
    int LaneEnableId (int l) const noexcept;
    bool IsLaneEnabled (int l) const;
    bool AnyLaneEnabled() const;
    int SelectedDrum() const;
    void ShowPopupMenu();
    static const VXDSequencerTrack* SourceOf (const SourceDetails& details);

    NJGuiInterface* gui;
    int track;
    VXDSequencerTrackListener* list;
    VXDPatternRecallInfoReader* reader;
    NorvellPreset* kitPreset = nullptr;
    int lane = 38;
    bool expanded = false, selected = false, mouseOver = false, dragOver = false, dragStarted = false;
    int dragMode = copyMode;

    std::unique_ptr<VXDTrackStepComp> stepRow;
    std::unique_ptr<VXDPlusMinusButton> expandButton;
    std::unique_ptr<VXDEnableMotionButton> allButton;
    std::unique_ptr<juce::Label> allLabel;
    std::unique_ptr<TrackLabel> nameLabel, numberLabel;
    std::unique_ptr<VXDSequencerGraphComponent> laneEditor;
    std::unique_ptr<VXDEnableMotionButton> laneEnableButton;
    std::unique_ptr<VXDTransparentButton> laneMenuButton;
    std::array<std::unique_ptr<NJSwitchButton>, 5> toolButtons;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
