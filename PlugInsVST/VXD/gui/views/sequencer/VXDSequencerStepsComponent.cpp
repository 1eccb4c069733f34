/*
 * Shows sixteen steps of one track as a row of buttons and turns presses on them into edits of the
 * current pattern. A press runs through EditAt to ToggleStep, which gathers parameters and stored
 * values, lets StepToggleRule::Decide judge them, and then sets a parameter or performs an
 * undoable action. Changes come back through RefreshSteps, which reads the store again and sets
 * the buttons' states. RefreshSteps also keeps `page`, the page last drawn; the play highlight and
 * the row numbers count from it, so it must run after a page change.
 */
#include "VXDSequencerStepsComponent.h"

#include "PatternFileDrop.h"
#include "StepButtonStates.h"
#include "StepGrid.h"
#include "StepToggleRule.h"
#include "VXDPatternViewSeqStepButton.h"

#include "VXD/commands/NJGuiMessage.h"
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/VXDPatternAction.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/shell/PatternFileHelper.h"
#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/views/common/ViewMessages.h"
#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/parameters/VXDAutomationLanes.h"

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

VXDSequencerStepsComponent::VXDSequencerStepsComponent (NJGuiInterface* g, int t, VXDTimer* timer, int value,
                                                        VXDPatternRecallInfoReader* r, VXDUIEventManager* manager, int hardwareFlag,
                                                        int smallModelFlag, ButtonFactory factory)
    : VXDSeqMouseEditableComponent (g, t, timer, value, r, manager), hardware (hardwareFlag), smallModel (smallModelFlag)
{
    for (int i = 0; i < StepGrid::columnCount; ++i)
    {
        // The factory may be empty or may return null for a column; both fall back to the standard
        // button, because GetButton dereferences its entry without a test.
        buttons[(size_t) i] = factory ? factory (i) : nullptr;
        if (buttons[(size_t) i] == nullptr)
            buttons[(size_t) i] = std::make_unique<VXDPatternViewSeqStepButton> (gui, i);
        addAndMakeVisible (*buttons[(size_t) i]);
    }
    // While this constructor runs, virtual calls reach this class's own versions, so a derived row
    // that overrides the captions has to set them in its own constructor.
    if (gui != nullptr)
        SetButtonCaptions ((int) gui->GetParameter (P::controllerModel), (int) gui->GetParameter (P::controllerState));
    LayoutButtons();
    RefreshSteps();
    registrations.GuiMessage (gui, NJGuiMessageType::refresh, this);
    for (const int id : { P::play, P::currentPattern, P::shownStepPage, P::heldSteps, P::playPosition })
        registrations.Parameter (gui, id, this);
    // The controller's model and state feed nothing here but the captions, so a row without the
    // hardware flag does not follow them.
    if (hardware != 0)
        for (const int id : { P::controllerModel, P::controllerState })
            registrations.Parameter (gui, id, this);
}

VXDSequencerStepsComponent::~VXDSequencerStepsComponent()
{
    registrations.Clear();
    // The component keeps a plain pointer to `dropShadow`, a member that is destroyed before the
    // base class, so the pointer is dropped first.
    setComponentEffect (nullptr);
}

void VXDSequencerStepsComponent::LayoutButtons()
{
    for (int i = 0; i < StepGrid::columnCount; ++i)
        buttons[(size_t) i]->setBounds (StepGrid::ButtonBounds (i));
    // No shown page has this number, so the next paint lays the row numbers out again.
    numbersPage = -1;
}

void VXDSequencerStepsComponent::SetButtonCaptions (int, int) {}

bool VXDSequencerStepsComponent::EditAt (int x, int, const juce::MouseEvent&)
{
    const int column = StepGrid::ColumnAt (x);
    const int press = stroke.GetPressColumn();
    // A negative press column means that no stroke has begun, so there is nothing to paint.
    if (press < 0)
        return false;
    // Read before stroke.At takes the new column, so the result tells whether the stroke had no
    // last column when this call began, even if no step is toggled.
    const bool first = stroke.GetLastColumn() < 0;
    if (auto toggle = stroke.At (column, GetButton (press).IsLit(), GetButton (column).IsLit()))
        ToggleStep (toggle->column, toggle->on);
    return first;
}

void VXDSequencerStepsComponent::ToggleStep (int column, bool on)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui == nullptr)
        return;
    // Everything the rule may weigh is collected here first, so Decide needs neither the gui nor
    // the store.
    StepToggleRule::Context context;
    context.track = track;
    context.selectedDrum = VXDAutomationLanes::SelectedDrumFromValue (gui->GetParameter (P::selectedDrum));
    context.padMode = (int) gui->GetParameter (P::shift);
    context.tuneMode = gui->GetParameter (P::tuneMode) != 0.0f;
    context.songMode = gui->GetParameter (P::songMode) != 0.0f;
    context.accentMode = gui->GetParameter (P::accentMode) > 0.0f;
    context.fixedVelocityOn = gui->GetParameter (P::customVelocityOn) != 0.0f;
    context.fixedVelocity = gui->GetParameter (P::customVelocity);
    context.page = CurrentPage();
    const int bank = CurrentBank(), pattern = CurrentPattern();
    const int step = StepGrid::StepOf (column, context.page);
    // Outside banks 0 to 3 and patterns 0 to 15 nothing is read, and the context keeps its initial
    // old values; the step key below can still be sent.
    if (reader != nullptr && IsInsideStore (bank, pattern))
    {
        context.oldVelocity = reader->GetStepVelocity ((uint8_t) bank, (uint8_t) pattern, (uint8_t) step, track);
        context.oldAccent = reader->GetStepAccent ((uint8_t) bank, (uint8_t) pattern, (uint8_t) step, track);
    }
    const StepToggleRule::Edit edit = StepToggleRule::Decide (column, on, context);
    if (edit.stepKey)
    {
        // The engine takes it as the controller's step key; the row follows its echo.
        gui->SetParameter (NJGuiInterface::set, P::heldSteps, (float) column, false, 0, 0);
        return;
    }
    // Only a store edit needs the reader and the event manager, so they are tested after the step
    // key has had its chance.
    if (reader == nullptr || eventManager == nullptr || ! IsInsideStore (bank, pattern))
        return;
    // The undo manager takes ownership of the action, which carries both the old and the new
    // value.
    if (juce::UndoManager* undo = gui->GetUndoManager())
        undo->perform (new VXDPatternAction (edit.actionType, bank, pattern, edit.step, track, edit.newValue, edit.oldValue, *reader,
                                             *eventManager, 0));
    GetButton (column).SetLit (on);
}

void VXDSequencerStepsComponent::RefreshSteps()
{
    if (gui == nullptr)
        return;
    const int bank = CurrentBank(), pattern = CurrentPattern();
    const int shownPage = CurrentPage();
    accentMode = gui->GetParameter (P::accentMode) > 0.0f;
    // Stays all zero when there is no reader or the pattern lies outside the store, so the row is
    // then computed from empty steps and default timing.
    std::array<uint8_t, 16> bytes {};
    const bool inside = reader != nullptr && IsInsideStore (bank, pattern);
    timing = inside ? PatternTiming::Read (*reader, bank, pattern) : PatternTiming();
    if (inside)
        for (int i = 0; i < StepGrid::columnCount; ++i)
        {
            const auto step = (uint8_t) StepGrid::StepOf (i, shownPage);
            bytes[(size_t) i] = accentMode ? reader->GetStepAccent ((uint8_t) bank, (uint8_t) pattern, step, track)
                                           : reader->GetStepVelocity ((uint8_t) bank, (uint8_t) pattern, step, track);
        }
    const StepButtonStates::Row states = StepButtonStates::Compute (shownPage, timing, bytes);
    for (int i = 0; i < StepGrid::columnCount; ++i)
    {
        VXDStepSeqButton& button = GetButton (i);
        button.SetLit (states[(size_t) i].lit);
        // A refresh follows every play position change, so the enabled state is touched and
        // repainted only where it differs.
        if (button.isEnabled() != states[(size_t) i].enabled)
        {
            button.setEnabled (states[(size_t) i].enabled);
            button.repaint();
        }
        button.SetAccentMode (accentMode);
        button.SetBeatMarker (states[(size_t) i].beatMarker);
    }
    // The row numbers are painted by this component, not by the buttons, so a new page needs a
    // repaint here: going from page 1 to page 2 turns 17 to 32 into 33 to 48.
    if (shownPage != page)
    {
        page = shownPage;
        repaint();
    }
}

void VXDSequencerStepsComponent::PostRefresh() { ViewMessages::Send (gui, NJGuiMessageType::refresh, { track }, false); }

void VXDSequencerStepsComponent::SetPlayStep (int step)
{
    // The page parameter may have moved since the last refresh, and the sums below compare against
    // `page`, so it is brought up to date first.
    if (CurrentPage() != page)
        RefreshSteps();
    // Step 37 is on page 2 (37 / 16), column 5 (37 % 16). If the old step is not on the shown
    // page, its highlight may have been left by an earlier page on any button, so the whole row is
    // cleared.
    if (playStep >= 0 && playStep / 16 == page)
        GetButton (playStep % 16).SetHighlighted (false);
    else if (playStep >= 0)
        for (auto& button : buttons)
            button->SetHighlighted (false);
    // Four pages of sixteen steps give 0 to 63; any other value is kept as -1, which means no play
    // step.
    playStep = step >= 0 && step < 64 ? step : -1;
    if (playStep >= 0 && playStep / 16 == page)
        GetButton (playStep % 16).SetHighlighted (true);
}

void VXDSequencerStepsComponent::BlinkTick (int group, bool phase)
{
    // Ticks of other blink groups are ignored, and a play step on another page leaves the row
    // alone.
    if (group == playBlinkGroup && playStep >= 0 && playStep / 16 == page)
        GetButton (playStep % 16).SetHighlighted (phase);
}

void VXDSequencerStepsComponent::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    switch (id)
    {
        case P::playPosition:
            SetPlayStep ((int) value);
            RefreshSteps();
            return;
        case P::currentPattern:
        case P::shownStepPage:
        case P::heldSteps:
            RefreshSteps();
            return;
        case P::controllerState:
            // The callback's own value is used for the parameter that changed, and only the other
            // one is read back from the gui.
            if (gui != nullptr)
                SetButtonCaptions ((int) gui->GetParameter (P::controllerModel), (int) value);
            return;
        case P::controllerModel:
            if (gui != nullptr)
                SetButtonCaptions ((int) value, (int) gui->GetParameter (P::controllerState));
            return;
        default:
            // This id depends on the row's track, which is known only at run time, so it cannot be
            // a case label.
            if (id == P::lanePreview + track)
                RefreshSteps();
            return;
    }
}

void VXDSequencerStepsComponent::guiMessageReceived (int type, NJGuiMessage* message)
{
    if (type != NJGuiMessageType::refresh || message == nullptr)
        return;
    // The first integer names the track to refresh, as PostRefresh sends it.
    const int target = message->GetIntOr (0, -1);
    if (target == track || target == NJGuiMessageType::allTracks)
        RefreshSteps();
}

bool VXDSequencerStepsComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    const auto kind = PatternFileDrop::Classify (files);
    return kind == PatternFileDrop::Kind::midi || kind == PatternFileDrop::Kind::rex;
}

void VXDSequencerStepsComponent::fileDragEnter (const juce::StringArray&, int, int) { setComponentEffect (&dropShadow); }
void VXDSequencerStepsComponent::fileDragExit (const juce::StringArray&) { setComponentEffect (nullptr); }

void VXDSequencerStepsComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // The drop ends the drag, so the shadow is removed here without waiting for fileDragExit.
    setComponentEffect (nullptr);
    switch (PatternFileDrop::Classify (files))
    {
        case PatternFileDrop::Kind::rex: RexFileDropped (juce::File (files[0])); break;
        case PatternFileDrop::Kind::midi: MidiFileDropped (juce::File (files[0])); break;
        // Anything else was refused as the drag came in; dropped all the same, it changes nothing.
        case PatternFileDrop::Kind::refused:
        case PatternFileDrop::Kind::none: break;
    }
}

void VXDSequencerStepsComponent::MidiFileDropped (const juce::File& file)
{
    PatternFileHelper (gui, reader).ImportMidiFile (file);
    // Cleared here too, since this public method can be called without filesDropped.
    setComponentEffect (nullptr);
}

void VXDSequencerStepsComponent::RexFileDropped (const juce::File& file)
{
    PatternFileHelper (gui, reader).ImportRexFile (file);
    PostRefresh();
    setComponentEffect (nullptr);
}

void VXDSequencerStepsComponent::LayOutNumbers()
{
    // Remembers which page the glyphs were made for, so that paints reuse them until the page or
    // the layout changes.
    numbersPage = page;
    numbers.clear();
    const juce::Font font = WidgetFonts::Plain (12.0f);
    for (int i = 0; i < StepGrid::columnCount; ++i)
    {
        const juce::Rectangle<float> box = StepGrid::RowNumberBox (i).toFloat();
        numbers.addFittedText (font, juce::String (page * 16 + i + 1), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                               juce::Justification::centred, 1);
    }
}

void VXDSequencerStepsComponent::paintOverChildren (juce::Graphics& g)
{
    // The numbers lie under the buttons' row; a row as tall as the buttons' pictures leaves them out.
    if (getHeight() <= StepGrid::RowNumberBox (0).getY())
        return;
    if (numbersPage != page)
        LayOutNumbers();
    // The stored glyphs carry no colour, so it is set at each paint and a new ink colour needs no
    // new layout.
    g.setColour (ViewColours::Find (*this, ViewColours::inkColourId));
    numbers.draw (g);
}

} // namespace NORVELL_VEXEL
