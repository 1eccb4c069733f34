/*
 * Declares the track list as one component that is also the listener for its rows, parameters, GUI
 * messages and MIDI notes. The callbacks share two pieces of state: the preset last shown, which
 * lets a refresh be repeated without an argument, and a flag that stops a refresh from starting
 * inside another. The view owns its rows, while the objects passed to the constructor are held as
 * plain pointers.
 */
#pragma once

#include "VXDSequencerTrack.h"
#include "VXDSequencerTrackListener.h"

#include "VXD/commands/NJGuiMessageListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"
#include "VXD/gui/widgets/VXDMuteSoloButtonHandlerOwner.h"

#include "controller/NorvellMidiManagerListener.h"

#include <array>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPresetFilterManager;
class VXDPresetManager;
class VXDSequencerToolBar;

/** The sequencer page's list of the 16 track rows, stacked 5 pixels apart;
    it grows with every expanded row. It follows the selected drum, re-reads
    the rows' steps while notes are recorded, and gives a row dragged out of
    the editor as a MIDI file of that track. */
class VXDTracksView : public VXDMuteSoloButtonHandlerOwner,
                      public juce::Component,
                      public VXDSequencerTrackListener,
                      public NJParameterListener,
                      public NorvellMidiManagerListener,
                      public juce::DragAndDropContainer,
                      public NJGuiMessageListener
{
public:
    // Both ends are inclusive: 75 - 60 + 1 = 16 notes, one for each row.
    static constexpr int firstRecordedNote = 60;
    static constexpr int lastRecordedNote = 75;

    VXDTracksView (NJGuiInterface* gui, VXDTimer* blinkTimer, int value, VXDPatternRecallInfoReader* reader, VXDPresetManager* presetManager,
                   VXDSequencerToolBar* toolBar, VXDPresetFilterManager* filterManager, VXDUIEventManager* eventManager);
    ~VXDTracksView() override;

    // Message thread only. A call made while a refresh is running returns without effect.
    void SetKitPreset (NorvellPreset* preset);
    void OpenLane (int track, int lane);
    void ShowLaneEnabled (int track, int lane, bool on);

    // Clamps instead of failing: -1 gives row 0 and 20 gives row 15, so the reference names an
    // existing row once the constructor has filled the array.
    VXDSequencerTrack& GetRow (int track) noexcept { return *rows[(size_t) juce::jlimit (0, 15, track)]; }
    int CountExpandedRows() const;
    NorvellPreset* GetKitPreset() const noexcept { return kitPreset; }

    void TrackSizeChanged() override;
    void parameterChanged (int id, float value) override;
    void guiMessageReceived (int type, NJGuiMessage* message) override;
    void HandleNote (int note, bool on) override;

    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details, juce::StringArray& files,
                                                bool& canMoveFiles) override;

    void resized() override;

private:
    NorvellPreset* CurrentProject() const;

    // Not owned: the destructor deletes none of these pointers. The code checks gui and
    // filterManager for null before using them.
    NJGuiInterface* gui;
    VXDPatternRecallInfoReader* reader;
    VXDPresetManager* presetManager;
    VXDSequencerToolBar* toolBar;
    VXDPresetFilterManager* filterManager;
    // The last preset given to SetKitPreset(), null until then; not owned.
    NorvellPreset* kitPreset = nullptr;
    std::array<std::unique_ptr<VXDSequencerTrack>, 16> rows;
    ViewRegistrations registrations;
    bool refreshing = false;
};

} // namespace NORVELL_VEXEL
