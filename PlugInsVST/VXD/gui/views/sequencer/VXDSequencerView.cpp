/*
 * Lays out the tool bar above the scrolled track list and moves the list as the selected drum, the
 * shown instrument half or a motion command asks. Parameters and messages arrive through
 * registrations made in the constructor and become viewport positions or calls on the tracks. The
 * step numbers are painted over the children from a cached glyph arrangement. SetKitPreset also
 * serves as a refresh, run again with the stored project when the pattern length changes or
 * stepEdit falls to 0.
 */
#include "VXDSequencerView.h"

#include "SequencerPageLayout.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"
#include "VXD/storage/VXDPresetFilterManager.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int editMotion = 0;
constexpr int switchMotion = 1;
// Counted from 0, so this is the ninth row.
constexpr int secondHalfFirstTrack = 8;
} // namespace

VXDSequencerView::VXDSequencerView (NJGuiInterface* g, VXDTimer* timer, int value, VXDPatternRecallInfoReader* reader,
                                    VXDPresetManager* presets, VXDPresetFilterManager* filters, VXDUIEventManager* manager)
    : gui (g), filterManager (filters), toolBar (g, reader, manager), tracks (g, timer, value, reader, presets, &toolBar, filters, manager)
{
    addAndMakeVisible (toolBar);
    // The false keeps the viewport from deleting tracks, which is a member of this view.
    viewport.setViewedComponent (&tracks, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (SequencerPageLayout::scrollBarThickness);
    addAndMakeVisible (viewport);
    registrations.GuiMessage (gui, NJGuiMessageType::motionParameter, this);
    for (const int id : { P::patternLength, P::stepEdit, P::shownStepPage, P::selectedDrum, P::shownInstrumentHalf })
        registrations.Parameter (gui, id, this);
}

VXDSequencerView::~VXDSequencerView()
{
    registrations.Clear();
    viewport.setViewedComponent (nullptr, false);
}

void VXDSequencerView::SetKitPreset (NorvellPreset* preset)
{
    // project comes from the filter manager, not from the argument; parameterChanged passes it in
    // again later. Without a manager it keeps its value.
    JUCE_ASSERT_MESSAGE_THREAD
    if (filterManager != nullptr)
        project = filterManager->GetCurrentPreset();
    toolBar.SetKitPreset (preset);
    tracks.SetKitPreset (preset);
}

void VXDSequencerView::ScrollToDrum (int track)
{
    // A number outside the rows, such as -1, leaves the list where it is.
    if (track < 0 || track >= SequencerPageLayout::trackCount)
        return;
    const juce::Rectangle<int> row = tracks.GetRow (track).getBounds();
    viewport.setViewPosition (0, SequencerPageLayout::ScrollForDrum (track, row.getY(), row.getHeight(), viewport.getHeight()));
}

void VXDSequencerView::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (type != NJGuiMessageType::motionParameter || message == nullptr || gui == nullptr)
        return;
    // The values are action, parameter id and the state before the switch. A missing action reads
    // as -1, which matches neither branch.
    const int action = message->GetIntOr (0, -1);
    const int parameter = message->GetIntOr (1, -1);
    const bool wasEnabled = message->GetIntOr (2, 0) != 0;
    AutomationLane lane;
    const int selected = VXDAutomationLanes::SelectedDrumFromValue (gui->GetParameter (P::selectedDrum));
    if (! VXDAutomationLanes::GetAutomationLane (parameter, selected, lane))
        return;
    if (action == editMotion)
    {
        viewport.setViewPosition (0, tracks.GetRow (lane.track).getY());
        tracks.OpenLane (lane.track, lane.lane);
    }
    else if (action == switchMotion)
        tracks.ShowLaneEnabled (lane.track, lane.lane, ! wasEnabled);
}

void VXDSequencerView::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    switch (id)
    {
        case P::selectedDrum: ScrollToDrum (VXDAutomationLanes::SelectedDrumFromValue (value)); break;
        case P::shownInstrumentHalf:
            viewport.setViewPosition (0, value == 0.0f ? 0 : tracks.GetRow (secondHalfFirstTrack).getY());
            break;
        case P::shownStepPage: repaint(); break;
        case P::stepEdit:
            if (value == 0.0f)
                SetKitPreset (project);
            break;
        case P::patternLength: SetKitPreset (project); break;
        default: break;
    }
}

// Limited to 0 to 3, which leaves -1 free to mark the cached numbers as out of date.
int VXDSequencerView::ShownPage() const { return gui != nullptr ? juce::jlimit (0, 3, (int) gui->GetParameter (P::shownStepPage)) : 0; }

void VXDSequencerView::paintOverChildren (juce::Graphics& g)
{
    const int page = ShownPage();
    if (page != numbersPage)
    {
        numbersPage = page;
        numbers.clear();
        const juce::Font font = WidgetFonts::Plain (10.0f);
        for (int i = 0; i < 16; ++i)
        {
            const auto box = SequencerPageLayout::StepNumberBox (i, toolBar.getBottom()).toFloat();
            // Numbers run on from page to page: page 2, box 5 gives 2 * 16 + 1 + 5 = 38.
            numbers.addFittedText (font, juce::String (page * 16 + 1 + i), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                   juce::Justification::centred, 1);
        }
    }
    g.setColour (ViewColours::Find (*this, ViewColours::paleTextColourId));
    numbers.draw (g);
}

void VXDSequencerView::resized()
{
    // Placed first, because the viewport and the number boxes depend on its bottom edge.
    toolBar.setTopLeftPosition (SequencerPageLayout::toolBarX, SequencerPageLayout::toolBarY);
    viewport.setBounds (SequencerPageLayout::Viewport (getWidth(), toolBar.getBottom()));
    // A height the list already has is kept; the viewport's serves only until then.
    tracks.setSize (viewport.getWidth() - SequencerPageLayout::scrollBarThickness,
                    tracks.getHeight() > 0 ? tracks.getHeight() : viewport.getHeight());
    // Forces a new layout of the numbers, whose boxes may have moved although the page is the
    // same.
    numbersPage = -1;
}

} // namespace NORVELL_VEXEL
