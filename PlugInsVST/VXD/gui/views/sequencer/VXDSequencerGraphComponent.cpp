/*
 * Edits and draws one automation lane of a track. The array display is the working copy that paint
 * and the value bubble read: Refresh fills it from the stored pattern, and tool strokes change it
 * along with the pattern through Apply and WriteLaneValue. The offset tool differs, as its drag
 * changes only the copy and the pattern is written on release. SetLane sets the slot layout on
 * which all the slot arithmetic rests. One timer serves both the delay before the bubble and the
 * time it stays up.
 */
#include "VXDSequencerGraphComponent.h"

#include "LaneGeometry.h"
#include "LaneValueText.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDPatternAction.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/EditorPreferenceKeys.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/common/LaneNames.h"
#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

namespace
{
constexpr int noBank = 255;
} // namespace

VXDSequencerGraphComponent::VXDSequencerGraphComponent (NJGuiInterface* g, int t, VXDTimer* timer, int value,
                                                        VXDPatternRecallInfoReader* r, VXDUIEventManager* manager,
                                                        VXDPresetFilterManager* filters)
    : VXDSeqMouseEditableComponent (g, t, timer, value, r, manager), now ([] { return juce::Time::getMillisecondCounter(); }),
      filterManager (filters)
{
    // The array has no initial values of its own, and Refresh compares with it or may return
    // before filling it.
    display.fill (LaneTable::unset);
    registrations.GuiMessage (gui, NJGuiMessageType::refresh, this);
    for (const int id : { P::laneTool, P::assignableKnob1Mode + (int) track, P::shownStepPage, P::currentPattern })
        registrations.Parameter (gui, id, this);
    Refresh();
}

VXDSequencerGraphComponent::~VXDSequencerGraphComponent()
{
    // Ends the timer and the listener callbacks while the members they use still exist.
    stopTimer();
    hostRegistration.Reset();
    registrations.Clear();
}

int VXDSequencerGraphComponent::GeneratorKind() const
{
    return gui != nullptr ? (int) gui->GetParameter (P::assignableKnob1Mode + track) : 0;
}

int VXDSequencerGraphComponent::GetDisplayKind() const { return LaneTable::GetDisplayKind (lane, GeneratorKind()); }

void VXDSequencerGraphComponent::SetLane (int newLane)
{
    // The layout flags and slot count follow from the lane and have to be set before Refresh,
    // which divides by slotsPerStep.
    lane = newLane;
    pitchLayout = LaneTable::UsesPitchLayout (lane, GeneratorKind());
    bipolar = pitchLayout || lane == LaneTable::stepPositionLane || lane == LaneTable::panLane;
    slotsPerStep = LaneTable::SlotsPerStep (lane);
    const int newHost = LaneTable::HostParameter (lane, track);
    // The listener is exchanged only when the parameter really changes. A negative id means that
    // the lane has no host parameter, and then none is registered.
    if (newHost != hostParameter)
    {
        hostRegistration.Reset();
        hostParameter = newHost;
        if (hostParameter >= 0)
            hostRegistration = NJListenerRegistration::Parameter (gui, hostParameter, this);
    }
    Refresh();
}

void VXDSequencerGraphComponent::Refresh()
{
    // Each early return leaves the last display standing rather than clearing it.
    if (gui == nullptr || reader == nullptr)
        return;
    const int bank = CurrentBank();
    if (bank == noBank)
        return;
    const int pattern = CurrentPattern();
    if (! IsInsideStore (bank, pattern))
        return;
    const int page = CurrentPage();
    bool changed = false;
    for (int i = 0; i < 16 * slotsPerStep; ++i)
    {
        // With four slots per step on page 2, slot 37 is step 2 * 16 + 9 = 41, sub-step 1.
        const int step = page * 16 + i / slotsPerStep;
        const float value = LaneTable::IsLane (lane)
                              ? reader->GetLaneValue ((uint8_t) lane, (uint8_t) bank, (uint8_t) pattern, track, (uint8_t) step,
                                                      (uint8_t) (i % slotsPerStep))
                              : LaneTable::unset;
        changed = changed || display[(size_t) i] != value;
        display[(size_t) i] = value;
    }
    // Clears what a lane with more slots may have left behind: with one slot per step, that is
    // slots 16 to 63.
    for (int i = 16 * slotsPerStep; i < 64; ++i)
        display[(size_t) i] = LaneTable::unset;
    if (changed)
        repaint();
}

void VXDSequencerGraphComponent::WriteLaneValue (int step, int subStep, float value, bool erase)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui == nullptr || reader == nullptr || eventManager == nullptr || ! LaneTable::IsLane (lane) || step < 0 || step > 63)
        return;
    const int bank = CurrentBank(), pattern = CurrentPattern();
    if (! IsInsideStore (bank, pattern))
        return;
    // An erase ignores the value passed in and writes the lane's own erased value.
    if (erase)
        value = LaneTable::ErasedValue (lane);
    const auto b = (uint8_t) bank, p = (uint8_t) pattern, s = (uint8_t) step;
    uint32_t oldValue = 0, newValue = 0;
    const int sub = slotsPerStep == 1 ? 0 : juce::jlimit (0, 3, subStep);
    // The old value is read in the form the action stores: a plain integer for repeat, position
    // and velocity, the bits of a float for the other lanes. Undo depends on the old and new
    // values having the same form.
    switch (lane)
    {
        case LaneTable::repeatLane: oldValue = reader->GetStepRepeat (b, p, s, track); break;
        case LaneTable::stepPositionLane: oldValue = reader->GetStepShift (b, p, s, track); break;
        case LaneTable::velocityLane: oldValue = reader->GetStepVelocity (b, p, s, track); break;
        default: oldValue = VXDPatternAction::FloatBits (reader->GetLaneValue ((uint8_t) lane, b, p, track, s, (uint8_t) sub)); break;
    }
    newValue = LaneTable::IsByteLane (lane) ? LaneTable::ToByte (lane, value) : VXDPatternAction::FloatBits (value);
    const int type = LaneTable::ActionType (lane);
    // The undo manager carries out the action at once and takes ownership of it, so it must not be
    // deleted here. Without an undo manager, nothing is written.
    if (juce::UndoManager* undo = gui->GetUndoManager())
        undo->perform (new VXDPatternAction (type, bank, pattern, step, track, newValue, oldValue, *reader, *eventManager, sub));
    if (type == VXDPatternAction::trig)
        ViewMessages::Send (gui, NJGuiMessageType::refresh, { track }, false);
}

void VXDSequencerGraphComponent::Apply (const std::vector<LaneToolPlan::Write>& writes, bool erase)
{
    const int page = CurrentPage();
    for (const LaneToolPlan::Write& w : writes)
    {
        // A tool may plan slots beyond the shown page; they are dropped so that they neither
        // overrun the display nor land on another page's steps.
        if (w.slot < 0 || w.slot >= 16 * slotsPerStep)
            continue;
        // The copy is updated directly, so the next paint shows the stroke without a Refresh.
        display[(size_t) w.slot] = erase ? LaneTable::ErasedValue (lane) : w.value;
        WriteLaneValue (page * 16 + w.slot / slotsPerStep, w.slot % slotsPerStep, w.value, erase);
    }
}

void VXDSequencerGraphComponent::ApplyOffset (int y)
{
    if (gui == nullptr || reader == nullptr)
        return;
    const int bank = CurrentBank(), pattern = CurrentPattern();
    if (! IsInsideStore (bank, pattern) || ! LaneTable::IsLane (lane))
        return;
    // One function serves the three phases of an offset gesture, told apart by editing and
    // dragged. The press, or a drag with no offset active yet, captures the starting values.
    if (editing && (! dragged || ! offset.IsActive()))
    {
        // This setting decides whether the offset covers the whole pattern or just the shown page.
        const bool wholePattern = gui->GetParameter (P::automationToolRange) != 0.0f;
        offset.Begin (y, slotsPerStep, wholePattern, CurrentPage(), lane == LaneTable::velocityLane, [&] (int step, int sub) {
            return reader->GetLaneValue ((uint8_t) lane, (uint8_t) bank, (uint8_t) pattern, track, (uint8_t) step, (uint8_t) sub);
        });
        return;
    }
    if (editing && dragged)
    {
        // While dragging, only the display moves; the pattern stays as it was until the release.
        offset.Drag (y, getHeight(), [this] (int slot, float value) { display[(size_t) slot] = value; });
        repaint();
        return;
    }
    // Reached once mouseUp has cleared editing: the final values are now written to the pattern.
    offset.Finish ([&] (int step, int sub, float value) {
        // Values the drag left where they were need no edit of their own.
        const float stored = reader->GetLaneValue ((uint8_t) lane, (uint8_t) bank, (uint8_t) pattern, track, (uint8_t) step, (uint8_t) sub);
        // Byte lanes are compared after conversion, since two floats that give the same byte would
        // store the same value.
        if (LaneTable::IsByteLane (lane) ? LaneTable::ToByte (lane, stored) != LaneTable::ToByte (lane, value) : stored != value)
            WriteLaneValue (step, sub, value, false);
    });
}

bool VXDSequencerGraphComponent::EditAt (int x, int y, const juce::MouseEvent& event)
{
    const int operation = LaneToolPlan::OperationOf (tool, event.mods);
    if (operation == LaneToolPlan::offset)
    {
        offsetGesture = true;
        ApplyOffset (y);
    }
    const LaneGeometry::SlotValue at = LaneGeometry::MouseToValue (x, y, getWidth(), getHeight(), slotsPerStep, pitchLayout);
    // A move that stays on the same slot and value has nothing new to write, so it adds no action
    // to the undo transaction.
    if (at.slot == bubbleSlot && at.value == bubbleValue)
        return false;
    ShowValueTip (at.slot, at.value);
    // Line and eraser work on the span from the press to the mouse, which may lie on either side
    // of the press, hence the ordering. The pen takes only the slot under the mouse.
    const LaneToolPlan::Range range = LaneToolPlan::Order (pressSlot, pressSlotValue, at.slot, at.value);
    switch (operation)
    {
        case LaneToolPlan::pen: Apply (LaneToolPlan::SetRange (at.slot, at.slot, at.value, slotsPerStep, perSubStep), false); break;
        case LaneToolPlan::line:
            Apply (LaneToolPlan::DrawLine (range.lower, range.upper, range.lowerValue, range.upperValue, slotsPerStep, perSubStep), false);
            break;
        case LaneToolPlan::eraser:
            Apply (LaneToolPlan::SetRange (range.lower, range.upper, LaneTable::ErasedValue (lane), slotsPerStep, perSubStep), true);
            break;
        default: break;
    }
    return true;
}

void VXDSequencerGraphComponent::mouseDown (const juce::MouseEvent& event)
{
    JUCE_ASSERT_MESSAGE_THREAD
    editing = true;
    dragged = false;
    offsetGesture = false;
    perSubStep = event.mods.isCtrlDown();
    const LaneGeometry::SlotValue at = LaneGeometry::MouseToValue ((int) event.position.x, (int) event.position.y, getWidth(),
                                                                   getHeight(), slotsPerStep, pitchLayout);
    pressSlot = at.slot;
    pressSlotValue = at.value;
    // The bubble of a hover says nothing of the press: its first edit always writes.
    bubbleSlot = -1;
    bubbleValue = LaneTable::unset;
    BeginTransaction (automationEditName);
    if (EditAt ((int) event.position.x, (int) event.position.y, event))
        repaint();
}

void VXDSequencerGraphComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Read again at each move, so pressing or releasing Ctrl in mid-gesture takes effect. It has
    // to be set before the base class calls EditAt.
    perSubStep = event.mods.isCtrlDown();
    VXDSeqMouseEditableComponent::mouseDrag (event);
}

void VXDSequencerGraphComponent::mouseUp (const juce::MouseEvent& event)
{
    const bool wasEditing = editing;
    stroke.End();
    // Has to be cleared before ApplyOffset below, which would otherwise treat the release as one
    // more press or drag and never write the offset.
    editing = false;
    dragged = false;
    if (! wasEditing)
        return;
    if (offsetGesture)
    {
        ApplyOffset ((int) event.position.y);
        offsetGesture = false;
        // Reloads the display from the pattern, replacing the preview values of the drag with what
        // was stored.
        Refresh();
    }
    ViewMessages::Send (gui, NJGuiMessageType::laneGraphChanged, { track }, false);
}

void VXDSequencerGraphComponent::mouseMove (const juce::MouseEvent& event)
{
    if (gui == nullptr || gui->GetPreferenceString (EditorPreferenceKeys::showPopupOnOver, EditorPreferenceKeys::yes) != EditorPreferenceKeys::yes)
        return;
    const LaneGeometry::SlotValue at = LaneGeometry::MouseToValue ((int) event.position.x, (int) event.position.y, getWidth(),
                                                                   getHeight(), slotsPerStep, pitchLayout);
    const float shown = display[(size_t) at.slot];
    // Starting the bubble again at each mouse move would restart its delay, so it is done only
    // when the slot or value changes.
    if (at.slot != bubbleSlot || shown != bubbleValue)
        ShowValueTip (at.slot, shown);
}

void VXDSequencerGraphComponent::mouseExit (const juce::MouseEvent&) { HideValueTip(); }

// Starts the wait over: the timer ticks every 10 ms and BubbleTick checks the clock until the
// preferred delay has passed.
void VXDSequencerGraphComponent::ShowValueTip (int slot, float value)
{
    bubbleSlot = slot;
    bubbleValue = value;
    bubblePending = true;
    bubbleChangedAt = now();
    bubbleDelayMs = gui != nullptr ? gui->GetPreferenceInt (EditorPreferenceKeys::popupDelayTime, defaultBubbleDelayMs) : defaultBubbleDelayMs;
    startTimer (bubbleTickMs);
}

void VXDSequencerGraphComponent::HideValueTip()
{
    if (gui != nullptr)
        gui->HideTextBubble();
    bubblePending = false;
    // Forgetting the slot makes the next hover count as a change, even over the same bar.
    bubbleSlot = -1;
    bubbleValue = LaneTable::unset;
    stopTimer();
}

void VXDSequencerGraphComponent::BubbleTick()
{
    // Nothing pending means that the bubble has had its second on screen, so this tick hides it
    // and ends the timer.
    if (! bubblePending)
    {
        if (gui != nullptr)
            gui->HideTextBubble();
        stopTimer();
        return;
    }
    // The unsigned subtraction survives the wrap of the millisecond counter: from 4294967290 to 4
    // is still 10 ms.
    if ((int) (now() - bubbleChangedAt) < bubbleDelayMs)
        return;
    if (gui != nullptr)
        gui->ShowTextBubble (GetValueText (bubbleSlot, bubbleValue), this);
    // Restarts the same timer at 1000 ms; with pending off, the next tick takes the hiding branch
    // above.
    bubblePending = false;
    startTimer (bubbleShownMs);
}

juce::String VXDSequencerGraphComponent::GetValueText (int slot, float value) const
{
    LaneValueText::Input input;
    input.track = track;
    input.lane = lane;
    input.slot = slot;
    input.value = value;
    input.drumKind = LaneNames::DrumKind (track, kitPreset);
    input.laneName = LaneNames::Get (lane, track, kitPreset, gui);
    // The host parameter is asked for its text only if the lane's value needs it and the lane has
    // such a parameter; otherwise parameterText keeps its default.
    if (LaneValueText::NeedsParameterText (lane, value) && gui != nullptr && hostParameter >= 0)
        input.parameterText = gui->GetParameterValueText (hostParameter, value);
    return LaneValueText::Make (input);
}

void VXDSequencerGraphComponent::paint (juce::Graphics& g)
{
    g.setColour (ViewColours::Find (*this, ViewColours::laneBarColourId));
    const auto kind = (LaneTable::DisplayKind) GetDisplayKind();
    for (int i = 0; i < 16 * slotsPerStep; ++i)
    {
        float& v = display[(size_t) i];
        if (! LaneGeometry::IsShown (v))
        {
            // Painting also changes the data: a value that is not shown becomes unset, and the
            // hover bubble then reads it as unset.
            v = LaneTable::unset;
            continue;
        }
        const juce::Rectangle<int> bar = LaneGeometry::BarOf (i, v, kind, getHeight(), slotsPerStep);
        if (! bar.isEmpty())
            g.fillRect (bar);
    }
}

void VXDSequencerGraphComponent::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (id == P::shownStepPage || id == P::currentPattern || id == hostParameter)
    {
        Refresh();
        return;
    }
    if (id == P::laneTool)
    {
        Refresh();
        // The limit keeps the tool within the five that exist, 0 to 4.
        tool = juce::jlimit (0, 4, (int) value);
        return;
    }
    if (id == P::assignableKnob1Mode + track)
    {
        Refresh();
        // This lane's layout depends on the generator kind, so SetLane runs again with the same
        // lane to work out the layout and the host parameter anew.
        if (lane == LaneTable::instrumentParameterLane)
            SetLane (LaneTable::instrumentParameterLane);
    }
}

void VXDSequencerGraphComponent::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (type != NJGuiMessageType::refresh || message == nullptr)
        return;
    // The first argument names the track to refresh; the message WriteLaneValue sends after a trig
    // edit carries this track's number and passes the test below.
    const int target = message->GetIntOr (0, -1);
    if (target == track || target == NJGuiMessageType::allTracks)
        Refresh();
}

} // namespace NORVELL_VEXEL
