/*
 * Runs the list of track rows and funnels what can change it into one refresh. A new selected
 * drum, a lane graph message or a row's size change ends in SetKitPreset(), which hands the preset
 * to the rows, marks the selected one, sets the list's height and restacks them in resized().
 * Recorded notes take a shorter path and re-read the steps of a single row. A row dragged out of
 * the window is exported as a MIDI file on demand.
 */
#include "VXDTracksView.h"

#include "SequencerPageLayout.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/PatternFileHelper.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include "controller/NorvellMidiManager.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

VXDTracksView::VXDTracksView (NJGuiInterface* g, VXDTimer* timer, int value, VXDPatternRecallInfoReader* r, VXDPresetManager* presets,
                              VXDSequencerToolBar* bar, VXDPresetFilterManager* filters, VXDUIEventManager* manager)
    : VXDMuteSoloButtonHandlerOwner (g), gui (g), reader (r), presetManager (presets), toolBar (bar), filterManager (filters)
{
    // Rows are added hidden and become visible in resized(), once they have bounds. Each is also
    // the mute and solo handler of its own track number.
    for (int t = 0; t < SequencerPageLayout::trackCount; ++t)
    {
        rows[(size_t) t] = std::make_unique<VXDSequencerTrack> (gui, t, this, timer, value, reader, filterManager, manager);
        addChildComponent (*rows[(size_t) t]);
        SetHandler (t, rows[(size_t) t].get());
    }
    registrations.Parameter (gui, P::selectedDrum, this);
    registrations.GuiMessage (gui, NJGuiMessageType::laneGraphChanged, this);
    if (gui != nullptr)
        if (NorvellMidiManager* midi = gui->GetMidiManager())
            for (int note = firstRecordedNote; note <= lastRecordedNote; ++note)
                midi->AddNoteListener (this, note);
}

VXDTracksView::~VXDTracksView()
{
    // Mirrors the constructor's note range. The body runs before the members are destroyed, so the
    // listeners are removed while the rows that HandleNote() uses still exist.
    if (gui != nullptr)
        if (NorvellMidiManager* midi = gui->GetMidiManager())
            for (int note = firstRecordedNote; note <= lastRecordedNote; ++note)
                midi->RemoveNoteListener (this, note);
    registrations.Clear();
}

NorvellPreset* VXDTracksView::CurrentProject() const { return filterManager != nullptr ? filterManager->GetCurrentPreset() : nullptr; }

int VXDTracksView::CountExpandedRows() const
{
    int expanded = 0;
    for (const auto& row : rows)
        expanded += row->IsExpanded() ? 1 : 0;
    return expanded;
}

void VXDTracksView::SetKitPreset (NorvellPreset* preset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // A row's size change during the refresh asks for the same refresh again.
    if (refreshing)
        return;
    // Resets the flag on leaving the scope, so the next refresh is not locked out.
    const juce::ScopedValueSetter<bool> guard (refreshing, true);
    kitPreset = preset;
    UpdateMuteSoloButtons (0);
    // Without an interface the value is -1, which equals no track index, so no row is marked
    // selected.
    const int selected = gui != nullptr ? VXDAutomationLanes::SelectedDrumFromValue (gui->GetParameter (P::selectedDrum)) : -1;
    for (int t = 0; t < SequencerPageLayout::trackCount; ++t)
    {
        rows[(size_t) t]->SetKitPreset (preset);
        rows[(size_t) t]->SetSelected (t == selected);
    }
    // setSize() calls resized() only when the size really changes. The explicit call restacks the
    // rows also when the total stays the same, as when one row opens and another closes.
    setSize (getWidth(), SequencerPageLayout::ListHeight (CountExpandedRows()));
    resized();
}

void VXDTracksView::OpenLane (int track, int lane)
{
    VXDSequencerTrack& row = GetRow (track);
    row.SelectLane (lane);
    row.SetExpanded (true, true);
}

void VXDTracksView::ShowLaneEnabled (int track, int lane, bool on) { GetRow (track).ShowLaneEnabled (lane, on); }

void VXDTracksView::TrackSizeChanged() { SetKitPreset (kitPreset); }

void VXDTracksView::parameterChanged (int id, float)
{
    // Moves the list on to the current project's preset; with no project the rows keep what they
    // show. The lane graph message below instead reuses the stored preset.
    if (id == P::selectedDrum && CurrentProject() != nullptr)
        SetKitPreset (CurrentProject());
}

void VXDTracksView::guiMessageReceived (int type, NJGuiMessage*)
{
    if (type == NJGuiMessageType::laneGraphChanged)
        SetKitPreset (kitPreset);
}

void VXDTracksView::HandleNote (int note, bool)
{
    // Any value other than exactly 0 counts as recording. Note-on and note-off are treated alike,
    // as the flag is ignored.
    if (gui == nullptr || gui->GetParameter (P::record) == 0.0f)
        return;
    // A recorded note shows at once on its track: pads 1 to 8 and, with the second pad bank, 9 to 16.
    if (note >= firstRecordedNote && note <= lastRecordedNote)
        GetRow (note - firstRecordedNote).RefreshSteps();
}

bool VXDTracksView::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details, juce::StringArray& files,
                                                          bool& canMoveFiles)
{
    for (const auto& row : rows)
    {
        // The row is found by component identity, so a drag begun by some other component falls
        // through to false and offers no files.
        if (details.sourceComponent.get() != row.get())
            continue;
        NorvellPreset* project = CurrentProject();
        const juce::String path =
            PatternFileHelper (gui, reader).ExportTrackAsMidi ({}, project != nullptr ? project->GetName() : juce::String(), row->GetTrack());
        // An empty path means there is no file to offer, so the external drag is declined.
        if (path.isEmpty())
            return false;
        files.add (path);
        // Lets the receiving application move the file instead of copying it.
        canMoveFiles = true;
        return true;
    }
    return false;
}

void VXDTracksView::resized()
{
    int y = 0;
    for (const auto& row : rows)
    {
        // A row keeps the height it has, so an expanded one pushes those below it down. A row not
        // yet laid out has height 0 and starts collapsed.
        const int height = row->getHeight() > 0 ? row->getHeight() : SequencerPageLayout::collapsedRowHeight;
        row->setBounds (0, y, getWidth() - SequencerPageLayout::rowWidthInset, height);
        row->setVisible (true);
        y += height + SequencerPageLayout::rowGap;
    }
}

} // namespace NORVELL_VEXEL
